#pragma once
// What the parts of the PNG codec share, internal to them: pngcodec.cpp (a PNG's header, the
// picture decoded whole), pngcodec_sampled.cpp (the board's sampled decoding) and
// pngcodec_encode.cpp (encoding). Their definitions are in pngcodec.cpp.
//
// libpng reports errors through our error callback, which records the message and longjmps to
// the setjmp of the stage that called into libpng. Each stage (readHeader, decodeRows,
// compressRows) touches only C data between its setjmp and its return: the QImage, the row
// pointers and the libpng handles are owned by the caller, created before the stage, and
// outlive the jump, so no destructor is ever skipped.
#include "roster/result.h"

#include <QSize>
#include <QString>
#include <cstddef>
#include <png.h>

namespace vizaro::pngshared {

// libpng's allocation callbacks: no single allocation above a ceiling.
png_voidp limitedMalloc(png_structp, png_alloc_size_t size);
void plainFree(png_structp, png_voidp block);

struct PngErrorState {
    char message[256];
};

// libpng's error callback: records the message and longjmps. Warnings are ignored.
void recordAndJump(png_structp png, png_const_charp message);
void ignoreWarning(png_structp, png_const_charp);

struct MemoryReader {
    const png_byte* data;
    size_t size;
    size_t position;
};

// One read job; the destructor releases whatever was created.
struct PngDecoder {
    PngErrorState err{};
    MemoryReader reader{};
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngDecoder(const png_byte* data, size_t size) : reader{data, size, 0} {
        png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &err, recordAndJump, ignoreWarning,
                                       nullptr, limitedMalloc, plainFree);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;
};

bool hasTransparency(const PngDecoder& d);

// Every colour type and depth to 8-bit BGRA/BGRX (Format_ARGB32/RGB32 memory order), rows
// into `rows`, interlaced images included.
// Sets the transformations; libpng reports errors by longjmp to the caller's setjmp.
void setRgb32Transforms(PngDecoder& d, bool withAlpha);

// Reads the header of the PNG the decoder was made on and checks its dimensions against the
// decoders' limit.
Result<QSize> readCheckedHeader(PngDecoder& decoder, const QString& path);

} // namespace vizaro::pngshared
