#pragma once
// Whole files read and written in the tests, by Qt or by the bytes of their names.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro::testing {

// The whole content of the file at `path`; empty when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `bytes` as the whole content of the file at `path`. False, and a failure of the test,
// when it could not be written whole.
inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    if (!written)
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return written;
}

// Qt cannot name a file whose name is not UTF-8: these give the system the bytes as they are.
// The first 4096 bytes of the file at `path`; empty when it cannot be read.
inline QByteArray readNative(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes(4096, '\0');
    const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    return bytes.left(got < 0 ? 0 : qsizetype(got));
}

// Writes `bytes` to `path`, which then has exactly `mode`.
inline void writeNative(const QByteArray& path, const QByteArray& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    ::chmod(path.constData(), mode);
}

// The names in `folder` but "." and "..", sorted by their bytes.
inline QList<QByteArray> entriesOf(const QByteArray& folder) {
    QList<QByteArray> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), &::closedir);
    while (const dirent* entry = listing ? ::readdir(listing.get()) : nullptr)
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vizaro::testing
