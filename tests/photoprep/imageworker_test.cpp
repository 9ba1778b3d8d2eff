// The rotation worker against a fake window: what the window shows and when, on which thread,
// stopping at any file, stopping while the worker waits on the window, the window going away and
// the program quitting in the middle of a rotation.
#include "board/imagecodecs.h"
#include "photoedit/photorotation.h"
#include "photoprep/imageworker.h"
#include "support/files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace vizaro;

namespace {

// Ends the test program with a message when a step hangs: a deadlock must fail, not block ctest.
class Watchdog {
public:
    explicit Watchdog(const char* what, int seconds = 60) {
        thread_ = std::thread([this, what, seconds] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(seconds),
                                [this] { return cancelled_; })) {
                std::fprintf(stderr, "HUNG: %s\n", what);
                std::_Exit(3);
            }
        });
    }
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool cancelled_ = false;
    std::thread thread_;
};

// The window as the worker sees it: records what it is told, and on which thread.
class FakeWindow : public QObject, public RotationView {
public:
    QStringList events;
    bool allOnWindowThread = true;
    bool idle = true;
    std::function<void(int position)> onProgress; // what the user does when the bar moves

    void SetIdle(bool value) override {
        note(value ? QStringLiteral("idle") : QStringLiteral("busy"));
        idle = value;
    }
    void showProgress(int position, int maximum, bool visible) override {
        note(QStringLiteral("progress %1/%2%3")
                 .arg(position)
                 .arg(maximum)
                 .arg(visible ? "" : " hidden"));
        if (onProgress)
            onProgress(position);
    }
    void showStopButton(bool visible, bool enabled) override {
        note(QStringLiteral("stop%1%2").arg(visible ? "" : " hidden", enabled ? " enabled" : ""));
    }
    void refreshThumbnails(int count) override { note(QStringLiteral("thumbnails %1").arg(count)); }

private:
    void note(const QString& event) {
        allOnWindowThread = allOnWindowThread && QThread::currentThread() == thread();
        events.append(event);
    }
};

QByteArray jpegOf(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 5 % 256, y * 9 % 256, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(encodeJpeg(image, buffer, 90).ok());
    return bytes;
}

using vizaro::testing::readAll;
using vizaro::testing::writeAll;

// Runs the window thread's events until `done` holds.
void processUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(60'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(done()) << "not reached within a minute";
}

class ImageWorker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    void TearDown() override {
        if (savedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    // `count` photos, and their bytes before and after a clockwise turn.
    void makePhotos(int count, QSize size = {40, 24}) {
        const QByteArray original = jpegOf(size);
        const QString reference = dir.filePath(QStringLiteral("reference.jpg"));
        writeAll(reference, original);
        ASSERT_TRUE(rotatePhotoFile(reference, TurnDirection::Clockwise).ok());
        originalBytes = original;
        turnedBytes = readAll(reference);
        files.clear();
        for (int i = 1; i <= count; ++i) {
            files.append(dir.filePath(QStringLiteral("photo %1.jpg").arg(i)));
            writeAll(files.last(), original);
        }
    }

    // For each photo: 'T' turned, 'o' original, '?' anything else.
    QString states() const {
        QString result;
        for (const QString& file : files) {
            const QByteArray now = readAll(file);
            result += now == turnedBytes ? u'T' : now == originalBytes ? u'o' : u'?';
        }
        return result;
    }

    QTemporaryDir dir;
    QByteArray savedRuntime;
    QStringList files;
    QByteArray originalBytes, turnedBytes;
    ImageWorkerRef worker;
};

} // namespace

TEST_F(ImageWorker, OneFileShowsNoProgressAndRefreshesItsThumbnail) {
    makePhotos(1);
    FakeWindow window;
    startRotation(worker, files, +1, &window, &window);
    processUntil([&] { return window.idle; });
    EXPECT_EQ(window.events,
              QStringList({"busy", "progress 0/1 hidden", "stop hidden", "progress 1/1 hidden",
                           "stop hidden", "thumbnails 1", "idle"}));
    EXPECT_TRUE(window.allOnWindowThread);
    EXPECT_EQ(states(), QStringLiteral("T"));
    processUntil([&] { return worker->Terminated(); });
    StopWorker(worker);
    EXPECT_EQ(worker, nullptr);
}

// The stop button is enabled while a file after the current one remains: before the first file
// of two, and no longer once the last has started.
TEST_F(ImageWorker, StopButtonFollowsTheFilesLeft) {
    struct Case {
        int files;
        QStringList events;
    };
    const Case cases[] = {
        {2,
         {"busy", "progress 0/2", "stop enabled", "progress 1/2", "stop enabled", "progress 2/2",
          "stop", "thumbnails 2", "idle"}},
        {3,
         {"busy", "progress 0/3", "stop enabled", "progress 1/3", "stop enabled", "progress 2/3",
          "stop enabled", "progress 3/3", "stop", "thumbnails 3", "idle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        makePhotos(c.files);
        FakeWindow window;
        startRotation(worker, files, +1, &window, &window);
        processUntil([&] { return window.idle; });
        EXPECT_EQ(window.events, c.events);
        EXPECT_TRUE(window.allOnWindowThread);
        EXPECT_EQ(states(), QString(c.files, u'T'));
        StopWorker(worker);
    }
}

// Stop pressed during file k of n: file k is completed, the files after it are untouched, and the
// thumbnails of the first k are refreshed.
TEST_F(ImageWorker, StopDuringFileKLeavesTheRestUntouched) {
    constexpr int n = 4;
    const char* expected[] = {"", "Tooo", "TToo", "TTTo", "TTTT"};
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        makePhotos(n);
        FakeWindow window;
        window.onProgress = [&](int position) {
            if (position == k)
                worker->Terminate(); // the stop button ("Annuler")
        };
        startRotation(worker, files, +1, &window, &window);
        processUntil([&] { return window.idle; });
        EXPECT_EQ(window.events.mid(window.events.size() - 2),
                  QStringList({QStringLiteral("thumbnails %1").arg(k), "idle"}));
        EXPECT_TRUE(worker->Terminated());
        StopWorker(worker);
        EXPECT_EQ(states(), QString::fromLatin1(expected[k]));
    }
}

TEST_F(ImageWorker, TurnsCounterClockwiseForAnyOtherDirection) {
    for (const int direction : {-1, 0, -7}) {
        SCOPED_TRACE(direction);
        makePhotos(1, {32, 16});
        QImage marked(32, 16, QImage::Format_RGB32);
        marked.fill(Qt::white);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                marked.setPixel(x, y, qRgb(255, 0, 0)); // the top-left block
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(encodeJpeg(marked, buffer, 95).ok());
        writeAll(files[0], bytes);
        FakeWindow window;
        startRotation(worker, files, direction, &window, &window);
        processUntil([&] { return window.idle; });
        StopWorker(worker);
        const Result<QImage> turned = decodePhotoFile(files[0]);
        ASSERT_TRUE(turned.ok());
        ASSERT_EQ(turned->size(), QSize(16, 32));
        EXPECT_GT(qRed(turned->pixel(3, 28)), 200) << "top-left goes to bottom-left";
        EXPECT_LT(qGreen(turned->pixel(3, 28)), 60);
    }
}

// The window's thread asks the worker to stop while the worker waits on the window (its progress
// call not yet run, the event loop not turning): the wait runs the call, the file started is
// finished, the rest untouched, and nothing locks.
TEST_F(ImageWorker, StoppingWhileTheWorkerWaitsOnTheWindowNeverLocks) {
    makePhotos(3);
    FakeWindow window;
    startRotation(worker, files, +1, &window, &window);
    // Until the worker waits on StepProgress, without turning the event loop that would run it.
    const QDeadlineTimer deadline(10'000);
    while (!worker->waitingOnWindow() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(worker->waitingOnWindow());
    {
        const Watchdog watchdog("StopWorker while the worker waits on the window");
        StopWorker(worker);
    }
    EXPECT_EQ(worker, nullptr);
    EXPECT_EQ(window.events, QStringList({"busy", "progress 0/3", "stop enabled", "progress 1/3",
                                          "stop enabled", "thumbnails 1", "idle"}));
    EXPECT_TRUE(window.allOnWindowThread);
    EXPECT_EQ(states(), QStringLiteral("Too"));
    // The events the worker posted find nobody to run them any more.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.events.size(), 7);
}

// The window goes away during a rotation: the worker shows nothing more, goes on with its files,
// and the program's last StopWorker neither hangs nor cuts a photo short.
TEST_F(ImageWorker, WindowGoneDuringARotation) {
    makePhotos(4);
    auto window = std::make_unique<FakeWindow>();
    QStringList* events = &window->events;
    QStringList seen;
    window->onProgress = [&](int position) {
        if (position == 2)
            QTimer::singleShot(0, [&] {
                seen = *events;
                window.reset();
            });
    };
    startRotation(worker, files, +1, window.get(), window.get());
    processUntil([&] { return window == nullptr; });
    {
        const Watchdog watchdog("StopWorker after the window was destroyed");
        StopWorker(worker);
    }
    EXPECT_EQ(seen.last(), QStringLiteral("stop enabled"));
    const QString now = states();
    EXPECT_FALSE(now.contains(u'?')) << now.toStdString();
    EXPECT_TRUE(now.startsWith(QStringLiteral("TT"))) << now.toStdString();
}

// Quitting the program during a rotation: the event loop ends, the shutdown's StopWorker waits
// for the file in hand, and every photo is whole, the original or the turned one.
TEST_F(ImageWorker, QuittingDuringARotation) {
    for (const int quitAt : {1, 2, 3}) {
        SCOPED_TRACE(quitAt);
        makePhotos(5, {400, 300});
        FakeWindow window;
        QEventLoop program;
        window.onProgress = [&](int position) {
            if (position == quitAt)
                program.quit();
        };
        startRotation(worker, files, +1, &window, &window);
        program.exec();
        {
            const Watchdog watchdog("StopWorker at shutdown");
            StopWorker(worker);
        }
        const QString now = states();
        EXPECT_FALSE(now.contains(u'?')) << now.toStdString();
        EXPECT_TRUE(now.startsWith(QString(quitAt, u'T'))) << now.toStdString();
        EXPECT_TRUE(now.endsWith(QString(5 - quitAt - 1, u'o'))) << now.toStdString();
        EXPECT_EQ(window.events.last(), QStringLiteral("idle"));
    }
}
