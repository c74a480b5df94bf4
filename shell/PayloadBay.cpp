// The Payload Bay: a framed row of the payload items' power-up models in the
// lower left corner, the selected one framed in red and named under the row.
// It slides in from the left edge, stays a while and slides out again.
#include "shell/Main.h"

#include "assets/TrueType.h"
#include "platform/Clock.h"
#include "sprites/SpriteScripter.h"
#include "world/Objects.h"
#include "world/typedefs.h"

#include <GL/gl.h>
#include <string>

namespace {

constexpr float Cell = 5; // one item's place, and the item row's height
constexpr float LabelHeight = 2.5f;

} // namespace

float TGameForm::BayWidth() const {
    const size_t n = GameState->Ship ? GameState->Ship->Inventory.size() : 0;
    return n > 5 ? Cell * static_cast<float>(n) : Cell * 5;
}

float TGameForm::BayTravel() const {
    return Overlay.Height / 20 + BayWidth();
}

bool TGameForm::AdvanceBay() {
    if (BayState == 0) return false;
    const float travel = BayTravel();
    // A slide takes half a second at one frame per refresh; longer frames take longer steps.
    const float step = travel / (static_cast<float>(Refresh()) / 2) * RefreshPeriods();
    const uint32_t now = platform::Clock().TickCount();
    switch (BayState) {
    case 1:
        BayOffset = travel;
        BayState = 2;
        BayShownAt = now;
        BayShowTime = 5000;
        break;
    case 2:
        BayOffset -= step;
        if (BayOffset < 0) {
            BayOffset = 0;
            BayState = 3;
        }
        break;
    case 3:
        if (static_cast<uint32_t>(now - BayShownAt) > BayShowTime) BayState = 4;
        break;
    case 4:
        BayOffset = 0;
        BayState = 5;
        break;
    case 5:
        BayOffset += step;
        if (BayOffset > travel) BayState = 0;
        break;
    default:
        BayState = 0;
        break;
    }
    return true;
}

void TGameForm::RenderInventory() {
    if (!GameState->Ship || !AdvanceBay()) return;
    TShip& ship = *GameState->Ship;
    const TOverlayRect& o = Overlay;
    const float p = BayWidth();
    const float x = o.Left + o.Height / 20 - (BayState == 3 || BayState == 4 ? 0 : BayOffset);
    const float top = o.Bottom + o.Height / 20 + Cell + LabelHeight;
    const float itemY = top - Cell + 2.5f;

    TextLine("Payload Bay", x, top, 1.5f * LabelHeight, false, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1});

    const GLfloat lightPosition[4] = {x + p / 2, top, -40, 0};
    const GLfloat lightDiffuse[4] = {0.8f, 0.8f, 0.8f, 1};
    glLightfv(GL_LIGHT2, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, lightDiffuse);

    std::string label = "<Empty>";
    if (!ship.Inventory.empty()) {
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHT1);
        glEnable(GL_LIGHT2);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        for (size_t i = 0; i < ship.Inventory.size(); ++i) {
            const int32_t row = GameState->PowerUpIndex(ship.Inventory[i]->ItemType);
            // A type the table lacks has no picture; its place stays empty.
            TPowerup* shown = row >= 0 ? TPowerUpData[static_cast<size_t>(row)].DisplayObject : nullptr;
            if (!shown) continue;
            glPushMatrix();
            shown->Position = {x + 5 * static_cast<float>(i) + 2.5f, itemY, -1};
            // Only a sprite with a model has a whole-sprite entry to scale; one
            // without is drawn as it is.
            if (shown->Sprite && shown->Sprite->Mesh && !shown->Sprite->Attributes.empty())
                shown->Sprite->Attributes[0].Scale = {2, 2, 2};
            shown->Draw();
            glPopMatrix();
        }
        glDisable(GL_LIGHT2);
        glDisable(GL_LIGHTING);
        const int32_t selected = ship.SelectedPayload;
        if (selected >= 0 && selected < static_cast<int32_t>(ship.Inventory.size())) {
            const float xs = x + 5 * static_cast<float>(selected) + 2.5f, ys = itemY;
            glColor4f(1, 0, 0, 1);
            glBegin(GL_LINES);
            glVertex3f(xs - 2, ys - 2, -1);
            glVertex3f(xs + 2, ys - 2, -1);
            glVertex3f(xs + 2, ys - 2, -1);
            glVertex3f(xs + 2, ys + 2, -1);
            glVertex3f(xs + 2, ys + 2, -1);
            glVertex3f(xs - 2, ys + 2, -1);
            glVertex3f(xs - 2, ys + 2, -1);
            glVertex3f(xs - 2, ys - 2, -1);
            glEnd();
            const TInventoryItem& item = *ship.Inventory[static_cast<size_t>(selected)];
            const int32_t row = GameState->PowerUpIndex(item.ItemType);
            label = row >= 0 ? TPowerUpData[static_cast<size_t>(row)].Name : "";
            if (item.Count > 0) label += (label.empty() ? "[" : " [") + std::to_string(item.Count) + "]";
        } else {
            label = "<None Selected>";
        }
    }
    TextLine(label, x, top - Cell - LabelHeight, LabelHeight, false, {1, 0.5f, 0, 1}, {1, 0, 0, 1});

    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    const float bottom = top - Cell - LabelHeight;
    glBegin(GL_LINES);
    glVertex3f(x, top, 0);
    glVertex3f(x + p, top, 0);
    glVertex3f(x + p, top, 0);
    glVertex3f(x + p, bottom, 0);
    glVertex3f(x + p, bottom, 0);
    glVertex3f(x, bottom, 0);
    glVertex3f(x, bottom, 0);
    glVertex3f(x, top, 0);
    glVertex3f(x, top - Cell, 0);
    glVertex3f(x + p, top - Cell, 0);
    glEnd();
    glEnable(GL_DEPTH_TEST);
}
