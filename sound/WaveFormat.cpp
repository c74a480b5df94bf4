/*
 * Walks the chunks of a RIFF WAVE image once, noting the raw "fmt " fields and where the samples
 * lie, and judges tag, channels, depth and rate only after the walk. The result is reset first and
 * filled on the way, so after a non-empty answer it may hold some of the values and must not be
 * used.
 */
#include "sound/WaveFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Each byte is widened before its shift, since p[3] << 24 as a plain int could reach the sign bit.
// Reading byte by byte also works at odd addresses.
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool IsId(const uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

} // namespace

std::string ReadWaveFormat(const uint8_t* image, size_t size, TWaveFormat& format) {
    format = TWaveFormat{};
    if (!image || size < 12 || !IsId(image, "RIFF") || !IsId(image + 8, "WAVE"))
        return "not a RIFF WAVE file";
    bool haveFormat = false;
    uint16_t tag = 0;
    uint32_t rate = 0;
    // The size check above guarantees these 12 bytes, so size - pos cannot wrap below zero.
    size_t pos = 12;
    // Each step checks the chunk header and body against what is left, so a
    // size field can never move the walk outside the image.
    while (size - pos >= 8) {
        const uint8_t* chunk = image + pos;
        size_t body = pos + 8;
        size_t left = size - body;
        uint32_t chunkSize = Read32(chunk + 4);
        if (IsId(chunk, "fmt ")) {
            if (chunkSize < 16 || chunkSize > left) return "the fmt chunk is cut short";
            tag = Read16(image + body);
            format.Channels = Read16(image + body + 2);
            rate = Read32(image + body + 4);
            format.Bits = Read16(image + body + 14);
            haveFormat = true;
        } else if (IsId(chunk, "data")) {
            if (!haveFormat) return "no fmt chunk before the samples";
            format.DataOffset = body;
            size_t length = std::min<size_t>(chunkSize, left);
            format.DataLength =
                static_cast<int32_t>(std::min<size_t>(length, std::numeric_limits<int32_t>::max()));
            break;
        }
        if (chunkSize > left) break;
        // Chunk bodies are padded to an even length.
        size_t next = static_cast<size_t>(chunkSize) + (chunkSize & 1);
        // A 5-byte chunk needs 6 with its padding; if only 5 are left the walk ends here, which
        // keeps pos within size.
        if (next > left) break;
        pos = body + next;
    }
    if (!haveFormat) return "no fmt chunk";
    // 0xFFFE (extensible) carries plain PCM in the files that reach here with 8 or 16 bits.
    if (tag != 1 && tag != 0xFFFE) return "not PCM samples (format " + std::to_string(tag) + ")";
    if (format.Channels != 1 && format.Channels != 2)
        return std::to_string(format.Channels) + " channels, not 1 or 2";
    if (format.Bits != 8 && format.Bits != 16)
        return std::to_string(format.Bits) + " bits per sample, not 8 or 16";
    if (rate == 0 || rate > 65535) return "a sample rate of " + std::to_string(rate) + " Hz";
    format.SourceRate = static_cast<int32_t>(rate);
    // Zero can mean "not found" because samples start at byte 44 at the earliest: 12 + 8 + 16 + 8.
    if (format.DataOffset == 0) return "no data chunk";
    // Stereo with 16 bits has frames of 2 * 16 / 8 = 4 bytes, so 3 bytes are refused, while 7 pass
    // and stay 7.
    if (format.DataLength < format.FrameBytes()) return "no whole sample frame";
    return "";
}
