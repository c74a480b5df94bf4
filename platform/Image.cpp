#include "platform/Image.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <SDL.h>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>

namespace platform {
namespace {

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool SizeAcceptable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= MaxPictureEdge && height <= MaxPictureEdge &&
           width * height <= MaxPicturePixels;
}

// What the bitmap's own header says, read before SDL sees it: the depth the
// file stores (SDL widens 1- and 4-bit pictures to 8 bits, so its surface
// cannot tell us), and a check that a header cannot make us allocate a huge
// surface for a file far too short to fill it.
struct TBitmapHeader {
    int64_t Width = 0, Height = 0;
    int32_t BitCount = 0;
    uint32_t Compression = 0;
};

constexpr uint32_t BI_RGB_ = 0, BI_BITFIELDS_ = 3, BI_ALPHABITFIELDS_ = 6;

TBitmapHeader ReadBitmapHeader(const uint8_t* data, size_t size) {
    if (size < 18 || data[0] != 'B' || data[1] != 'M') throw EImageError("not a Windows bitmap");
    TBitmapHeader h;
    uint32_t infoSize = Read32(data + 14);
    if (infoSize == 12) { // the old OS/2 core header
        if (size < 26) throw EImageError("bitmap header cut short");
        h.Width = static_cast<int16_t>(Read16(data + 18));
        h.Height = static_cast<int16_t>(Read16(data + 20));
        h.BitCount = Read16(data + 24);
    } else {
        if (infoSize < 16 || size < 34) throw EImageError("bitmap header cut short");
        h.Width = static_cast<int32_t>(Read32(data + 18));
        h.Height = static_cast<int32_t>(Read32(data + 22));
        h.BitCount = Read16(data + 28);
        h.Compression = infoSize >= 20 ? Read32(data + 30) : BI_RGB_;
    }
    if (h.Height < 0) h.Height = -h.Height; // a top-down bitmap
    if (!SizeAcceptable(h.Width, h.Height)) throw EImageError("bitmap size out of range");
    if (h.Compression == BI_RGB_ || h.Compression == BI_BITFIELDS_ || h.Compression == BI_ALPHABITFIELDS_) {
        int64_t rowBytes = (h.Width * h.BitCount + 31) / 32 * 4;
        if (rowBytes * h.Height > static_cast<int64_t>(size)) throw EImageError("bitmap data cut short");
    }
    return h;
}

// libjpeg's own handler ends the program on the first error; ours jumps back
// into DecodeJpegInto, which reports the failure.
struct TJpegErrors {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    std::longjmp(errors->Jump, 1);
}

void JpegEmitMessage(j_common_ptr info, int level) {
    if (level >= 0) return; // trace messages
    // A stream that is corrupt or ends before its picture does would be
    // decoded on, padded with grey: a few bytes could cost a huge picture and
    // show garbage. Only notes about the file's labels are passed over.
    const int code = info->err->msg_code;
    if (code != JWRN_ADOBE_XFORM && code != JWRN_JFIF_MAJOR) JpegErrorExit(info);
    ++info->err->num_warnings;
}

// Plain C-style code between setjmp and longjmp: nothing here owns anything
// that a jump could skip. The picture's buffer belongs to the caller.
bool DecodeJpegInto(const uint8_t* data, size_t size, TPicture& picture, char* message) {
    jpeg_decompress_struct info;
    TJpegErrors errors;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = JpegErrorExit;
    errors.Manager.emit_message = JpegEmitMessage;
    errors.Message[0] = '\0';
    if (setjmp(errors.Jump)) {
        std::memcpy(message, errors.Message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!SizeAcceptable(info.image_width, info.image_height)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "JPEG size %ux%u out of range", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        std::snprintf(message, JMSG_LENGTH_MAX, "JPEG gives %d components", info.output_components);
        jpeg_destroy_decompress(&info);
        return false;
    }
    picture.Width = static_cast<int32_t>(info.output_width);
    picture.Height = static_cast<int32_t>(info.output_height);
    picture.BitsPerPixel = 24;
    // The picture grows row by row: a short stream fails after what it holds,
    // not after the whole size its header claims has been allocated.
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        const size_t at = static_cast<size_t>(info.output_scanline) * rowBytes;
        picture.Rgb.resize(at + rowBytes);
        JSAMPROW row = picture.Rgb.data() + at;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::vector<uint8_t> ReadFileForPicture(const std::string& path) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data)) throw EImageError(ShownPath(path) + ": cannot be read");
    return data;
}

} // namespace

TPicture DecodeBitmap(const uint8_t* data, size_t size) {
    TBitmapHeader header = ReadBitmapHeader(data, size);
    if (size > static_cast<size_t>(INT32_MAX)) throw EImageError("bitmap file too large");
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) throw EImageError(std::string("bitmap: ") + SDL_GetError());
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) throw EImageError(std::string("bitmap: ") + SDL_GetError());
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) throw EImageError(std::string("bitmap: ") + SDL_GetError());

    TPicture picture;
    if (rgb->w <= 0 || rgb->h <= 0 || !SizeAcceptable(rgb->w, rgb->h)) {
        SDL_FreeSurface(rgb);
        throw EImageError("bitmap size out of range");
    }
    picture.Width = rgb->w;
    picture.Height = rgb->h;
    picture.BitsPerPixel = header.BitCount;
    size_t rowBytes = static_cast<size_t>(rgb->w) * 3;
    picture.Rgb.resize(rowBytes * static_cast<size_t>(rgb->h));
    if (SDL_MUSTLOCK(rgb)) SDL_LockSurface(rgb);
    const auto* source = static_cast<const uint8_t*>(rgb->pixels);
    for (int32_t y = 0; y < rgb->h; ++y)
        std::memcpy(picture.Rgb.data() + rowBytes * static_cast<size_t>(y),
                    source + static_cast<size_t>(rgb->pitch) * static_cast<size_t>(y), rowBytes);
    if (SDL_MUSTLOCK(rgb)) SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return picture;
}

TPicture DecodeJpeg(const uint8_t* data, size_t size) {
    TPicture picture;
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpegInto(data, size, picture, message)) throw EImageError(std::string("JPEG: ") + message);
    return picture;
}

std::string FileExtension(const std::string& fileName) {
    size_t slash = fileName.find_last_of("\\/");
    size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return fileName.substr(dot);
}

// A decoder's complaint names the file it was about.
template <typename TDecode> TPicture DecodeFile(const std::string& path, TDecode decode) {
    std::vector<uint8_t> data = ReadFileForPicture(path);
    try {
        return decode(data.data(), data.size());
    } catch (const EImageError& e) {
        throw EImageError(ShownPath(path) + ": " + e.what());
    }
}

TPicture ReadPicture(const std::string& path) {
    std::string extension = UpperCase(FileExtension(path));
    if (extension == ".BMP") return DecodeFile(path, DecodeBitmap);
    if (extension == ".JPG" || extension == ".JPEG") return DecodeFile(path, DecodeJpeg);
    return TPicture();
}

TPicture ReadBitmap(const std::string& path) {
    return DecodeFile(path, DecodeBitmap);
}

} // namespace platform
