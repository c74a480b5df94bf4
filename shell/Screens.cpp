#include "shell/Main.h"

// The scroller's text arrives with the attract screens; until then it has no lines.
void TGameForm::Decode() { ScrollLineCount = 0; }
