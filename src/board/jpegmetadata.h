#pragma once
// What a JPEG made from a photo (the import's turned, re-encoded or converted photos) keeps of it
// besides the pixels: the EXIF block (when it was taken, by which camera...) made true of the
// upright picture, and the ICC colour profile, put into the JPEG written. Pure functions of their
// bytes: any thread.
#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <optional>

namespace vizaro {

// The largest TIFF structure one APP1 segment holds after its "Exif\0\0" header.
inline constexpr qsizetype kMaxJpegExif = 65533 - 6;
// The most ICC profile data one APP2 segment holds after its identifier, sequence number and
// count.
inline constexpr qsizetype kMaxIccChunk = 65519;

// The EXIF TIFF structure `tiff` made true of its photo turned upright, `upright` pixels wide and
// high: IFD0's Orientation set to 1, the EXIF sub-IFD's PixelXDimension and PixelYDimension set to
// `upright`, and the small picture (IFD1, stored in the source's own orientation) left out: its
// link cut and, when it and its IFD lie after everything else, its bytes cut off the end. Every
// other byte stays where it was, so that a maker note's offsets stay right. Nothing when the
// structure is damaged (a bad header, an IFD0 outside the bytes, an Orientation or dimension whose
// value cannot be set in place) or too large for one APP1 segment.
std::optional<QByteArray> uprightExif(QByteArrayView tiff, QSize upright);

// True for an ICC profile that can describe a colour JPEG's samples: an RGB profile of a sound
// size (its header read).
bool isRgbIccProfile(QByteArrayView profile);

// `jpeg` (a file the program's encoder or lossless transform wrote, with no EXIF or ICC segment)
// with the EXIF block `tiff` as an APP1 "Exif" segment and then the colour profile `icc` as APP2
// "ICC_PROFILE" segments of at most kMaxIccChunk bytes each, placed after SOI and any APP0
// segment; either may be empty, and a profile of more than 255 chunks is left out. The scan is not
// touched: the file decodes to the very same pixels.
QByteArray withExifAndIccProfile(const QByteArray& jpeg, QByteArrayView tiff, QByteArrayView icc);

} // namespace vizaro
