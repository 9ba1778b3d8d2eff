#pragma once
// File names as the system gives them: bytes, usually UTF-8, but not always (a photo copied
// from an old Windows archive may be named in Windows-1252, «P\xE9pin.jpg»). Such a name must
// stay usable: it is held as a QString in which every byte that is not part of valid UTF-8 is
// kept as one lone surrogate, U+DC00 plus the byte (U+DC80 to U+DCFF). The mapping is exact
// both ways, so the name opens the very file it came from. Pure functions; any thread.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vizaro {

// The name of the raw bytes `native`: valid UTF-8 decoded as such, each other byte escaped.
QString fileNameFromNative(QByteArrayView native);

// The bytes to give the system for a name or path: the reverse of fileNameFromNative. A text
// without escaped bytes gives its UTF-8.
QByteArray toNativePath(QStringView path);

// True when the text holds at least one escaped byte.
bool holdsEscapedBytes(QStringView text);

// The text to show or to write for a name: each escaped byte becomes the letter it stands for
// in Windows-1252 (the code page of the archives such names come from); the rest is unchanged.
QString displayName(QStringView name);

} // namespace vizaro
