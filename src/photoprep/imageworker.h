#pragma once
// The image manager's worker: background work that turns the selected photos a quarter turn,
// frames them on their faces ("Cadrer") or imports photos ("Importer…"), one file after the
// other, while its window shows the progress and offers a stop button. It runs on the program's
// background-job helper (ui/backgroundjob.h), like every long piece of work started from a
// window, and takes the photos through a one-worker batch runner (roster/batchrunner.h), as
// every batch of photos is run.
//
// Thread contract. The work runs Execute only and touches no widget: everything it shows goes
// through Synchronize, which hands a call to the window's thread and waits until that thread has
// run it (JobControl::onWindowThread). The window's thread runs such calls from its event loop
// and also while it waits for the worker to end (StopWorker, the destructor), so that stopping
// the worker never locks against a call the worker is waiting on. A call made when the window no
// longer exists does nothing. Terminate is a flag the worker reads between files: a file once
// started is always finished, and every photo is replaced atomically, so stopping or quitting never
// leaves a half-written photo.
#include "ui/backgroundjob.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

namespace vizaro {

struct RotationReport;

// What the worker changes on its window. Every call comes on the window's thread.
class RotationView {
public:
    virtual ~RotationView() = default;
    // The window's busy state (false: controls disabled, the crop viewer emptied with its
    // caption "Rotation en cours...") or idle state (true: the preview shows the current
    // selection again).
    virtual void SetIdle(bool idle) = 0;
    // Progress bar `Progression`.
    virtual void showProgress(int position, int maximum, bool visible) = 0;
    // Stop button `Progression_Stop`; its hint is shown exactly when it is enabled.
    virtual void showStopButton(bool visible, bool enabled) = 0;
    // Extract again the thumbnails of the first `count` selected items, in list order (fewer
    // when the selection runs out): the files the worker started.
    virtual void refreshThumbnails(int count) = 0;
    // What the work did, told once it has ended and the window is idle again (framing says
    // which photos were framed, tight or without a face; a rotation says nothing unless it was
    // stopped or a photo could not be turned). `failures`: some photos could not be done.
    virtual void showWorkSummary(const QString& text, bool failures) {
        (void)text;
        (void)failures;
    }
};

// One photo's work, on the worker's thread: it replaces the photo whole or leaves it as it was.
using PhotoStep = std::function<void(const QString& file)>;

// What the work says at its end: nothing when the text is empty.
struct WorkSummary {
    QString text;
    bool failures = false; // some photos could not be done
};
using SummaryMaker = std::function<WorkSummary()>;

class PhotoBatchWorker {
public:
    // On the window's thread. Copies `files`; `direction` +1 turns clockwise, any other value
    // counter-clockwise. `view` is the window seen through `window` (a QObject living on the
    // window's thread): when `window` is destroyed, the worker stops showing anything. The
    // work is not started; while the window exists, it is put into its busy state and its
    // progress display prepared (bar shown for more than one file, stop button enabled while at
    // least two files remain).
    PhotoBatchWorker(const QStringList& files, int direction, RotationView* view, QObject* window);
    // The same worker running `step` on each file in turn (FDirection 0), then handing what
    // `summary` says, on the window's thread, to the view's showWorkSummary.
    PhotoBatchWorker(const QStringList& files, PhotoStep step, SummaryMaker summary,
                     RotationView* view, QObject* window);
    // Waits until the body has returned, running its window calls meanwhile.
    ~PhotoBatchWorker();
    PhotoBatchWorker(const PhotoBatchWorker&) = delete;
    PhotoBatchWorker& operator=(const PhotoBatchWorker&) = delete;

    // Starts the body; false when it could not be started.
    bool start();
    // Asks the worker to stop before its next file; the worker also sets it itself at its end.
    void Terminate() { m_terminated.store(true); }
    bool Terminated() const { return m_terminated.load(); }

    // On the window's thread: waits at most `ms` milliseconds for the body to return, running
    // the window calls it makes meanwhile. True when it has returned.
    bool waitServicing(int ms) { return m_job.waitServicing(ms); }
    // True while the body waits for the window's thread to run one of its calls.
    bool waitingOnWindow() const { return m_job.hasWindowCallWaiting(); }

    const QStringList FFileList;
    const qint8 FDirection;

private:
    PhotoBatchWorker(const QStringList& files, int direction,
                     const std::shared_ptr<RotationReport>& report, RotationView* view,
                     QObject* window);
    PhotoBatchWorker(const QStringList& files, qint8 direction, PhotoStep step,
                     SummaryMaker summary, RotationView* view, QObject* window);
    void Execute(const JobControl& control);
    void StepProgress();
    void FinishWork();

    PhotoStep m_step;
    SummaryMaker m_summary;
    RotationView* m_view;
    QPointer<QObject> m_window; // looked at on the window's thread only
    std::atomic<bool> m_terminated{false};
    // The progress display; read and written on the window's thread only.
    int m_position = 0;
    int m_maximum = 0;
    BackgroundJob m_job; // last: waited for before what the body uses goes
};

// The window's one worker reference (empty when there is none).
using ImageWorkerRef = std::unique_ptr<PhotoBatchWorker>;

// On the window's thread: when there is a worker, asks it to stop, waits at most 1000 ms, then
// destroys it (which waits until its body has returned) and empties the reference.
void StopWorker(ImageWorkerRef& worker);

// The rotate command's start: stops any previous worker, then creates and starts one on `files`
// (full paths, in list order) in `direction`. When that fails, stops it again and returns the
// window to idle; nothing is reported.
void startRotation(ImageWorkerRef& worker, const QStringList& files, int direction,
                   RotationView* view, QObject* window);

// The import's start, the same way: imports `files` into `folder` (photoimport.h), named after
// `names` in the order they were taken when names are given, planned on the
// worker's thread at its first photo (the photos are read to find when they were taken), and at
// the end hands the French summary to the view.
void startImport(ImageWorkerRef& worker, const QStringList& files, const QString& folder,
                 const QStringList& names, RotationView* view, QObject* window);

// The frame command's start, the same way: frames each photo on its face for crop ratio
// `cropRatio` (width ÷ height), with one face finder for the whole run, and at the end hands the
// French summary of what was done to the view.
void startFraming(ImageWorkerRef& worker, const QStringList& files, double cropRatio,
                  RotationView* view, QObject* window);

} // namespace vizaro
