#include "shell/Main.h"

#include "world/GameState.h"

// The paint pass arrives with the view and the drawing of models; until then a
// frame is counted and the buffers are swapped.
void TGameForm::FormPaint() {
    GameState->CountFrame();
    Context.PageFlip();
}

void TGameForm::FormResize() {}
