// `vizaro rotate --right|--left FILE...` seen from outside: photos turned, names of the photos
// that could not be on stderr, exit statuses, and a batch killed at any instant never leaving a
// half-written photo.
#include "board/imagecodecs.h"
#include "support/files.h"
#include "support/phonephotos.h"
#include "support/runvizaro.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Red rises with x, green with y, and blue is (7x + 13y) mod 256, so no two neighbouring pixels
// match and a turned picture never equals the original. Example: in 32 × 16, pixel (31, 15) gets
// red 31·255/32 = 247, green 15·255/16 = 239 and blue (217 + 195) mod 256 = 156.
QImage gradient(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(
                x, y,
                qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * 7 + y * 13) % 256));
    return image;
}

// EXPECT rather than ASSERT, because gtest's fatal assertions may only be used in functions
// returning void.
QByteArray encoded(const QImage& image, bool png) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Result<void> done = png ? encodePng(image, buffer) : encodeJpeg(image, buffer, 92);
    EXPECT_TRUE(done.ok());
    return bytes;
}

using vizaro::testing::readAll;

class RotateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes the bytes and returns the full path, ready to be passed as a command argument.
    QString add(const QString& name, const QByteArray& bytes) const {
        EXPECT_TRUE(writeAll(path(name), bytes));
        return path(name);
    }

    QTemporaryDir dir;
};

} // namespace

// The seven cases cover no direction, no photo, both directions, "--" with nothing after it, an
// unknown option, and a direction given a value. Each must fail with status 2. The message must
// start with the command prefix, name the problem and end with the hint to run --help.
TEST_F(RotateCommand, UsageErrorsExitWithTwo) {
    const QString photo = add(QStringLiteral("a.jpg"), encoded(gradient({32, 16}), false));
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"rotate"}, "il faut une direction : --right ou --left."},
        {{"rotate", photo}, "il faut une direction : --right ou --left."},
        {{"rotate", "--right", "--left", photo}, "il faut une direction : --right ou --left."},
        {{"rotate", "--right"}, "il manque les photos à faire pivoter."},
        {{"rotate", "--left", "--"}, "il manque les photos à faire pivoter."},
        {{"rotate", "--up", photo}, "--up"},
        {{"rotate", "--right=yes", photo}, "--right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const RunResult run = runVizaro(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vizaro rotate : ")))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Essayez « vizaro rotate --help ».\n")));
    }
    // The photo is compared with a fresh encoding of the same gradient, which requires encodeJpeg
    // to give the same bytes for the same picture.
    EXPECT_EQ(readAll(photo), encoded(gradient({32, 16}), false)) << "nothing turned";
}

TEST_F(RotateCommand, HelpIsFrenchAndListed) {
    // --help wins even after an unknown option, as the third list shows: status 0 and the help,
    // not a usage error.
    for (const QStringList& args : {QStringList{"rotate", "--help"}, QStringList{"rotate", "-h"},
                                    QStringList{"rotate", "--bogus", "--help"}}) {
        const RunResult run = runVizaro(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith(
            QStringLiteral("Utilisation : vizaro rotate --right|--left FICHIER...")))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Codes de sortie : 0")));
    }
    EXPECT_TRUE(runVizaro({"--help"})
                    .out.contains(QStringLiteral("vizaro rotate --right|--left FICHIER...")));
}

// Turning right, clockwise, moves the top-left pixel of the 40 × 20 picture to (19, 0) of the 20 ×
// 40 result. Turning left moves it to (0, 39). The three files are added again in each pass, so
// both directions start from unturned pictures.
TEST_F(RotateCommand, TurnsEveryPhotoEitherWay) {
    struct Case {
        const char* option;
        QPoint topLeftGoesTo; // in a picture of 40 x 20 turned to 20 x 40
    };
    const Case cases[] = {{"--right", {19, 0}}, {"--left", {0, 39}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QImage marked(40, 20, QImage::Format_RGB32);
        marked.fill(qRgb(255, 255, 255));
        marked.setPixel(0, 0, qRgb(255, 0, 0));
        const QString png = add(QStringLiteral("b.png"), encoded(marked, true));
        const QString lossless = add(QStringLiteral("c.jpg"), encoded(gradient({64, 32}), false));
        // The name has a space and the .jpeg extension, so the argument must reach the command as
        // one path and the longer extension must be accepted.
        const QString reencoded =
            add(QStringLiteral("d d.jpeg"), encoded(gradient({40, 20}), false));
        const RunResult run =
            runVizaro({"rotate", QString::fromLatin1(c.option), png, lossless, reencoded});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A run where every photo turns is silent on both streams.
        EXPECT_EQ(run.err, QString());
        EXPECT_EQ(run.out, QString());
        const Result<QImage> turnedPng = decodePhotoFile(png);
        ASSERT_TRUE(turnedPng.ok());
        ASSERT_EQ(turnedPng->size(), QSize(20, 40));
        EXPECT_EQ(turnedPng->pixel(c.topLeftGoesTo), qRgb(255, 0, 0));
        EXPECT_EQ(decodePhotoFile(lossless)->size(), QSize(32, 64));
        EXPECT_EQ(decodePhotoFile(reencoded)->size(), QSize(20, 40));
    }
}

// The photos that cannot be turned are named on stderr, left as they were, and the others are
// turned all the same.
TEST_F(RotateCommand, NamesWhatCouldNotBeTurnedAndGoesOn) {
    const QByteArray good = encoded(gradient({40, 20}), false);
    const QString first = add(QStringLiteral("first.jpg"), good);
    const QString text = add(QStringLiteral("texte.jpg"), "pas une image");
    const QString missing = path(QStringLiteral("absente.jpg"));
    const QString last = add(QStringLiteral("last.png"), encoded(gradient({6, 4}), true));
    // The photos are in argument order: a good JPEG, text under a .jpg name, a missing file, and a
    // PNG.
    const RunResult run = runVizaro({"rotate", "--left", first, text, missing, last});
    // Status 1 means some photos could not be turned while the rest were.
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    // Exactly one line per refused photo, in argument order. The text file comes before the
    // missing one.
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("La photo « %1 » n'a pas été pivotée. ").arg(text)));
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("La photo « %1 » n'a pas été pivotée. ").arg(missing)));
    EXPECT_EQ(readAll(text), QByteArray("pas une image"));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(decodePhotoFile(first)->size(), QSize(20, 40));
    // The 6 × 4 PNG after it is turned as well, to 4 × 6, so a refusal does not end the batch.
    EXPECT_EQ(decodePhotoFile(last)->size(), QSize(4, 6));
}

// A HEIC or WebP photo is not turned (its file would hold a JPEG under its phone name): it is
// named with the way to import it, left byte for byte, and the others are turned all the same.
// What the file holds decides, not its name.
TEST_F(RotateCommand, PhonePhotosAreRefusedAndLeftAsTheyWere) {
    const QByteArray heic = heicBytes(gradient({64, 32}));
    // heicBytes gives an empty array when no HEVC encoder is available, and the test cannot build
    // its HEIC input then.
    if (heic.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const struct {
        const char* name;
        QByteArray bytes;
    } phonePhotos[] = {
        {"IMG_0001.heic", heic},
        {"IMG_0002.webp", webpBytes(gradient({64, 32}))},
        {"IMG_0003.jpg", heic},
    };
    const QString jpeg = add(QStringLiteral("jpeg.jpg"), encoded(gradient({64, 32}), false));
    const struct {
        const char* option;
        QSize jpegAfter;
    } runs[] = {{"--right", {32, 64}}, {"--left", {64, 32}}};
    // The phone photos are rewritten in each run, but jpeg.jpg is not. Turning right then left
    // brings it back to 64 × 32.
    for (const auto& r : runs) {
        SCOPED_TRACE(r.option);
        QStringList args{QStringLiteral("rotate"), QString::fromLatin1(r.option)};
        for (const auto& photo : phonePhotos)
            args.append(add(QString::fromLatin1(photo.name), photo.bytes));
        args.append(jpeg);
        const RunResult run = runVizaro(args);
        EXPECT_EQ(run.exitCode, 1);
        QString refusals;
        for (const auto& photo : phonePhotos)
            refusals += QStringLiteral("La photo « %1 » est au format HEIC ou WebP : importez-la "
                                       "d'abord en JPEG (vizaro import) pour la modifier.\n")
                            .arg(path(QString::fromLatin1(photo.name)));
        // stderr must hold the three refusals in argument order and nothing else. That includes no
        // line for jpeg.jpg, which is turned.
        EXPECT_EQ(run.err, refusals);
        for (const auto& photo : phonePhotos)
            EXPECT_TRUE(readAll(path(QString::fromLatin1(photo.name))) == photo.bytes)
                << photo.name << " was changed";
        EXPECT_EQ(decodePhotoFile(jpeg)->size(), r.jpegAfter);
    }
}

// Read-only photos are turned and left writable by their owner, their other permissions kept; a
// photo in a folder that cannot be written is named and left as it was. Permissions do not bind
// root: run as root, the test runs the command as "nobody", on files that are nobody's.
TEST_F(RotateCommand, ReadOnlyPhotosAndLockedFolders) {
    const bool asRoot = ::geteuid() == 0;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (asRoot && setpriv.isEmpty())
        GTEST_SKIP() << "running as root without setpriv";
    // This user and group id are also given to setpriv as --reuid and --regid below.
    constexpr uid_t kNobody = 65534;

    struct Photo {
        const char* name;
        QByteArray bytes;
        mode_t mode;
        mode_t modeAfter; // 0: left as it was
    };
    // modeAfter shows owner write added and every other bit kept: 0444 becomes 0644, 0400 becomes
    // 0600, 0460 becomes 0660, and 0640 stays. The locked folder's photos, even the writable 0644
    // one, are expected to stay as they were.
    const Photo photos[] = {
        {"open/lossless.jpg", encoded(gradient({64, 32}), false), 0444, 0644},
        {"open/owner-only.png", encoded(gradient({6, 4}), true), 0400, 0600},
        {"open/group.jpg", encoded(gradient({40, 20}), false), 0460, 0660},
        {"open/writable.jpg", encoded(gradient({40, 20}), false), 0640, 0640},
        {"locked/photo.jpg", encoded(gradient({40, 20}), false), 0644, 0},
        {"locked/read-only.jpg", encoded(gradient({40, 20}), false), 0444, 0},
    };
    // runtime becomes XDG_RUNTIME_DIR for the run, with mode 0700 set below, so the command gets a
    // private runtime folder inside the test folder.
    for (const char* folder : {"open", "locked", "runtime"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    QStringList args{QStringLiteral("rotate"), QStringLiteral("--left")};
    for (const Photo& photo : photos) {
        args.append(add(QString::fromLatin1(photo.name), photo.bytes));
        ASSERT_EQ(::chmod(QFile::encodeName(args.last()).constData(), photo.mode), 0);
    }
    const auto native = [&](const char* name) {
        return QFile::encodeName(path(QString::fromLatin1(name)));
    };
    ASSERT_EQ(::chmod(native("runtime").constData(), 0700), 0);
    // As root the test folder itself (the empty name), its three folders and every photo are given
    // to nobody. The unprivileged run then owns them, as a normal user would.
    if (asRoot) {
        for (const char* name : {"", "open", "locked", "runtime"})
            ASSERT_EQ(::chown(native(name).constData(), kNobody, kNobody), 0);
        for (const Photo& photo : photos)
            ASSERT_EQ(::chown(native(photo.name).constData(), kNobody, kNobody), 0);
    }
    // locked is made read-only only after the photos are written and chowned, so no file can then
    // be created or removed in it.
    ASSERT_EQ(::chmod(native("locked").constData(), 0555), 0);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    process.setProcessEnvironment(environment);
    // setpriv sets the real and effective user and group ids to nobody and drops supplementary
    // groups before running the command, so permissions bind it.
    if (asRoot)
        process.start(setpriv,
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"),
                                  qEnvironmentVariable("VIZARO_BINARY")} +
                          args);
    else
        process.start(qEnvironmentVariable("VIZARO_BINARY"), args);
    ASSERT_TRUE(process.waitForFinished(60'000));
    // Right after reading stderr, the next line gives write permission back to locked, so
    // QTemporaryDir can delete the tree even when a later assertion fails.
    const QString err = QString::fromUtf8(process.readAllStandardError());
    ::chmod(native("locked").constData(), 0755);

    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    const QStringList lines = err.split(u'\n', Qt::SkipEmptyParts);
    // Two lines, one for each photo in the locked folder.
    ASSERT_EQ(lines.size(), 2) << err.toStdString();
    for (const Photo& photo : photos) {
        SCOPED_TRACE(photo.name);
        const QString file = path(QString::fromLatin1(photo.name));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        if (photo.modeAfter == 0) {
            EXPECT_EQ(readAll(file), photo.bytes);
            // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops
            // the file-type bits. For example, 0100444 & 07777 is 0444.
            EXPECT_EQ(info.st_mode & 07777, photo.mode) << "permissions as they were";
            EXPECT_TRUE(
                err.contains(QStringLiteral("La photo « %1 » n'a pas été pivotée.").arg(file)));
        } else {
            EXPECT_NE(readAll(file), photo.bytes);
            EXPECT_EQ(info.st_mode & 07777, photo.modeAfter);
            EXPECT_TRUE(decodePhotoFile(file).ok());
        }
    }
}

// A batch killed at random instants, a hundred times: every photo is at every instant either the
// original or the turned picture, complete.
TEST_F(RotateCommand, KilledAtAnyInstantLeavesNoHalfWrittenPhoto) {
    struct Photo {
        QString name;
        QByteArray original, turned;
    };
    // Large pictures make one run last long enough for random kills to fall between and during
    // writes. The turned bytes are filled in from the reference run below.
    std::vector<Photo> photos = {
        {QStringLiteral("p1.jpg"), encoded(gradient({1024, 768}), false), {}}, // lossless
        {QStringLiteral("p2.jpg"), encoded(gradient({1000, 750}), false), {}}, // re-encoded
        {QStringLiteral("p3.png"), encoded(gradient({400, 300}), true), {}},
        {QStringLiteral("p4.jpg"), encoded(gradient({768, 1024}), false), {}},
        {QStringLiteral("p5.jpg"), encoded(gradient({750, 1000}), false), {}},
        {QStringLiteral("p6.png"), encoded(gradient({300, 400}), true), {}},
    };
    const QString runtime = path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The runtime folder is private to the owner, as XDG_RUNTIME_DIR expects.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    // The photos are written afresh for each run; whatever a killed run left beside them stays.
    const auto fillFolder = [&](const QString& folder) {
        EXPECT_TRUE(QDir().mkpath(folder));
        QStringList args{QStringLiteral("rotate"), QStringLiteral("--right")};
        for (const Photo& photo : photos) {
            EXPECT_TRUE(writeAll(QDir(folder).filePath(photo.name), photo.original));
            args.append(QDir(folder).filePath(photo.name));
        }
        return args;
    };

    // One whole run gives the turned photos and the length of a run.
    const QString reference = path(QStringLiteral("reference"));
    QProcess whole;
    whole.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    whole.start(qEnvironmentVariable("VIZARO_BINARY"), fillFolder(reference));
    ASSERT_TRUE(whole.waitForFinished(60'000));
    // A run is taken to last at least 20 ms, so the random delay spans at least 20,000 µs even on
    // a very fast machine.
    const qint64 runMs = std::max<qint64>(clock.elapsed(), 20);
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    for (Photo& photo : photos) {
        photo.turned = readAll(QDir(reference).filePath(photo.name));
        ASSERT_TRUE(decodePhotoFile(QDir(reference).filePath(photo.name)).ok());
        // Every turned photo must decode and differ from its original. Otherwise the "original or
        // turned" check below could not tell a half-done photo from a finished one.
        ASSERT_NE(photo.turned, photo.original);
    }

    // A fixed seed gives the same hundred delays on every run of the test.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<qint64> delayUs(0, runMs * 1000);
    int killedHalfWay = 0; // runs killed with some photos turned and some not
    QStringList strangers;
    const QString batch = path(QStringLiteral("batch"));
    for (int run = 0; run < 100; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("VIZARO_BINARY"), fillFolder(batch));
        ASSERT_TRUE(process.waitForStarted());
        // The delay starts once the process has started, so a kill can fall during startup as well
        // as during the batch, up to about one run's length.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        process.kill();
        ASSERT_TRUE(process.waitForFinished(10'000));

        int turned = 0;
        for (const Photo& photo : photos) {
            const QByteArray now = readAll(QDir(batch).filePath(photo.name));
            ASSERT_TRUE(now == photo.original || now == photo.turned)
                << "run " << run << ": " << photo.name.toStdString() << " holds " << now.size()
                << " bytes, neither the original nor the turned photo";
            // The bool adds 1 for each photo already turned.
            turned += now == photo.turned;
        }
        // A run counts only when 1 to 5 of the 6 photos are turned. A kill before the first or
        // after the last does not count.
        killedHalfWay += turned > 0 && turned < int(photos.size());
        // What a kill may leave beside the photos is never taken for a photo.
        for (const QString& name : QDir(batch).entryList(QDir::Files | QDir::Hidden))
            if (std::none_of(photos.begin(), photos.end(),
                             [&](const Photo& p) { return p.name == name; }) &&
                !strangers.contains(name))
                strangers.append(name);
    }
    EXPECT_GT(killedHalfWay, 0) << "no kill fell within the batch";
    // A leftover must not end in .jpg or .png, so that nothing a later rotate or import of the
    // folder might pick up as a photo is left behind.
    for (const QString& name : strangers)
        EXPECT_FALSE(name.endsWith(QStringLiteral(".jpg")) || name.endsWith(QStringLiteral(".png")))
            << name.toStdString();
    std::cout << "runs of " << runMs << " ms; killed half-way " << killedHalfWay
              << " times; leftovers beside the photos " << strangers.size() << "\n";

    // The next run removes what the killed ones left, beside the photos and in the private
    // folder (where earlier versions made a working folder per rotation).
    ASSERT_TRUE(QDir().mkpath(runtime + QStringLiteral("/vizaro/rotation-Ab12Cd")));
    QFile::setPermissions(runtime + QStringLiteral("/vizaro"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess next;
    next.setProcessEnvironment(environment);
    next.start(qEnvironmentVariable("VIZARO_BINARY"), fillFolder(batch));
    ASSERT_TRUE(next.waitForFinished(60'000));
    ASSERT_EQ(next.exitCode(), 0) << next.readAllStandardError().toStdString();
    QStringList names;
    for (const Photo& photo : photos)
        names.append(photo.name);
    // Sorted to match entryList's QDir::Name order.
    names.sort();
    EXPECT_EQ(
        QDir(batch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
        names);
    EXPECT_EQ(QDir(runtime + QStringLiteral("/vizaro"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}
