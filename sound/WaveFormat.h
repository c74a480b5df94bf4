#pragma once
// What the mixer reads from a .wav file image: the sample format and where
// the samples lie. Nothing outside the image is ever read.
#include <cstddef>
#include <cstdint>
#include <string>

struct TWaveFormat {
    int32_t Channels = 0;   // 1 mono, 2 stereo
    int32_t SourceRate = 0; // Hz
    int32_t Bits = 0;       // 8 unsigned or 16 signed
    size_t DataOffset = 0;  // first sample byte in the image
    int32_t DataLength = 0; // sample bytes, never past the end of the image
    int32_t FrameBytes() const { return Channels * Bits / 8; }
};

// Fills the format of a RIFF WAVE image and answers an empty string, or answers
// why the mixer cannot play it. The samples are the "data" chunk after the
// "fmt " chunk, other chunks (LIST, fact, ...) between them are passed over; a
// data size larger than the image is cut to what the image holds.
std::string ReadWaveFormat(const uint8_t* image, size_t size, TWaveFormat& format);
