// The mixer over a device that plays a block only when the test says so: the
// stream is compared frame by frame, with no timing in the test.
#include "sound/SoundMixer.h"

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/LogSink.h"
#include "platform/Signals.h"
#include "tests/sound/WaveImages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace soundtest;

namespace {

// One mixer on a fake device, with the clock standing still unless moved.
class MixerRun {
public:
    // The fake clock is installed before the mixer is made, so the mixer reads no real time from
    // its first block on. The clock is set for the whole program, so two runs alive at once would
    // share the later one's clock.
    explicit MixerRun(int32_t rate, uint32_t startTicks = 5000) {
        Clock.Ticks = startTicks;
        platform::SetClock(&Clock);
        auto device = std::make_unique<platform::TFakeAudioDevice>();
        // Taken before the move, because afterwards the unique_ptr is empty. The pointer holds as
        // long as the mixer object does, also after Destroy, which tests use to read CloseCount.
        Device = device.get();
        Mixer = std::make_unique<TSoundMixer>(rate, std::move(device));
    }
    ~MixerRun() {
        // The mixer goes first, while the fake clock is still installed. Left to the members' own
        // destruction, it would end after the clock had been taken away.
        Mixer.reset();
        platform::SetClock(nullptr);
    }

    // Plays out the oldest queued block and waits until the worker has mixed
    // the block that just finished.
    bool Step() {
        // Read before the block is finished: the worker may mix the next block at once, and a
        // count read after that would make the wait expect one block too many.
        uint32_t before = Mixer->BlocksMixed();
        if (!Device->FinishBlock()) return false;
        return WaitMixed(before + 1);
    }
    // Stops at the first step that fails; 0 steps succeed without touching the device.
    bool Steps(int n) {
        for (int i = 0; i < n; ++i)
            if (!Step()) return false;
        return true;
    }
    bool WaitMixed(uint32_t count) {
        // A real clock sets the limit, since the fake one stands still. A worker that hangs thus
        // fails the test after ten seconds instead of blocking it.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Mixer->BlocksMixed() < count) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return true;
    }
    // Output interleaves left and right, so two samples make a frame. It holds finished blocks
    // only: ten steps at 22050 Hz give 10 * 1400 frames, without the two blocks still queued.
    int32_t Frames() const { return static_cast<int32_t>(Device->Output.size() / 2); }
    // There is no range check here or in Right; the caller first makes sure that enough blocks
    // have been played out.
    int16_t Left(int32_t frame) const { return Device->Output[2 * static_cast<size_t>(frame)]; }
    int16_t Right(int32_t frame) const { return Device->Output[2 * static_cast<size_t>(frame) + 1]; }
    // A sample in either channel is enough. -1 means that all output so far is silent.
    int32_t FirstSounding() const {
        for (int32_t f = 0; f < Frames(); ++f)
            if (Left(f) != 0 || Right(f) != 0) return f;
        return -1;
    }

    // Declared before the mixer, so that it also outlives it.
    platform::FakeClock Clock;
    platform::TFakeAudioDevice* Device; // owned by the mixer
    std::unique_ptr<TSoundMixer> Mixer;
};

struct Play {
    std::vector<uint8_t> Image;
    // In seconds, as PlaySound takes it.
    float Delay = 0;
    // What PlaySound has to answer: 0 when it accepts the sound, -1 when it refuses it.
    int32_t Result = 0;
};

struct Frame {
    int32_t At; // relative to where the sound is due to start
    int16_t Left;
    int16_t Right;
};

// The smallest delay in seconds that the mixer turns into at least `frames` frames.
float DelayOfFrames(int32_t rate, int32_t frames) {
    // The quotient rounded to float can fall just under the exact value, and truncating the
    // product would then give one frame too few, such as 1399 for 1400. Moving up one float at a
    // time ends at the first value that reaches the wanted count.
    float d = static_cast<float>(frames) / static_cast<float>(rate);
    while (std::trunc(static_cast<double>(rate) * d) < frames) d = std::nextafter(d, 1.0f);
    return d;
}

struct MixCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    int32_t Rate;
    std::vector<Play> Plays;
    // Where the first voice is due: blocks finished before playing, the
    // milliseconds the clock moves on since the last block boundary before the
    // plays (negative: the boundary was stamped after the clock was read), and
    // the frames the sound is due after three blocks from then.
    int32_t StepsBefore;
    int32_t TicksMoved;
    int32_t DueFrames;
    // Only these frames are compared by value. The one at 0 must sound in at least one channel,
    // because the test also expects the first sounding frame exactly there, and none may lie more
    // than 16 past it.
    std::vector<Frame> Expect;
    uint32_t StartTicks = 5000;
};

// Adds n plays without delay that are all expected to be accepted, so that their voices sound
// together and add up.
void Repeat(const std::vector<uint8_t>& image, int n, std::vector<Play>& plays) {
    for (int i = 0; i < n; ++i) plays.push_back({image, 0, 0});
}

std::vector<MixCase> MixCases() {
    std::vector<MixCase> cases;
    // An 8-bit sample is centred on 128, scaled by 256 and divided by 3: 138 gives 10 * 256 / 3 =
    // 853, 98 gives -30 * 256 / 3 = -2560. At half the mix rate each source frame fills two output
    // frames.
    cases.push_back({"EightBitMonoAtHalfTheRateIsOutputTwiceInBothChannels",
                     22050,
                     {{Mono8(11025, {138, 148, 98, 255})}},
                     0,
                     0,
                     0,
                     {{-1, 0, 0},
                      {0, 853, 853},
                      {1, 853, 853},
                      {2, 1706, 1706},
                      {3, 1706, 1706},
                      {4, -2560, -2560},
                      {5, -2560, -2560},
                      {6, 10837, 10837},
                      {7, 10837, 10837},
                      {8, 0, 0}}});
    {
        // The sum 4 * 32767 = 131068 is divided by 3 to 43689 and only then clamped. Clamping
        // before the division would give 10922.
        MixCase c{"FourVoicesAtTheTopClampTo32767",
                  22050,
                  {},
                  0,
                  0,
                  0,
                  {{0, 32767, 32767}, {1, 32767, 32767}, {2, 0, 0}}};
        Repeat(Mono16(22050, {32767, 32767}), 4, c.Plays);
        cases.push_back(c);
    }
    {
        // 4 * -32768 / 3 is -43690, and the lower limit is -32767, not -32768, so the range is
        // symmetric.
        MixCase c{"FourVoicesAtTheBottomClampToMinus32767", 22050, {}, 0, 0, 0,
                  {{0, -32767, -32767}, {1, 0, 0}}};
        Repeat(Mono16(22050, {-32768}), 4, c.Plays);
        cases.push_back(c);
    }
    // 2 / 3 becomes 0 and -100 / 3 becomes -33, not -34. The second frame therefore sounds in the
    // right channel only.
    cases.push_back({"StereoKeepsLeftAndRightAndDividesTowardZero",
                     22050,
                     {{Stereo16(22050, {3000, -6000, 2, -100})}},
                     0,
                     0,
                     0,
                     {{0, 1000, -2000}, {1, 0, -33}, {2, 0, 0}}});
    // (228 - 128) * 256 - 2000 = 23600, and a third of it is 7866. Dividing each voice first would
    // give 8533 - 666 = 7867, so this value tells the two orders apart.
    cases.push_back({"EightAndSixteenBitVoicesAreSummedBeforeTheDivision",
                     22050,
                     {{Mono8(22050, {228})}, {Mono16(22050, {-2000})}},
                     0,
                     0,
                     0,
                     {{0, 7866, 7866}, {1, 0, 0}}});
    // The step is two source frames, so 300, 900 and 1500 are heard and 600 and 1200 are skipped.
    // The fifth frame still counts although no full pair is left.
    cases.push_back({"TwiceTheRateSkipsEveryOtherFrameAndEndsOnTheLastWholeStep",
                     22050,
                     {{Mono16(44100, {300, 600, 900, 1200, 1500})}},
                     0,
                     0,
                     0,
                     {{0, 100, 100}, {1, 300, 300}, {2, 500, 500}, {3, 0, 0}}});
    // 131 and 125 lie 3 above and below the centre: 3 * 256 / 3 = 256 and -256, each held for four
    // frames.
    cases.push_back({"AQuarterOfTheRateRepeatsEachFrameFourTimes",
                     44100,
                     {{Mono8(11025, {131, 125})}},
                     0,
                     0,
                     0,
                     {{0, 256, 256}, {3, 256, 256}, {4, -256, -256}, {7, -256, -256}, {8, 0, 0}}});
    {
        // Eight voices of 300 sum to 2400, a third of which is 800. The ninth would add 10000 to
        // that, so it could not go unnoticed if it were mixed.
        MixCase c{"TheNinthSoundIsRefusedAndNotHeard", 22050, {}, 0, 0, 0, {{0, 800, 800}, {1, 0, 0}}};
        Repeat(Mono16(22050, {300}), 8, c.Plays);
        c.Plays.push_back({Mono16(22050, {30000}), 0, -1});
        cases.push_back(c);
    }
    // 2205 frames are one block of 1400 and 805 more, so the sound has to start in the middle of a
    // block.
    cases.push_back({"ATenthOfASecondAt22050Is2205Frames",
                     22050,
                     {{Mono16(22050, {900}), 0.1f}},
                     0,
                     0,
                     2205,
                     {{-1, 0, 0}, {0, 300, 300}, {1, 0, 0}}});
    // 10 ms at 22050 Hz are 220.5 frames, cut to 220. The sound is due at frame 4 * 1400 + 2425 =
    // 8025 of the whole stream.
    cases.push_back({"TimeSinceTheBlockBoundaryIsAddedToTheDelay",
                     22050,
                     {{Mono16(22050, {900}), 0.1f}},
                     1,
                     10,
                     2205 + 220,
                     {{-1, 0, 0}, {0, 300, 300}, {1, 0, 0}}});
    // The delay is exactly one block. An error of one at the edge would put the sound at the end
    // of the block before or lose its only frame.
    cases.push_back({"ADelayEndingOnABlockBoundaryStartsTheNextBlock",
                     22050,
                     {{Mono16(22050, {900}), DelayOfFrames(22050, 1400)}},
                     0,
                     0,
                     1400,
                     {{-1, 0, 0}, {0, 300, 300}, {1, 0, 0}}});
    // The clock reads 5 ms earlier than the boundary's stamp. Taken as an unsigned difference this
    // would be a huge time; it has to count as 0.
    cases.push_back({"ABoundaryStampedAfterTheClockWasReadAddsNothing",
                     22050,
                     {{Mono16(22050, {900})}},
                     1,
                     -5,
                     0,
                     {{-1, 0, 0}, {0, 300, 300}, {1, 0, 0}}});
    // 5000 ms would be 110250 frames, but the time since the boundary counts for no more than the
    // 1400 frames of one block.
    cases.push_back({"AStalledDeviceAddsAtMostOneBlock",
                     22050,
                     {{Mono16(22050, {900})}},
                     1,
                     5000,
                     1400,
                     {{-1, 0, 0}, {0, 300, 300}, {1, 0, 0}}});
    {
        // No block has finished yet, so there is no boundary to measure from. If the time since
        // tick 0 were used instead, the hour would count as a full block and the sound would come
        // 700 frames late.
        MixCase c{"ASoundBeforeTheFirstBlockAfterAnHourOfUptimeIsOnTime",
                  11025,
                  {{Mono16(11025, {900})}},
                  0,
                  0,
                  0,
                  {{-1, 0, 0}, {0, 300, 300}, {1, 0, 0}}};
        c.StartTicks = 3600000;
        cases.push_back(c);
    }
    {
        // The LIST body has an odd length of 5, so a pad byte follows it. A reader that forgets
        // the pad looks for the next chunk one byte too early.
        TWaveSpec spec;
        spec.Samples = Bytes16({600, 900});
        spec.FmtSize = 18;
        spec.Between = {{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fact", {2, 0, 0, 0}}};
        cases.push_back({"ChunksBetweenFmtAndDataArePassedOver",
                         22050,
                         {{WaveImage(spec)}},
                         0,
                         0,
                         0,
                         {{0, 200, 200}, {1, 300, 300}, {2, 0, 0}}});
    }
    {
        // The header claims 100000 bytes where only four follow: both samples play and then there
        // is silence, with no read past the image.
        TWaveSpec spec;
        spec.Samples = Bytes16({600, 900});
        spec.DataSize = 100000;
        cases.push_back({"ADataSizePastTheImagePlaysWhatTheImageHolds",
                         22050,
                         {{WaveImage(spec)}},
                         0,
                         0,
                         0,
                         {{0, 200, 200}, {1, 300, 300}, {2, 0, 0}}});
    }
    return cases;
}

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of MixCase.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const MixCase& c, std::ostream* os) {
    *os << c.Name;
}

class MixTable : public testing::TestWithParam<MixCase> {};

TEST_P(MixTable, StreamHoldsTheSoundsAtTheirPlace) {
    const MixCase& c = GetParam();
    MixerRun run(c.Rate, c.StartTicks);
    ASSERT_TRUE(run.Mixer->IsOpen());
    ASSERT_TRUE(run.Steps(c.StepsBefore));
    // Moved after the steps, so that the last boundary keeps the earlier time. A negative value
    // becomes a large unsigned one and the addition wraps back: 5000 - 5 gives 4995.
    run.Clock.Ticks += static_cast<uint32_t>(c.TicksMoved);
    for (size_t i = 0; i < c.Plays.size(); ++i)
        EXPECT_EQ(run.Mixer->PlaySound(c.Plays[i].Image, c.Plays[i].Delay), c.Plays[i].Result)
            << "play " << i;
    // BlockLength counts the samples of both channels, so half of it is frames.
    const int32_t blockFrames = run.Mixer->BlockLength / 2;
    // A sound without delay starts three whole blocks after the ones already finished: with one
    // step before, at frame 4 * 1400 = 5600.
    const int32_t due = (c.StepsBefore + 3) * blockFrames + c.DueFrames;
    // Enough blocks to pass the last frame compared. For 2425 due frames it is 3 + 2441 / 1400 + 1
    // = 5 steps, which with the one before gives 8400 frames, past 8025 + 16.
    ASSERT_TRUE(run.Steps(3 + (c.DueFrames + 16) / blockFrames + 1));
    ASSERT_GT(run.Frames(), due + 16);
    // This also proves that every frame before the due one is silent in both channels.
    EXPECT_EQ(run.FirstSounding(), due);
    for (const Frame& f : c.Expect) {
        EXPECT_EQ(run.Left(due + f.At), f.Left) << "left of frame " << f.At;
        EXPECT_EQ(run.Right(due + f.At), f.Right) << "right of frame " << f.At;
    }
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixTable, testing::ValuesIn(MixCases()),
                         [](const testing::TestParamInfo<MixCase>& info) { return info.param.Name; });

// The expected lengths are samples of both channels: 1400 at 11025 Hz are 700 frames. The length
// grows with the rate, so a block lasts about 63 ms at each of the three rates.
TEST(MixerBlocks, ABlockHolds1400StereoFramesPer11025HzAndTwoAreQueuedAtTheStart) {
    for (auto [rate, samples] : {std::pair{11025, 1400}, {22050, 2800}, {44100, 5600}}) {
        MixerRun run(rate);
        ASSERT_TRUE(run.Device->WaitQueued(2));
        EXPECT_EQ(run.Device->Rate, rate);
        EXPECT_EQ(run.Mixer->BlockLength, samples);
        ASSERT_TRUE(run.Steps(4));
        for (int32_t length : run.Device->QueuedLengths()) EXPECT_EQ(length, samples) << rate;
        EXPECT_EQ(run.Device->QueuedCount(), 2u) << "every finished block is queued again";
    }
}

TEST(MixerBlocks, BlocksFinishingBeforeTheWorkerWakesAreEachRefilledOnceInOrder) {
    MixerRun run(22050);
    // A ramp three blocks long: output frame k of the sound is k + 1.
    std::vector<int16_t> ramp;
    // Every frame has its own value, so a block lost, repeated or swapped shows at once. The
    // factor 3 cancels the mixer's division, and the largest value, 12600, fits 16 bits.
    for (int k = 0; k < 3 * 1400; ++k) ramp.push_back(static_cast<int16_t>(3 * (k + 1)));
    std::vector<uint8_t> image = Mono16(22050, ramp);
    ASSERT_EQ(run.Mixer->PlaySound(image, 0), 0);
    // Both queued blocks finish back to back, so the worker may find two to refill when it wakes.
    // The wait for two queued blocks comes first because FinishBlock fails when nothing is queued.
    for (int pair = 0; pair < 5; ++pair) {
        ASSERT_TRUE(run.Device->WaitQueued(2));
        uint32_t before = run.Mixer->BlocksMixed();
        ASSERT_TRUE(run.Device->FinishBlock());
        ASSERT_TRUE(run.Device->FinishBlock());
        ASSERT_TRUE(run.WaitMixed(before + 2));
    }
    ASSERT_EQ(run.Frames(), 10 * 1400);
    const int32_t due = 3 * 1400;
    // The whole stream is compared: silence up to frame 4200, the ramp from 1 to 4200, and silence
    // again from 8400.
    for (int32_t f = 0; f < run.Frames(); ++f) {
        int16_t want = f >= due && f < due + 3 * 1400 ? static_cast<int16_t>(f - due + 1) : 0;
        ASSERT_EQ(run.Left(f), want) << "frame " << f;
    }
}

struct DurationCase {
    const char* Name;
    int32_t MixRate;
    std::vector<uint8_t> Image;
    float Seconds;
};

// The spec is taken by value, so the caller's format stays as it was. 8-bit samples are unsigned
// and rest at 128, 16-bit ones at 0. A dataSize other than -1 makes the header claim a length that
// differs from the bytes held.
std::vector<uint8_t> Silence(TWaveSpec spec, size_t bytes, int64_t dataSize = -1) {
    spec.Samples.assign(bytes, spec.Bits == 8 ? 128 : 0);
    spec.DataSize = dataSize;
    return WaveImage(spec);
}

// The time follows from the output frames, not from the source's own rate. 176400 bytes are 44100
// stereo frames, of which every other one is played: 22050 frames, 1 s. At 32000 Hz no frame is
// skipped or repeated, so 32000 frames last about 1.45 s at 22050.
TEST(MixerDuration, IsTheDataAtTheMixRateWithStepAndRepeats) {
    TWaveSpec stereo44 = Format(2, 44100, 16);
    TWaveSpec mono8 = Format(1, 11025, 8);
    TWaveSpec mono22 = Format(1, 22050, 16);
    TWaveSpec odd = Format(1, 32000, 16);
    const DurationCase cases[] = {
        {"16-bit stereo 44100 Hz, 176400 bytes, at 22050", 22050, Silence(stereo44, 176400), 1.0f},
        {"8-bit mono 11025 Hz, one second, at 22050", 22050, Silence(mono8, 11025), 1.0f},
        {"16-bit mono 22050 Hz, half a second, at 44100", 44100, Silence(mono22, 22050), 0.5f},
        {"32000 Hz at 22050 plays every frame once", 22050, Silence(odd, 64000), 32000.0f / 22050.0f},
        {"a data size past the image counts what it holds", 22050, Silence(stereo44, 88200, 176400), 0.5f},
        {"an image the mixer cannot play", 22050, Silence(Format(3, 22050, 16), 600), 0.0f},
    };
    for (const DurationCase& c : cases) {
        // The mix rate is given at construction, so each case makes a new mixer; the previous one
        // is gone by then and has freed the device.
        MixerRun run(c.MixRate);
        EXPECT_FLOAT_EQ(run.Mixer->SoundDuration(c.Image), c.Seconds) << c.Name;
    }
    // A mixer whose device cannot be opened still computes.
    auto device = std::make_unique<platform::TFakeAudioDevice>();
    // Set before the device is handed over, because the mixer's constructor already tries to open
    // it.
    device->OpenSucceeds = false;
    TSoundMixer closed(22050, std::move(device));
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_FLOAT_EQ(closed.SoundDuration(cases[0].Image), 1.0f);
}

struct RefusedCase {
    const char* Name;
    std::vector<uint8_t> Image;
};

// Works on a copy, so the good image can be cut several times. The size must not exceed the
// image's, or resize would add zeros.
std::vector<uint8_t> Cut(std::vector<uint8_t> image, size_t size) {
    image.resize(size);
    return image;
}

std::vector<RefusedCase> RefusedCases() {
    // Starts from an image of four loud samples and changes one thing, so that a refusal can only
    // come from that change and a sound played by mistake would be heard.
    auto spec = [](auto change) {
        TWaveSpec s;
        s.Samples = Bytes16({3000, 3000, 3000, 3000});
        change(s);
        return WaveImage(s);
    };
    std::vector<uint8_t> good = spec([](TWaveSpec&) {});
    // The RIFF header takes 12 bytes and the chunk's own header 8, which leaves 10 bytes of a fmt
    // body that needs at least 16.
    std::vector<uint8_t> fmtPastEnd = Cut(good, 30);
    std::vector<uint8_t> notWave = good;
    // Byte 8 is the first letter of the form type WAVE.
    notWave[8] = 'A';
    return {
        {"empty", {}},
        {"only a RIFF header", Cut(good, 12)},
        {"not WAVE", notWave},
        {"fmt cut off by the end of the image", fmtPastEnd},
        {"fmt body shorter than 16", spec([](TWaveSpec& s) { s.FmtSize = 14; })},
        {"no data chunk", spec([](TWaveSpec& s) { s.DataChunk = false; })},
        {"no data chunk after a chunk running past the end",
         Cut(spec([](TWaveSpec& s) {
                 // The cut at 60 falls inside this 40-byte body, so the chunk's stated length
                 // leads past the end and the data chunk behind it is gone.
                 s.Between = {{"LIST", std::vector<uint8_t>(40, 1)}};
             }),
             60)},
        {"floating-point samples", spec([](TWaveSpec& s) { s.Tag = 3; })},
        {"no channels", spec([](TWaveSpec& s) { s.Channels = 0; })},
        {"three channels", spec([](TWaveSpec& s) { s.Channels = 3; })},
        {"24 bits", spec([](TWaveSpec& s) { s.Bits = 24; })},
        {"4 bits", spec([](TWaveSpec& s) { s.Bits = 4; })},
        {"a rate of 0", spec([](TWaveSpec& s) { s.Rate = 0; })},
        {"a rate past 65535", spec([](TWaveSpec& s) { s.Rate = 96000; })},
        {"no samples", spec([](TWaveSpec& s) { s.Samples.clear(); })},
        {"less than one stereo frame", spec([](TWaveSpec& s) {
             // A 16-bit stereo frame takes four bytes, one more than there are.
             s.Channels = 2;
             s.Samples = {1, 2, 3};
         })},
    };
}

TEST(MixerImages, WhatCannotBePlayedIsRefusedWithAReasonAndNotHeard) {
    for (const RefusedCase& c : RefusedCases()) {
        TWaveFormat format;
        // Only that there is a reason is checked, not its wording.
        EXPECT_NE(ReadWaveFormat(c.Image.data(), c.Image.size(), format), "") << c.Name;
        MixerRun run(22050);
        EXPECT_EQ(run.Mixer->PlaySound(c.Image, 0), -1) << c.Name;
        EXPECT_EQ(run.Mixer->SoundDuration(c.Image), 0) << c.Name;
        // Four blocks reach past the three blocks of latency, so a sound accepted by mistake would
        // show in the output.
        ASSERT_TRUE(run.Steps(4));
        EXPECT_EQ(run.FirstSounding(), -1) << c.Name;
    }
}

TEST(MixerImages, TheSamplesAreFoundAfterTheChunksBeforeThem) {
    TWaveSpec spec;
    spec.Channels = 2;
    spec.Bits = 8;
    spec.Rate = 11025;
    spec.Samples = {1, 2, 3, 4, 5, 6};
    spec.FmtSize = 18;
    spec.Between = {{"LIST", {1, 2, 3}}, {"fact", {0, 0, 0, 0}}};
    std::vector<uint8_t> image = WaveImage(spec);
    TWaveFormat format;
    ASSERT_EQ(ReadWaveFormat(image.data(), image.size(), format), "");
    EXPECT_EQ(format.Channels, 2);
    EXPECT_EQ(format.Bits, 8);
    EXPECT_EQ(format.SourceRate, 11025);
    // RIFF header 12, fmt 8 + 18, LIST 8 + 3 + pad, fact 8 + 4, data header 8.
    EXPECT_EQ(format.DataOffset, 12u + 26u + 12u + 12u + 8u);
    EXPECT_EQ(format.DataLength, 6);
    // Ties the computed offset, 70, to the image itself: the byte there is the first sample.
    EXPECT_EQ(image[format.DataOffset], 1);
}

// Puts back the log sink a test installs.
struct TSinkInstalled {
    // The old sink is fetched in the initialiser, before the body replaces it. Declare this after
    // the sink it installs, so that the old one is back before the new one is destroyed.
    explicit TSinkInstalled(platform::ILogSink& sink) : saved(&platform::LogSink()) {
        platform::SetLogSink(&sink);
    }
    ~TSinkInstalled() { platform::SetLogSink(saved); }
    platform::ILogSink* saved;
};

TEST(MixerLifetime, ADeviceThatCannotBeOpenedLeavesTheMixerClosedAndSilentWithOneLineSayingWhy) {
    platform::TMemoryLogSink log;
    TSinkInstalled installed(log);
    auto device = std::make_unique<platform::TFakeAudioDevice>();
    platform::TFakeAudioDevice* fake = device.get();
    fake->OpenSucceeds = false;
    fake->OpenFailure = "Audio target 'pulse' not available";
    TSoundMixer mixer(22050, std::move(device));
    EXPECT_FALSE(mixer.IsOpen());
    // The opening is tried once, without a second attempt after the failure.
    EXPECT_EQ(fake->OpenCount, 1);
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0].Text,
              "No sound device could be opened, the game runs silent: Audio target 'pulse' not available");
    EXPECT_EQ(log.Lines[0].Level, 0) << "no warning: the game goes on as it should";
    EXPECT_EQ(mixer.PlaySound(Mono16(22050, {300}), 0), 0) << "a closed mixer answers 0";
    mixer.Destroy();
    EXPECT_EQ(fake->CloseCount, 0) << "nothing to close";
}

TEST(MixerLifetime, OnlyOneMixerOfTheProgramOpensTheDevice) {
    platform::TMemoryLogSink log;
    TSinkInstalled installed(log);
    MixerRun first(22050);
    auto device = std::make_unique<platform::TFakeAudioDevice>();
    platform::TFakeAudioDevice* fake = device.get();
    auto second = std::make_unique<TSoundMixer>(22050, std::move(device));
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(fake->OpenCount, 0);
    EXPECT_TRUE(log.Lines.empty()) << "the device is there, only taken by the first mixer";
    second.reset();
    // Destroy alone gives the device up; the first mixer object still exists when the third one
    // opens.
    first.Mixer->Destroy();
    auto third = std::make_unique<TSoundMixer>(22050, std::make_unique<platform::TFakeAudioDevice>());
    EXPECT_TRUE(third->IsOpen()) << "the device is free again once the first mixer is destroyed";
}

TEST(MixerLifetime, ARateBelow11025OpensNothing) {
    auto device = std::make_unique<platform::TFakeAudioDevice>();
    platform::TFakeAudioDevice* fake = device.get();
    TSoundMixer mixer(8000, std::move(device));
    EXPECT_FALSE(mixer.IsOpen());
    // The rate is refused before the device is even asked, unlike a failed opening, which counts
    // as one attempt.
    EXPECT_EQ(fake->OpenCount, 0);
}

// No step is taken, so both blocks stay queued and the worker has nothing to wake it. Destroy has
// to end it without waiting for a block to finish.
TEST(MixerLifetime, DestroyReturnsAndClosesTheDeviceWhenNoBlockEverFinishes) {
    MixerRun run(44100);
    std::vector<uint8_t> image = Mono16(44100, std::vector<int16_t>(44100, 1000));
    ASSERT_EQ(run.Mixer->PlaySound(image, 0), 0);
    run.Mixer->Destroy();
    EXPECT_FALSE(run.Mixer->IsOpen());
    EXPECT_EQ(run.Device->CloseCount, 1);
    EXPECT_FALSE(run.Device->FinishBlock()) << "nothing stays queued on a closed device";
    EXPECT_EQ(run.Mixer->PlaySound(image, 0), 0) << "destroyed, the mixer is closed";
    // A second Destroy must do nothing, since the mixer's destructor still follows when the run
    // ends.
    run.Mixer->Destroy();
    EXPECT_EQ(run.Device->CloseCount, 1);
}

TEST(MixerLifetime, DestroyWhileBlocksAreStillFinishingOnAnotherThread) {
    MixerRun run(11025);
    std::vector<uint8_t> image = Mono16(11025, std::vector<int16_t>(11025, 1000));
    std::atomic<bool> stop{false};
    // The device's thread keeps finishing whatever is queued.
    std::thread device([&] {
        while (!stop.load()) {
            if (!run.Device->FinishBlock()) std::this_thread::yield();
        }
    });
    // The answers are not checked: with one-second sounds and at most eight voices, how many are
    // refused depends on how fast the device thread runs.
    for (int i = 0; i < 20; ++i) run.Mixer->PlaySound(image, 0.01f * static_cast<float>(i));
    // Thirty blocks of 700 frames are about 1.9 s of sound, so the mixer has played voices before
    // it is destroyed.
    ASSERT_TRUE(run.WaitMixed(30));
    // The device thread is stopped only after this, so blocks may still finish while the mixer
    // shuts down. It must be joined before the run ends, because it uses the run's device.
    run.Mixer->Destroy();
    stop.store(true);
    device.join();
    EXPECT_EQ(run.Device->CloseCount, 1);
}

// A device that says on standard error when it is closed, so that a process
// ending can be seen to close it.
class TSayingDevice : public platform::TFakeAudioDevice {
public:
    // Written to standard error because that is the output a death test compares. A second close
    // would print a second line and no longer match the anchored patterns.
    void Close() override {
        std::fprintf(stderr, "device closed\n");
        TFakeAudioDevice::Close();
    }
};

struct EndCase {
    const char* Name;
    bool StopSignal;    // a stop signal came before the way out
    bool FreedFirst;    // the mixer's owner freed it before the end
    const char* Stderr; // all the process says
};

// The way out may be taken anywhere, deep inside the mixer's owner: exit then
// destroys the program's static objects, and the worker and the device's
// thread must not run on past it. A mixer freed earlier is no longer stopped.
TEST(MixerLifetimeDeathTest, EndingTheProcessClosesTheDeviceOfAMixerStillOpen) {
    const EndCase cases[] = {
        {"with its code", false, false, "^device closed\n$"},
        {"by the stop signal", true, false, "^device closed\n$"},
        {"after the mixer was freed", false, true, "^device closed\nfreed\n$"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The two predicates have different types, so both are wrapped to fit one variable. After
        // the stop signal the process must end as killed by SIGTERM, even though EndProcess is
        // given the code 3.
        const std::function<bool(int)> ended =
            c.StopSignal ? std::function<bool(int)>(testing::KilledBySignal(SIGTERM))
                         : testing::ExitedWithCode(3);
        // The block runs in a child process, so its signal handlers and its exit leave the test
        // program alone. Ending the process does not unwind the stack, so the local mixer's
        // destructor does not run and the device has to be closed on the way out. Code 10 matches
        // neither expectation.
        EXPECT_EXIT(
            {
                platform::InstallStopSignals();
                auto mixer = std::make_unique<TSoundMixer>(22050, std::make_unique<TSayingDevice>());
                if (!mixer->IsOpen()) _exit(10);
                if (c.FreedFirst) {
                    // The line from the close must come before "freed" and not again at the end,
                    // which shows that a mixer already gone is left alone.
                    mixer.reset();
                    std::fprintf(stderr, "freed\n");
                }
                if (c.StopSignal) std::raise(SIGTERM);
                platform::EndProcess(3);
            },
            ended, c.Stderr);
    }
}

} // namespace
