/*
 * Runs batches of photo work (quarter turns, face framing, import) off the window thread, one file
 * at a time, and reports to a RotationView on the window thread. The PhotoBatchWorker constructors
 * all lead to one that takes a per-file step and a summary maker; that constructor marks the view
 * busy and shows the first progress. Execute runs the steps in order, calls StepProgress on the
 * window thread before each file and FinishWork after the last, which refreshes thumbnails,
 * returns the view to idle and posts the summary. startRotation, startImport and startFraming each
 * stop the previous worker before building and starting a new one.
 */
#include "photoprep/imageworker.h"

#include "photoedit/photoimport.h"
#include "photoedit/photorotation.h"
#include "photoedit/portraitframing.h"
#include "roster/batchrunner.h"

#include <QCoreApplication>
#include <QHash>
#include <new>

namespace vizaro {

namespace {

// Gives the free functions below tr() with the context "ImageWorker".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ImageWorker)
};

// A photo that cannot be turned is left as it was and skipped; the summary says which and why,
// and how far a stopped rotation got.
std::shared_ptr<RotationReport> rotationReport(qsizetype total) {
    // Shared by the step and the summary closures, so the summary reads what the steps added.
    auto report = std::make_shared<RotationReport>();
    report->total = int(total);
    return report;
}

// Any positive direction turns clockwise; zero or a negative one turns counter-clockwise.
PhotoStep rotationStep(const std::shared_ptr<RotationReport>& report, int direction) {
    const TurnDirection turn =
        direction > 0 ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
    return [report, turn](const QString& file) { report->add(rotatePhotoFile(file, turn)); };
}

SummaryMaker rotationSummary(const std::shared_ptr<RotationReport>& report) {
    return [report] { return WorkSummary{report->summary(), !report->failed.isEmpty()}; };
}

} // namespace

PhotoBatchWorker::PhotoBatchWorker(const QStringList& files, int direction, RotationView* view,
                                   QObject* window)
    : PhotoBatchWorker(files, direction, rotationReport(files.size()), view, window) {}

// Only the sign of `direction` is kept in FDirection, so 3 becomes 1 and -2 becomes -1.
PhotoBatchWorker::PhotoBatchWorker(const QStringList& files, int direction,
                                   const std::shared_ptr<RotationReport>& report,
                                   RotationView* view, QObject* window)
    : PhotoBatchWorker(files, qint8((direction > 0) - (direction < 0)),
                       rotationStep(report, direction), rotationSummary(report), view, window) {}

// Step workers such as framing and import keep a direction of 0.
PhotoBatchWorker::PhotoBatchWorker(const QStringList& files, PhotoStep step, SummaryMaker summary,
                                   RotationView* view, QObject* window)
    : PhotoBatchWorker(files, 0, std::move(step), std::move(summary), view, window) {}

PhotoBatchWorker::PhotoBatchWorker(const QStringList& files, qint8 direction, PhotoStep step,
                                   SummaryMaker summary, RotationView* view, QObject* window)
    : FFileList(files), FDirection(direction), m_step(std::move(step)),
      m_summary(std::move(summary)), m_view(view), m_window(window), m_maximum(int(files.size())) {
    // Without a window or a view nothing is shown, though the files are still worked on.
    if (!m_window || !m_view)
        return;
    m_view->SetIdle(false);
    // The bar and the stop button appear only for two files or more.
    const bool shown = m_maximum > 1;
    m_view->showProgress(m_position, m_maximum, shown);
    // Before any file starts, the stop button is enabled only if at least two files would remain
    // after the first: for 3 files, 0 < 2 enables it; for 1 file it stays disabled.
    m_view->showStopButton(shown, m_position < m_maximum - 1);
}

PhotoBatchWorker::~PhotoBatchWorker() {
    // Repeats one-second waits until waitServicing reports true, so the object is not destroyed
    // while its job body may still use it.
    while (!waitServicing(1000)) {
    }
}

bool PhotoBatchWorker::start() {
    // The job's result is always true and its end handler ignores it; FinishWork does the
    // reporting.
    return m_job.start(
        [this](const JobControl& control) {
            Execute(control);
            return true;
        },
        [](bool) {});
}

void PhotoBatchWorker::StepProgress() {
    if (!m_window || !m_view)
        return;
    // The position counts files begun, shown before each is done: with 3 files the bar reads 1, 2,
    // 3 as each starts.
    ++m_position;
    const bool shown = m_maximum > 1;
    m_view->showProgress(m_position, m_maximum, shown);
    // The stop button turns disabled once the last file has begun: with 3 files, position 3 is not
    // below 3.
    m_view->showStopButton(shown, m_position < m_maximum);
}

void PhotoBatchWorker::FinishWork() {
    if (!m_window || !m_view)
        return;
    // Passes the number of files reached, so after a stop only that many thumbnails are refreshed.
    m_view->refreshThumbnails(m_position);
    m_view->SetIdle(true);
    if (!m_summary)
        return;
    // Told once this call has returned and the worker has ended: a message box waits for the
    // user, and the worker must not wait with it.
    WorkSummary summary = m_summary();
    if (summary.text.isEmpty())
        return;
    QMetaObject::invokeMethod(
        m_window,
        [view = m_view, summary = std::move(summary)] {
            view->showWorkSummary(summary.text, summary.failures);
        },
        Qt::QueuedConnection);
}

void PhotoBatchWorker::Execute(const JobControl& control) {
    // One photo at a time, each shown before it is done; a stop is looked at between photos.
    BatchRunner runner(1);
    WorkControl stop;
    // A stop asked through Terminate is seen here, before the next file.
    stop.isCancelled = [this] { return Terminated(); };
    runner.runInOrder(
        int(FFileList.size()),
        [&](int i, int) {
            control.onWindowThread([this] { StepProgress(); }); // Synchronize
            m_step(FFileList.at(i));
            return true;
        },
        [](int, bool) {}, stop, /*ahead=*/1);
    control.onWindowThread([this] { FinishWork(); });
    // Marks the worker as terminated once it has finished, so rotationRunning reads false and the
    // window may close.
    Terminate();
}

void StopWorker(ImageWorkerRef& worker) {
    if (!worker)
        return;
    worker->Terminate();
    // One short wait after asking it to stop; the reset below then destroys the worker, whose
    // destructor waits for the rest.
    worker->waitServicing(1000);
    worker.reset(); // waits until the body has returned
}

namespace {

// Creates and starts a worker; when that fails, stops it again and returns the window to idle.
void startWorker(ImageWorkerRef& worker, const std::function<ImageWorkerRef()>& make,
                 RotationView* view, QObject* window) {
    try {
        // When the new worker cannot start or memory runs out, it is dropped and the view is set
        // back to idle, undoing the busy state the constructor set.
        worker = make();
        if (!worker->start()) {
            StopWorker(worker);
            if (view && window)
                view->SetIdle(true);
        }
    } catch (const std::bad_alloc&) {
        StopWorker(worker);
        if (view && window)
            view->SetIdle(true);
    }
}

// The same for a worker running `step` on each file, then showing `summary`.
void startStepWorker(ImageWorkerRef& worker, const QStringList& files, PhotoStep step,
                     SummaryMaker summary, RotationView* view, QObject* window) {
    startWorker(
        worker,
        [&] {
            // Moves the step and summary in; `make` is called once, so they are not used again.
            return std::make_unique<PhotoBatchWorker>(files, std::move(step), std::move(summary),
                                                      view, window);
        },
        view, window);
}

} // namespace

void startRotation(ImageWorkerRef& worker, const QStringList& files, int direction,
                   RotationView* view, QObject* window) {
    // Any worker still running is stopped and waited for before the new one is made.
    StopWorker(worker);
    startWorker(
        worker, [&] { return std::make_unique<PhotoBatchWorker>(files, direction, view, window); },
        view, window);
}

void startImport(ImageWorkerRef& worker, const QStringList& files, const QString& folder,
                 const QStringList& names, RotationView* view, QObject* window) {
    StopWorker(worker);
    // Used by the worker's thread only, then read for the summary once it has finished.
    struct Import {
        QHash<QString, QString> targetOf;
        bool planned = false;
        int imported = 0;
        QStringList failed;
    };
    const auto import = std::make_shared<Import>();
    const qsizetype total = files.size();
    PhotoStep step = [import, files, folder, names](const QString& file) {
        // The targets of all files are planned once, at the first file, in taking order, so names
        // follow the list's order rather than the order the files were chosen in.
        if (!import->planned) {
            for (const ImportStep& planned : planImport(inTakingOrder(files), folder, names))
                import->targetOf.insert(planned.source, planned.target);
            import->planned = true;
        }
        const auto done = importPhoto({file, import->targetOf.value(file)});
        if (done)
            ++import->imported;
        else
            import->failed.append(done.error().message);
    };
    SummaryMaker summary = [import, total] {
        QStringList lines{import->imported == 1
                              ? Text::tr("1 photo importée.")
                              : Text::tr("%1 photos importées.").arg(import->imported)};
        lines += import->failed;
        // Files neither imported nor failed were never reached: 10 chosen, 6 imported, 1 failed
        // leaves 3.
        const qsizetype left = total - import->imported - import->failed.size();
        if (left > 0)
            lines.append(
                Text::tr("Importation arrêtée : %n photo(s) non traitée(s).", nullptr, int(left)));
        return WorkSummary{lines.join(u'\n'), !import->failed.isEmpty()};
    };
    startStepWorker(worker, files, std::move(step), std::move(summary), view, window);
}

void startFraming(ImageWorkerRef& worker, const QStringList& files, double cropRatio,
                  RotationView* view, QObject* window) {
    StopWorker(worker);
    // Made on the worker's thread at its first photo, used by that thread only.
    struct Framing {
        std::unique_ptr<FaceFinder> finder;
        FramingReport report;
    };
    const auto framing = std::make_shared<Framing>();
    const qsizetype total = files.size();
    PhotoStep step = [framing, cropRatio](const QString& file) {
        if (!framing->finder)
            framing->finder = std::make_unique<FaceFinder>();
        framing->report.add(file, framePhotoFile(*framing->finder, file, cropRatio));
    };
    SummaryMaker summary = [framing, total] {
        // Files the framing never saw, for example 3 when a run of 8 was stopped after 5.
        framing->report.notReached = int(total) - framing->report.seen();
        return WorkSummary{framing->report.summary(), !framing->report.failed.isEmpty()};
    };
    startStepWorker(worker, files, std::move(step), std::move(summary), view, window);
}

} // namespace vizaro
