#pragma once
// The pieces every photo edit's French messages are made of.
#include "roster/nativenames.h"

#include <QString>
#include <cstring>

namespace vizaro {

// A photo's path as the messages name it: « /dossier/Pépin Jean.jpg », bytes that are not UTF-8
// shown as the letters they stand for.
inline QString quotedPath(const QString& path) {
    return QStringLiteral("« %1 »").arg(displayName(path));
}

// The system's reason for an error number.
inline QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace vizaro
