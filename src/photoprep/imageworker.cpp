#include "photoprep/imageworker.h"

#include "photoedit/photorotation.h"

#include <new>

namespace vizaro {

TThreadTraitementImage::TThreadTraitementImage(const QStringList& files, int direction,
                                               RotationView* view, QObject* window)
    : FFileList(files), FDirection(qint8((direction > 0) - (direction < 0))), m_view(view),
      m_window(window), m_maximum(int(files.size())) {
    if (!m_window || !m_view)
        return;
    m_view->SetIdle(false);
    const bool shown = m_maximum > 1;
    m_view->showProgress(m_position, m_maximum, shown);
    m_view->showStopButton(shown, m_position < m_maximum - 1);
}

TThreadTraitementImage::~TThreadTraitementImage() {
    while (!waitServicing(1000)) {
    }
}

bool TThreadTraitementImage::start() {
    return m_job.start(
        [this](const JobControl& control) {
            Execute(control);
            return true;
        },
        [](bool) {});
}

void TThreadTraitementImage::StepProgress() {
    if (!m_window || !m_view)
        return;
    ++m_position;
    const bool shown = m_maximum > 1;
    m_view->showProgress(m_position, m_maximum, shown);
    m_view->showStopButton(shown, m_position < m_maximum);
}

void TThreadTraitementImage::FinishWork() {
    if (!m_window || !m_view)
        return;
    m_view->refreshThumbnails(m_position);
    m_view->SetIdle(true);
}

void TThreadTraitementImage::Execute(const JobControl& control) {
    const TurnDirection direction =
        FDirection == 1 ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
    for (qsizetype i = 0; !Terminated() && i < FFileList.size(); ++i) {
        control.onWindowThread([this] { StepProgress(); }); // Synchronize
        // A photo that cannot be turned is left as it was, silently.
        (void)rotatePhotoFile(FFileList.at(i), direction);
    }
    control.onWindowThread([this] { FinishWork(); });
    Terminate();
}

void StopWorker(ImageWorkerRef& worker) {
    if (!worker)
        return;
    worker->Terminate();
    worker->waitServicing(1000);
    worker.reset(); // waits until the body has returned
}

void startRotation(ImageWorkerRef& worker, const QStringList& files, int direction,
                   RotationView* view, QObject* window) {
    StopWorker(worker);
    try {
        worker = std::make_unique<TThreadTraitementImage>(files, direction, view, window);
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

} // namespace vizaro
