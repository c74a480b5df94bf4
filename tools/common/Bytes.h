#pragma once
// Little-endian fields of the files the tools write (BMP, WAV). Header-only, so
// tools that link nothing else can use it.
#include <cstdint>
#include <vector>

namespace tools {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace tools
