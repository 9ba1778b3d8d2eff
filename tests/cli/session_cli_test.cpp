// `vizaro session` from outside, as a photographer runs it: codes on stdin, photos arriving in
// the watched folder as cameras and copies write them (half written, under a temporary name,
// a HEIC, a raw file beside its JPEG), a photographed card, retakes, a real kill and a resume.
#include "board/cardsheet.h"
#include "support/files.h"
#include "support/jpegbytes.h"
#include "support/phonephotos.h"
#include "support/portraits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace vizaro::testing {
namespace {

// A plain 600 × 800 image of one colour. The tests later tell which shot was filed where by
// reading a pixel's colour.
QImage portrait(QColor colour) {
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A photo of a card: its QR code large on a white page, a little turned, as a hand holds it.
QByteArray cardPhoto(const QString& code) {
    // A QR code that cannot be made is reported as a test failure here.
    const Result<QrCode> qr = makeQrCode(code);
    EXPECT_TRUE(qr);
    QImage image(1200, 900, QImage::Format_RGB32);
    image.fill(QColor(180, 170, 150));
    QPainter painter(&image);
    // Coordinates are centred on the image's middle and turned 8 degrees, so everything below is
    // drawn around the origin.
    painter.translate(600, 450);
    painter.rotate(8);
    const int module = 16;
    // The white square leaves four modules of margin on each side: for a 21-module code, side is
    // (21 + 8) × 16 = 464 pixels.
    const int side = (qr->size + 8) * module;
    painter.fillRect(-side / 2, -side / 2, side, side, Qt::white);
    for (int y = 0; y < qr->size; ++y)
        for (int x = 0; x < qr->size; ++x)
            if (qr->isDark(x, y))
                painter.fillRect(-side / 2 + (x + 4) * module, -side / 2 + (y + 4) * module, module,
                                 module, Qt::black);
    painter.end();
    // The result is JPEG bytes, written into the watched folder as a camera would write them.
    return jpegBytes(image);
}

// One run of the command, its output read line by line.
class Session {
public:
    // The display variables are removed as for the other commands. Standard input stays open so
    // that say() can send codes.
    Session(const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        m_process.setProcessEnvironment(environment);
        m_process.start(qEnvironmentVariable("VIZARO_BINARY"),
                        QStringList{QStringLiteral("session")} + args);
    }

    // The next output line that starts with `prefix`, waiting up to 20 s; the empty text when
    // none comes. Lines passed over are kept in `lines`.
    QString waitFor(const QString& prefix) {
        // The 20 s limit covers the whole wait, however many lines are passed over on the way.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            while (m_process.canReadLine()) {
                // canReadLine is true only for a complete line, and chopped(1) drops that line's
                // newline.
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                // Every line read, including the matching one, stays in `lines` for later checks.
                lines.append(line);
                if (line.startsWith(prefix))
                    return line;
            }
            // The program has ended and no full line is left, so nothing more can come.
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                return {};
            m_process.waitForReadyRead(100);
        }
        return {};
    }

    // No new line within `ms` milliseconds.
    bool quietFor(int ms) {
        // A partial line that arrives does not count; only a complete line breaks the quiet.
        m_process.waitForReadyRead(ms);
        return !m_process.canReadLine();
    }

    void say(const char* line) {
        // Each code or word goes out as one line, as a scanner ends a code with Enter.
        m_process.write(QByteArray(line) + '\n');
        m_process.waitForBytesWritten();
    }

    int end() {
        // Closing standard input marks the end of input for the program. Its remaining lines and
        // all of its errors are then collected; a crash or a kill returns -1.
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
        while (m_process.canReadLine())
            lines.append(QString::fromUtf8(m_process.readLine()).chopped(1));
        errors = QString::fromUtf8(m_process.readAllStandardError());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    void kill() {
        // An outright kill gives the program no chance to tidy up, which the resume test needs.
        m_process.kill();
        m_process.waitForFinished();
    }

    QStringList lines;
    QString errors;

private:
    QProcess m_process;
};

// The fixture holds a watched camera folder, a destination that is not created here, and a
// three-pupil roster whose codes E-1 to E-3 sit in the third column.
class SessionCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        watch = dir.filePath(QStringLiteral("camera"));
        to = dir.filePath(QStringLiteral("classe"));
        ASSERT_TRUE(QDir().mkpath(watch));
        roster = dir.filePath(QStringLiteral("classe.csv"));
        ASSERT_TRUE(writeAll(roster, "MARTIN;Léa;E-1\nDUPONT;Jean;E-2\nBLANC;Zoé;E-3\n"));
    }

    QStringList args() const {
        // --no-sort keeps the roster's order, so every session starts on MARTIN; --code-column 3
        // says where the codes are.
        return {QStringLiteral("--roster"),
                roster,
                QStringLiteral("--no-sort"),
                QStringLiteral("--watch"),
                watch,
                QStringLiteral("--to"),
                to,
                QStringLiteral("--code-column"),
                QStringLiteral("3")};
    }

    QString inWatch(const QString& name) const { return QDir(watch).filePath(name); }
    QString inTo(const QString& name) const { return QDir(to).filePath(name); }

    QTemporaryDir dir;
    QString watch;
    QString to;
    QString roster;
};

TEST_F(SessionCommand, FilesEachWholeShotUnderThePupilInFrontOfTheCamera) {
    // A photo already in the watched folder before the session starts must be neither filed nor
    // changed.
    const QByteArray before = jpegBytes(portrait(Qt::gray));
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("before.jpg")), before));
    Session session(args());
    EXPECT_EQ(session.waitFor(QStringLiteral("PERSONNE")), QStringLiteral("PERSONNE\tMARTIN\tLéa"));

    // Half written, then the rest a moment later (a camera writing 12 MP).
    const QByteArray first = jpegBytes(portrait(Qt::red));
    // The first half alone must not be filed: 600 ms pass with no line.
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("IMG_0001.JPG")), first.left(first.size() / 2)));
    EXPECT_TRUE(session.quietFor(600));
    QFile growing(inWatch(QStringLiteral("IMG_0001.JPG")));
    ASSERT_TRUE(growing.open(QIODevice::Append));
    growing.write(first.mid(first.size() / 2));
    growing.close();
    // The PHOTO line gives the source and then the destination, named after the current pupil.
    EXPECT_EQ(
        session.waitFor(QStringLiteral("PHOTO")),
        QStringLiteral("PHOTO\t%1\t%2")
            .arg(inWatch(QStringLiteral("IMG_0001.JPG")), inTo(QStringLiteral("MARTIN Léa.jpg"))));

    // A scanner types the next pupil's code; a copy arrives under a temporary name.
    session.say("E-2");
    EXPECT_EQ(session.waitFor(QStringLiteral("PERSONNE")),
              QStringLiteral("PERSONNE\tDUPONT\tJean"));
    // A hidden .part name is ignored until the copy is renamed to its final name.
    ASSERT_TRUE(
        writeAll(inWatch(QStringLiteral(".IMG_0002.JPG.part")), jpegBytes(portrait(Qt::green))));
    EXPECT_TRUE(session.quietFor(400));
    ASSERT_TRUE(QFile::rename(inWatch(QStringLiteral(".IMG_0002.JPG.part")),
                              inWatch(QStringLiteral("IMG_0002.JPG"))));
    EXPECT_TRUE(
        session.waitFor(QStringLiteral("PHOTO")).endsWith(QStringLiteral("DUPONT Jean.jpg")));
    // A retake, from a phone: it becomes the photo; the earlier one is kept aside. Its raw file
    // follows it.
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("IMG_0003.HEIC")), heicBytes(portrait(Qt::blue))));
    // The HEIC retake is filed under the same .jpg name, and the green shot moves to Autres
    // prises/DUPONT Jean (1).jpg.
    EXPECT_TRUE(
        session.waitFor(QStringLiteral("PHOTO")).endsWith(QStringLiteral("DUPONT Jean.jpg")));
    // The raw file sharing the retake's base name is filed beside it as DUPONT Jean.CR2. The text
    // file is named in the errors.
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("IMG_0003.CR2")), "raw sensor data"));
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("notes.txt")), "not a photo"));

    // absent moves on without a photo, precedent goes back, an unknown code changes nothing, and
    // suivant moves on again.
    session.say("absent");
    EXPECT_EQ(session.waitFor(QStringLiteral("PERSONNE")), QStringLiteral("PERSONNE\tBLANC\tZoé"));
    session.say("precedent");
    EXPECT_EQ(session.waitFor(QStringLiteral("PERSONNE")),
              QStringLiteral("PERSONNE\tDUPONT\tJean"));
    session.say("E-9"); // a code of no one: said, nothing changes
    session.say("suivant");
    EXPECT_EQ(session.waitFor(QStringLiteral("PERSONNE")), QStringLiteral("PERSONNE\tBLANC\tZoé"));
    session.say("fin");
    // BLANC ends without a photo and is listed as such; DUPONT, who was retaken, is not.
    EXPECT_EQ(session.end(), 0) << session.errors.toStdString();
    EXPECT_TRUE(session.lines.contains(QStringLiteral("SANS PHOTO\tBLANC\tZoé")))
        << session.lines.join(u'\n').toStdString();
    EXPECT_FALSE(session.lines.contains(QStringLiteral("SANS PHOTO\tDUPONT\tJean")));
    EXPECT_TRUE(session.errors.contains(QStringLiteral("notes.txt")))
        << session.errors.toStdString();
    EXPECT_TRUE(session.errors.contains(QStringLiteral("« E-9 »"))) << session.errors.toStdString();

    // Each shot once, the retake on top, nothing lost, the originals as they were.
    EXPECT_EQ(QColor(QImage(inTo(QStringLiteral("MARTIN Léa.jpg"))).pixel(10, 10)).red() > 200,
              true);
    // Pixel colours show which shot is where: the blue retake is in place and the green earlier
    // shot is set aside.
    EXPECT_GT(QColor(QImage(inTo(QStringLiteral("DUPONT Jean.jpg"))).pixel(10, 10)).blue(), 200);
    EXPECT_GT(
        QColor(QImage(inTo(QStringLiteral("Autres prises/DUPONT Jean (1).jpg"))).pixel(10, 10))
            .green(),
        100);
    EXPECT_EQ(readAll(inTo(QStringLiteral("DUPONT Jean.CR2"))), "raw sensor data");
    // The destination holds only the two pupils' photos at its top, so before.jpg was not filed.
    EXPECT_EQ(QDir(to).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(inTo(QStringLiteral("before.jpg"))));
    // The watched files are read back byte for byte: filing copies them and leaves them as
    // written.
    EXPECT_EQ(readAll(inWatch(QStringLiteral("IMG_0001.JPG"))), first);
    EXPECT_EQ(readAll(inWatch(QStringLiteral("before.jpg"))), before);
}

TEST_F(SessionCommand, APhotographedCardChoosesItsPupil) {
    Session session(args());
    ASSERT_FALSE(session.waitFor(QStringLiteral("PERSONNE")).isEmpty());
    // A photo whose QR code holds E-3 is reported as a card, with its source and pupil, and makes
    // BLANC the current pupil.
    ASSERT_TRUE(
        writeAll(inWatch(QStringLiteral("IMG_0100.JPG")), cardPhoto(QStringLiteral("E-3"))));
    EXPECT_EQ(session.waitFor(QStringLiteral("CARTE")),
              QStringLiteral("CARTE\t%1\tBLANC\tZoé").arg(inWatch(QStringLiteral("IMG_0100.JPG"))));
    EXPECT_EQ(session.waitFor(QStringLiteral("PERSONNE")), QStringLiteral("PERSONNE\tBLANC\tZoé"));
    // The next ordinary shot is filed under the pupil the card chose.
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("IMG_0101.JPG")), jpegBytes(portrait(Qt::red))));
    EXPECT_TRUE(session.waitFor(QStringLiteral("PHOTO")).endsWith(QStringLiteral("BLANC Zoé.jpg")));
    // A card of no one in the roster changes nothing.
    ASSERT_TRUE(
        writeAll(inWatch(QStringLiteral("IMG_0102.JPG")), cardPhoto(QStringLiteral("X-9"))));
    // A card with an unknown code gives no output line for 1.5 s, and its code appears in the
    // errors.
    EXPECT_TRUE(session.quietFor(1500));
    session.say("fin");
    EXPECT_EQ(session.end(), 0);
    EXPECT_TRUE(session.errors.contains(QStringLiteral("X-9"))) << session.errors.toStdString();
    // The card photo is kept under Cartes and not filed as a portrait, so only one .jpg stands at
    // the top.
    EXPECT_TRUE(QFileInfo::exists(inTo(QStringLiteral("Cartes/IMG_0100.JPG"))));
    EXPECT_FALSE(QFileInfo::exists(inTo(QStringLiteral("BLANC Zoé (1).jpg"))));
    EXPECT_EQ(QDir(to).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 1);
}

TEST_F(SessionCommand, AKilledSessionGoesOnWhereItWasAndFilesNothingTwice) {
    {
        // The first run moves to DUPONT, files a red shot and is then killed outright; the block's
        // end destroys its Session.
        Session session(args());
        ASSERT_FALSE(session.waitFor(QStringLiteral("PERSONNE")).isEmpty());
        session.say("suivant");
        ASSERT_EQ(session.waitFor(QStringLiteral("PERSONNE")),
                  QStringLiteral("PERSONNE\tDUPONT\tJean"));
        ASSERT_TRUE(
            writeAll(inWatch(QStringLiteral("IMG_0001.JPG")), jpegBytes(portrait(Qt::red))));
        ASSERT_FALSE(session.waitFor(QStringLiteral("PHOTO")).isEmpty());
        session.kill();
    }
    // Arrived while the session was stopped: taken when it starts again.
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("IMG_0002.JPG")), jpegBytes(portrait(Qt::blue))));
    // The new run starts on DUPONT, not on the roster's first pupil, and takes the blue shot that
    // arrived in between.
    Session again(args());
    EXPECT_EQ(again.waitFor(QStringLiteral("PERSONNE")), QStringLiteral("PERSONNE\tDUPONT\tJean"));
    EXPECT_TRUE(
        again.waitFor(QStringLiteral("PHOTO"))
            .startsWith(QStringLiteral("PHOTO\t%1").arg(inWatch(QStringLiteral("IMG_0002.JPG")))));
    again.say("fin");
    EXPECT_EQ(again.end(), 0);
    // The first shot was not filed again: one retake kept aside, no third copy.
    EXPECT_EQ(QDir(inTo(QStringLiteral("Autres prises"))).entryList(QDir::Files),
              QStringList{QStringLiteral("DUPONT Jean (1).jpg")});
    // The blue shot, taken on restart, is DUPONT's photo.
    EXPECT_GT(QColor(QImage(inTo(QStringLiteral("DUPONT Jean.jpg"))).pixel(10, 10)).blue(), 200);
    // MARTIN, passed over in the first run, is reported without a photo at the end of the second.
    EXPECT_TRUE(again.lines.contains(QStringLiteral("SANS PHOTO\tMARTIN\tLéa")));
}

TEST_F(SessionCommand, FramesEachShotOnTheFaceWhenAsked) {
    // The test is skipped when the test portrait file is absent.
    if (!QFile::exists(kTestPortrait))
        GTEST_SKIP() << kNoTestPortrait;
    const QImage face(kTestPortrait);
    Session session(args() + QStringList{QStringLiteral("--frame")});
    ASSERT_FALSE(session.waitFor(QStringLiteral("PERSONNE")).isEmpty());
    // A small face low on a large photo, as a photographer standing back takes it.
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("IMG_0001.JPG")),
                         jpegBytes(pastedPortrait(face, {1200, 1600}, 0.6, {40, 500}))));
    ASSERT_FALSE(session.waitFor(QStringLiteral("PHOTO")).isEmpty());
    session.say("fin");
    EXPECT_EQ(session.end(), 0) << session.errors.toStdString();
    const QImage framed(inTo(QStringLiteral("MARTIN Léa.jpg")));
    ASSERT_FALSE(framed.isNull());
    // The cells' proportions (0,75, with a first name under the photo), and not the whole photo.
    EXPECT_NEAR(double(framed.width()) / framed.height(), 0.9375, 0.02);
    EXPECT_LT(framed.height(), 1600);
}

TEST_F(SessionCommand, WithAdvanceEachShotBringsTheNextPupil) {
    // With --advance, once a shot is filed the next pupil comes without any code being typed.
    Session session(args() + QStringList{QStringLiteral("--advance")});
    ASSERT_EQ(session.waitFor(QStringLiteral("PERSONNE")), QStringLiteral("PERSONNE\tMARTIN\tLéa"));
    ASSERT_TRUE(writeAll(inWatch(QStringLiteral("IMG_0001.JPG")), jpegBytes(portrait(Qt::red))));
    EXPECT_TRUE(
        session.waitFor(QStringLiteral("PHOTO")).endsWith(QStringLiteral("MARTIN Léa.jpg")));
    EXPECT_EQ(session.waitFor(QStringLiteral("PERSONNE")),
              QStringLiteral("PERSONNE\tDUPONT\tJean"));
    session.say("fin");
    EXPECT_EQ(session.end(), 0);
}

TEST_F(SessionCommand, RefusesWhatItCannotDo) {
    // Each case pairs arguments the command refuses with a text its error must contain: --watch
    // missing, a watched folder that does not exist, --roster missing, and --ratio without
    // --frame.
    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{QStringLiteral("--roster"), roster, QStringLiteral("--to"), to}, "--watch"},
        {{QStringLiteral("--roster"), roster, QStringLiteral("--watch"),
          dir.filePath(QStringLiteral("none")), QStringLiteral("--to"), to},
         "none"},
        {{QStringLiteral("--watch"), watch, QStringLiteral("--to"), to}, "--roster"},
        {args() + QStringList{QStringLiteral("--ratio"), QStringLiteral("1")}, "--frame"},
    };
    for (const auto& c : cases) {
        // end() closes input at once; a refused run must still exit by itself with code 2.
        Session session(c.args);
        EXPECT_EQ(session.end(), 2);
        EXPECT_TRUE(session.errors.contains(QString::fromUtf8(c.said)))
            << session.errors.toStdString();
    }
}

} // namespace
} // namespace vizaro::testing
