// A .wav file image as the mixer reads it: the header fields and the chunk
// walk, then the resampling set-up and the mixing of the whole sound at each
// mix rate, so that a size field can never make the mixer read past the image.
#include "platform/Audio.h"
#include "sound/SoundMixer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    TWaveFormat format;
    const bool playable = ReadWaveFormat(image.data(), image.size(), format).empty();
    for (int32_t rate : {11025, 22050, 44100}) {
        // No device: closed, yet it computes durations.
        TSoundMixer closed(rate, nullptr);
        const float seconds = closed.SoundDuration(image);
        if (!std::isfinite(seconds) || seconds < 0 || (!playable && seconds != 0)) __builtin_trap();
        if (!playable) continue;
        if (format.DataOffset + static_cast<size_t>(format.DataLength) > image.size()) __builtin_trap();

        TMixerVoices voices;
        std::atomic<int32_t> active{1};
        SetUpVoice(voices[0], image.data(), format, rate, static_cast<int32_t>(size % 97));
        voices[0].Active.store(1, std::memory_order_release);
        // Short blocks keep a run quick; the mixing does not depend on their length.
        const int32_t frames = 64;
        std::vector<int16_t> block(static_cast<size_t>(frames) * 2);
        // Every source frame is output at most RepeatCount + 1 times, so the
        // sound must end within this many blocks.
        const TResampling r = Resampling(format, rate);
        const int64_t outputFrames =
            static_cast<int64_t>(format.DataLength) / format.FrameBytes() * (r.RepeatCount + 1) + 97;
        int64_t blocks = outputFrames / frames + 2;
        // A sound at a few hertz repeats each frame thousands of times: its
        // first blocks say as much as the rest.
        int64_t mixed = 0;
        while (voices[0].Active.load(std::memory_order_acquire) != 0 && mixed < 512) {
            if (blocks-- == 0) __builtin_trap();
            MixVoices(voices, active, block.data(), frames);
            ++mixed;
        }
        if (voices[0].Active.load() == 0 && active.load() != 0) __builtin_trap();
    }
    return 0;
}
