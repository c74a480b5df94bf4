// The background layers of the attract sequence, over two minutes of it with a
// recording mixer and the fake clock in 10 ms frames. The attract screens
// generate their scenery from the same random generator, so the counts are
// held to bands around what the rates give rather than pinned.
#include "tests/support/GameFormFixture.h"

#include <map>
#include <string>
#include <vector>

using testsupport::GameFormFixture;
using testsupport::NamedSound;

namespace {

class AmbientNoisesTest : public GameFormFixture {
protected:
    struct TStart {
        std::string Name;
        uint32_t At; // ms
    };
    TGameSound First = NamedSound("First"), Unused = NamedSound("Unused");
    TGameSound Second[3] = {NamedSound("Second1"), NamedSound("Second2"), NamedSound("Second3")};
};

} // namespace

TEST_F(AmbientNoisesTest, TwoMinutesOfAttractLayerTheBackgroundWithoutCuttingASoundShort) {
    World().FirstLayerSounds = {&First, &Unused};
    World().SecondLayerSounds = {&Second[0], &Second[1], &Second[2]};
    // Short sounds, so that two minutes hold enough of them to show the rate.
    Mixer->Durations = {{"First", 0.5f}, {"Second1", 0.2f}, {"Second2", 0.3f}, {"Second3", 0.4f}};
    std::vector<TStart> first, second;
    for (int frame = 0; frame < 12000; ++frame) {
        const size_t before = Mixer->Played.size();
        Frame(10);
        ASSERT_NE(State(), Playing);
        for (size_t i = before; i < Mixer->Played.size(); ++i) {
            const std::string& name = Mixer->Played[i];
            if (name == "First" || name == "Unused") first.push_back({name, Clock.Ticks});
            if (name.rfind("Second", 0) == 0) second.push_back({name, Clock.Ticks});
        }
    }
    // The noises run on every third 10 ms frame (more than 20 ms apart) and
    // count their layer's timer down by the frame's 10 ms: a layer rests three
    // times its sound's length and a random while, then waits for its 9-in-1000
    // chance a step, about 3.3 s: a first-layer cycle of about 6.3 s, some 18
    // sounds in the time the noises run. A three times larger chance makes the
    // cycle 4.1 s, some 27 sounds. (The run repeats exactly: the generator is
    // seeded from the fake clock.)
    EXPECT_GE(first.size(), 10u);
    EXPECT_LE(first.size(), 23u);
    EXPECT_GE(second.size(), 4u);
    EXPECT_LE(second.size(), 13u);
    for (const TStart& s : first) EXPECT_EQ(s.Name, "First") << "the first layer has one sound";
    std::map<std::string, int> seconds;
    for (const TStart& s : second) ++seconds[s.Name];
    EXPECT_GE(seconds.size(), 2u) << "the second layer picks among its three";
    for (const auto* layer : {&first, &second}) {
        for (size_t i = 1; i < layer->size(); ++i) {
            const TStart& previous = (*layer)[i - 1];
            const uint32_t rest = static_cast<uint32_t>(3 * Mixer->Durations.at(previous.Name) * 1000);
            EXPECT_GE((*layer)[i].At - previous.At, rest)
                << previous.Name << " at " << previous.At << " ms was cut short by " << (*layer)[i].Name;
        }
    }
}
