#include "shell/Main.h"

// Keyboard and joystick polling arrive with the ship's controls; until then the
// title waits for its timers and the ship flies on its own.
void TGameForm::ProcessKeyboard(float dt) {}
