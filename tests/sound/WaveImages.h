/*
 * Builds a complete RIFF wave file as a byte vector, so that a sound test needs no file on disk. A
 * TWaveSpec describes the header and samples, and WaveImage turns it into bytes through the
 * little-endian Put helpers, which append to one growing vector. The 16-bit and 8-bit helpers fill
 * a spec with well-formed values, while a test that wants an odd file edits the spec's fields
 * before it calls WaveImage.
 */
#pragma once
// Small .wav file images made in memory, laid out as the game's own files are
// or with the oddities of files from elsewhere.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soundtest {

struct TWaveSpec {
    uint16_t Tag = 1;
    uint16_t Channels = 1;
    uint32_t Rate = 22050;
    uint16_t Bits = 16;
    std::vector<uint8_t> Samples;
    // Chunks between "fmt " and "data", by id and body.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> Between;
    // The size field takes this number as it stands, but zeros are added only below 64. With 18
    // the body gets two zeros; with 64 or more, or less than 16, the body stays at 16 bytes and
    // disagrees with the field.
    uint32_t FmtSize = 16; // bytes beyond 16 are written as zeros
    int64_t DataSize = -1; // the size field of "data"; -1 for the real size
    bool DataChunk = true;
};

inline TWaveSpec Format(uint16_t channels, uint32_t rate, uint16_t bits) {
    TWaveSpec spec;
    spec.Channels = channels;
    spec.Rate = rate;
    spec.Bits = bits;
    return spec;
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutId(std::vector<uint8_t>& out, const std::string& id) {
    out.insert(out.end(), id.begin(), id.end());
}

inline std::vector<uint8_t> WaveImage(const TWaveSpec& spec) {
    std::vector<uint8_t> out;
    PutId(out, "RIFF");
    // Four bytes held for the RIFF size, which is known only once everything has been appended.
    Put32(out, 0);
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, spec.FmtSize);
    size_t fmtStart = out.size();
    Put16(out, spec.Tag);
    Put16(out, spec.Channels);
    Put32(out, spec.Rate);
    Put32(out, spec.Rate * spec.Channels * spec.Bits / 8);
    Put16(out, static_cast<uint16_t>(spec.Channels * spec.Bits / 8));
    Put16(out, spec.Bits);
    while (out.size() - fmtStart < spec.FmtSize && spec.FmtSize < 64) out.push_back(0);
    for (const auto& [id, body] : spec.Between) {
        PutId(out, id);
        Put32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        // RIFF chunks start on even offsets: a 3-byte body is followed by one zero that its size
        // field does not count.
        if (body.size() & 1) out.push_back(0);
    }
    if (spec.DataChunk) {
        PutId(out, "data");
        Put32(out, spec.DataSize < 0 ? static_cast<uint32_t>(spec.Samples.size())
                                     : static_cast<uint32_t>(spec.DataSize));
        out.insert(out.end(), spec.Samples.begin(), spec.Samples.end());
    }
    // The RIFF size leaves out the id and the size field itself: a 16-byte fmt chunk and 4 sample
    // bytes make 48 bytes in all, so 40 is stored.
    uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return out;
}

inline std::vector<uint8_t> Bytes16(const std::vector<int16_t>& values) {
    std::vector<uint8_t> out;
    for (int16_t v : values) Put16(out, static_cast<uint16_t>(v));
    return out;
}

inline std::vector<uint8_t> Mono16(uint32_t rate, const std::vector<int16_t>& values) {
    TWaveSpec spec;
    spec.Rate = rate;
    spec.Samples = Bytes16(values);
    return WaveImage(spec);
}

// Left and right interleaved.
inline std::vector<uint8_t> Stereo16(uint32_t rate, const std::vector<int16_t>& values) {
    TWaveSpec spec;
    spec.Rate = rate;
    spec.Channels = 2;
    spec.Samples = Bytes16(values);
    return WaveImage(spec);
}

inline std::vector<uint8_t> Mono8(uint32_t rate, const std::vector<uint8_t>& values) {
    TWaveSpec spec;
    spec.Rate = rate;
    spec.Bits = 8;
    spec.Samples = values;
    return WaveImage(spec);
}

} // namespace soundtest
