/*
 * Plays out mode changes against the Modes list: a request is laid over Current, and the listed
 * mode it matches becomes Current and is logged in Changes.
 */
#include "platform/Display.h"
#include "platform/Text.h"

namespace platform {
namespace {

std::string Describe(const TDisplayMode& m) {
    return Format("%dx%dx%d@%d", m.Width, m.Height, m.Bits, m.Refresh);
}

} // namespace

bool TFakeDisplay::GetMode(int32_t index, TDisplayMode& mode) {
    if (index < 0 || index >= static_cast<int32_t>(Modes.size())) return false;
    mode = Modes[static_cast<size_t>(index)];
    return true;
}

bool TFakeDisplay::ChangeMode(const TDisplayMode& mode, uint8_t fields) {
    // The whole mask is compared, not single bits: refusing 3 still lets 1 or 7 go on to the
    // matching.
    for (uint8_t refused : RefusedFields)
        if (refused == fields) return false;
    TDisplayMode wanted = Current;
    if (fields & ModeSize) wanted.Width = mode.Width, wanted.Height = mode.Height;
    if (fields & ModeBits) wanted.Bits = mode.Bits;
    if (fields & ModeRefresh) wanted.Refresh = mode.Refresh;
    for (const TDisplayMode& m : Modes) {
        bool fits = m.Width == wanted.Width && m.Height == wanted.Height && m.Bits == wanted.Bits;
        // Without ModeRefresh the first mode of that size and depth wins, so Current may go from
        // 60 Hz to a 75 Hz entry listed earlier.
        if (fits && (m.Refresh == wanted.Refresh || !(fields & ModeRefresh))) {
            Current = m;
            switched_ = true;
            Changes.push_back(Describe(m));
            return true;
        }
    }
    return false;
}

void TFakeDisplay::RestoreDesktop() {
    Current = Desktop;
    switched_ = false;
    // Logged even when no change was in force.
    Changes.push_back("desktop");
}

} // namespace platform
