// Test programs never block on a message box and never write the user's files.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("MIRVOLAN_NO_DIALOGS", "1", 0);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
