#pragma once
// Whole files read in the tests.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace vizaro::testing {

// The whole content of the file at `path`; empty when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vizaro::testing
