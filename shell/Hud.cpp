#include "shell/Main.h"

void TGameForm::DrawHud(float Offset, bool BossBar) {
    // The shield bar, lives, score and boss bar arrive with the head-up display; until then it draws nothing.
}
