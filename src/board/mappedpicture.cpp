#include "board/mappedpicture.h"

#include <sys/mman.h>

namespace vizaro {
namespace {

// Pixel memory of its own, mapped for the picture and unmapped with it.
struct MappedPixels {
    void* data;
    size_t size;
};

void unmapPixels(void* info) {
    auto* pixels = static_cast<MappedPixels*>(info);
    ::munmap(pixels->data, pixels->size);
    delete pixels;
}

// Smaller pictures come from the ordinary heap: a mapping of their own would cost more than the
// faults it saves.
constexpr size_t kMappedFrom = size_t(2) << 20;

} // namespace

QImage mappedPicture(QSize size, QImage::Format format) {
    if (size.isEmpty())
        return {};
    const size_t bytes = size_t(size.width()) * size_t(size.height()) * 4;
    if (bytes < kMappedFrom)
        return QImage(size, format);
    void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return {};
    ::madvise(data, bytes, MADV_HUGEPAGE); // only advice: ignored where huge pages are off
    return QImage(static_cast<uchar*>(data), size.width(), size.height(),
                  qsizetype(size.width()) * 4, format, unmapPixels, new MappedPixels{data, bytes});
}

} // namespace vizaro
