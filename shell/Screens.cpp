#include "shell/Main.h"

// The scroller's text arrives with the attract screens; until then it has no lines.
void TGameForm::Decode() {
    ScrollLineCount = 0;
}

void TGameForm::DrawTitleScreen() {
    // The title screen arrives with the attract and menu screens; until then the frame
    // shows the landscape.
    RenderScenery();
}

void TGameForm::DrawLogoLeaving() {
    // The leaving logo arrives with the attract and menu screens; until then the frame
    // shows the landscape.
    RenderScenery();
}

void TGameForm::DrawTextScroller() {
    // The text scroller arrives with the attract and menu screens; until then the frame
    // shows the landscape.
    RenderScenery();
}

void TGameForm::DrawKeyScreen() {
    // The key screen arrives with the attract and menu screens; until then the frame
    // shows the landscape.
    RenderScenery();
}

void TGameForm::DrawNewGameScreen() {
    // The new-game screen arrives with the attract and menu screens; until then the frame
    // shows the landscape.
    RenderScenery();
}

void TGameForm::DrawGameOverScreen() {
    // The game-over screen arrives with the attract and menu screens; until then the frame
    // shows the landscape.
    RenderScenery();
}

void TGameForm::DrawDifficultyMenu() {
    // The difficulty menu arrives with the attract and menu screens; until then the frame
    // shows the landscape.
    RenderScenery();
}
