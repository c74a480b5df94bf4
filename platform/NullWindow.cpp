/*
 * Stands in for a window without a screen: Open stores what it is given and succeeds, and
 * PumpEvents replays queued events to the listener, updating the key table or stored size before
 * the matching call.
 */
#include "platform/Keyboard.h"
#include "platform/Window.h"

namespace platform {

bool TNullWindow::Open(const std::string& caption, int32_t width, int32_t height, TWindowKind kind,
                       const TGLAttributes& attributes) {
    caption_ = caption;
    width_ = width;
    height_ = height;
    attributes_ = attributes;
    open_ = true;
    return true;
}

void TNullWindow::PumpEvents(IWindowEvents& events) {
    while (!queue_.empty()) {
        // The event is copied and removed before its handler runs, so events a handler queues are
        // served in this same call.
        TEvent e = queue_.front();
        queue_.pop_front();
        switch (e.Kind) {
        case TEventKind::KeyDown:
            Keys().SetKey(e.A, true);
            events.OnKeyDown(e.A);
            break;
        case TEventKind::KeyUp:
            Keys().SetKey(e.A, false);
            events.OnKeyUp(e.A);
            break;
        case TEventKind::KeyPress: events.OnKeyPress(static_cast<char>(e.A)); break;
        case TEventKind::Close: events.OnClose(); break;
        case TEventKind::Resize:
            width_ = e.A;
            height_ = e.B;
            events.OnResize(e.A, e.B);
            break;
        }
    }
}

} // namespace platform
