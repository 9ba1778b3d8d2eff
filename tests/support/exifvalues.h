#pragma once
// What libexif, an outside reader, makes of an EXIF block the program wrote. A test that includes
// this links libexif (tests/CMakeLists.txt).
#include <QByteArray>
#include <QByteArrayView>
#include <libexif/exif-data.h>
#include <memory>
#include <string>

namespace vizaro::testing {

// An entry's value as libexif reads it from the TIFF structure `tiff`; empty without it.
inline std::string exifValue(QByteArrayView tiff, ExifIfd ifd, ExifTag tag) {
    const QByteArray block = QByteArray("Exif\0\0", 6) + tiff.toByteArray();
    const std::unique_ptr<ExifData, void (*)(ExifData*)> data(exif_data_new(), exif_data_unref);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.constData()),
                        unsigned(block.size()));
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry)
        return {};
    char value[256] = {};
    exif_entry_get_value(entry, value, sizeof value);
    return value;
}

} // namespace vizaro::testing
