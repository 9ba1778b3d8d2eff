#pragma once
// Files arriving in a watched folder (a camera's tethering program, a Wi-Fi card, a phone's sync
// folder): what kind each is by its name, and whether a photo is whole yet. A camera writes a
// 12 MP photo over a second or more, and a copy may close a file and open it again later: a size
// that stopped growing for a moment says nothing, the picture's own structure does. Pure.
#include <QByteArrayView>
#include <QStringView>

namespace vizaro {

enum class ArrivalKind {
    Temporary, // a name a file has while it is written: dot files, ".part", ".tmp", "~"
    Photo,     // JPEG, PNG, HEIC/HEIF, WebP
    Raw,       // a camera's raw file, beside the JPEG of the same shot
    Other,
};

ArrivalKind arrivalKindOf(QStringView fileName);

// True when `bytes` hold a whole photo: a JPEG read from its start marker through its segments
// and scans to its end marker (an embedded thumbnail's end marker is not the photo's); a PNG to
// its IEND chunk after image data; a WebP as long as its RIFF header says; a HEIF whose top-level
// boxes fill the file exactly. False for anything cut short, damaged or of another format.
bool isWholePhoto(QByteArrayView bytes);

} // namespace vizaro
