/*
 * Gives each test a game state on an empty temporary folder of its own, named after the process
 * and the test so that parallel runs do not collide.
 */
#include "tests/support/WorldFixture.h"

#include "frame/DotUtils.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace testsupport {

void WorldFixture::SetUp() {
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised names hold '/': one folder, not a folder left inside another.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mirvolan_world_" + std::to_string(::getpid()) + "_" + name);
    // Clears what a run that ended early may have left under the same name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    BaseFolder = folder.string() + "/";
    World = std::make_unique<TGameState>(BaseFolder, 0);
}

void WorldFixture::TearDown() {
    // The world goes first, so its folder still exists while it is destroyed.
    World.reset();
    std::filesystem::remove_all(BaseFolder);
}

} // namespace testsupport
