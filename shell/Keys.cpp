#include "shell/Main.h"

// Keyboard commands (pause, the key screen, Escape) arrive with the key
// handlers; until then the window's close button ends the game.
void TGameForm::FormKeyUp(int32_t Key) {}
void TGameForm::FormKeyPress(char Key) {}

void TGameForm::FormClose() {
    closed_ = true;
    SetDisplayMode(0, 0, 0, 0);
    CloseGame();
}
