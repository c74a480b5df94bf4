// The mixer's cost and its latency. Mixing: one block of eight voices, as a
// share of one core (the block's playing time against the time to mix it).
// Latency: from PlaySound to the sound's first frame in the output, through a
// device that plays a block whenever the benchmark says so, in the output's time.
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "sound/SoundMixer.h"
#include "tests/support/GlobalsGuard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

std::vector<uint8_t> Image(uint16_t channels, uint32_t rate, uint16_t bits, double seconds) {
    const uint32_t frameBytes = channels * bits / 8u;
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * rate) * frameBytes;
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * frameBytes, 4);
    put(frameBytes, 2);
    put(bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    // A rough noise, so that no sum is a constant the compiler could see.
    uint32_t x = 12345;
    for (uint32_t i = 0; i < dataBytes; ++i) {
        x = x * 1103515245u + 12345u;
        out.push_back(static_cast<uint8_t>(x >> 24));
    }
    return out;
}

// Eight voices of the kinds the game plays: its own 22050 Hz mono sounds, and
// 8-bit and 44100 Hz stereo files, at the mix rate of the argument.
void MixEightVoices(benchmark::State& state) {
    const int32_t rate = static_cast<int32_t>(state.range(0));
    const std::vector<uint8_t> images[] = {Image(1, 22050, 16, 30), Image(2, 44100, 16, 30),
                                           Image(1, 11025, 8, 30)};
    const int kinds[] = {0, 0, 0, 0, 1, 1, 2, 2};
    TMixerVoices voices;
    std::atomic<int32_t> active{0};
    std::vector<int16_t> block(static_cast<size_t>(rate / 11025 * 1400));
    const int32_t frames = static_cast<int32_t>(block.size() / 2);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int v = 0; v < MixerVoiceCount; ++v) {
            if (voices[v].Active.load(std::memory_order_acquire)) continue;
            const std::vector<uint8_t>& image = images[kinds[v]];
            TWaveFormat format;
            ReadWaveFormat(image.data(), image.size(), format);
            SetUpVoice(voices[v], image.data(), format, rate, 0);
            active.fetch_add(1);
            voices[v].Active.store(1, std::memory_order_release);
        }
        MixVoices(voices, active, block.data(), frames);
        benchmark::DoNotOptimize(block.data());
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double blockSeconds = static_cast<double>(frames) / rate;
    // The time spent mixing over the playing time mixed, in per cent of one core.
    state.counters["core_percent"] = 100 * elapsed / (static_cast<double>(state.iterations()) * blockSeconds);
}
BENCHMARK(MixEightVoices)->Arg(11025)->Arg(22050)->Arg(44100);

// Plays a one-frame sound at a moment `phase` of a block, then plays blocks
// until it is heard: the latency is its frame in the output less the frame
// that was playing when it was asked for.
void PlaySoundToFirstSample(benchmark::State& state) {
    const int32_t rate = static_cast<int32_t>(state.range(0));
    testsupport::GlobalsGuard globals;
    platform::FakeClock& clock = globals.Clock;
    auto owned = std::make_unique<platform::TFakeAudioDevice>();
    platform::TFakeAudioDevice* device = owned.get();
    TSoundMixer mixer(rate, std::move(owned));
    const std::vector<uint8_t> click = Image(1, static_cast<uint32_t>(rate), 16, 1.0 / rate);
    const int32_t blockFrames = mixer.BlockLength / 2;
    const uint32_t blockMs = static_cast<uint32_t>(1000 * blockFrames / rate);
    auto step = [&] {
        uint32_t before = mixer.BlocksMixed();
        device->WaitQueued(2);
        device->FinishBlock();
        while (mixer.BlocksMixed() <= before) std::this_thread::yield();
    };
    double totalFrames = 0;
    int64_t plays = 0;
    for (auto _ : state) {
        step();
        // The block that started at this boundary plays `phase` ms in.
        const uint32_t phase = static_cast<uint32_t>(plays * 7) % blockMs;
        clock.Ticks += phase;
        const int64_t playing =
            static_cast<int64_t>(device->Output.size() / 2) + int64_t{phase} * rate / 1000;
        const size_t from = device->Output.size();
        mixer.PlaySound(click, 0);
        int64_t heard = -1;
        while (heard < 0) {
            step();
            for (size_t i = from; i < device->Output.size() && heard < 0; ++i)
                if (device->Output[i] != 0) heard = static_cast<int64_t>(i / 2);
        }
        totalFrames += static_cast<double>(heard - playing);
        ++plays;
        clock.Ticks += blockMs - phase;
        device->Output.clear();
    }
    state.counters["latency_ms"] = 1000.0 * totalFrames / static_cast<double>(plays) / rate;
    state.counters["blocks"] = totalFrames / static_cast<double>(plays) / blockFrames;
    mixer.Destroy();
}
BENCHMARK(PlaySoundToFirstSample)->Arg(11025)->Arg(22050)->Arg(44100)->Iterations(40);

} // namespace
