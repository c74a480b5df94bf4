#include "shell/Main.h"

void TGameForm::RenderInventory() {
    // The Payload Bay panel and its slide arrive with the Payload Bay display; until then it draws nothing.
}
