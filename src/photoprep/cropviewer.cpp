#include "photoprep/cropviewer.h"

#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "roster/nativenames.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <sys/stat.h>

namespace vizaro {

QString defaultCropViewerText(CropViewerState type) {
    switch (type) {
    case CropViewerState::Reading:
        return CropViewer::tr("Lecture en cours...");
    case CropViewerState::Invalid:
        return CropViewer::tr("Image invalide");
    case CropViewerState::NoPicture:
        return CropViewer::tr("Aucune image à recadrer");
    }
    return {};
}

namespace {

// The reduced picture is made for this many times the viewport: zoomed in that far, it is still
// drawn from its own pixels.
constexpr int kShownPixelsPerViewPixel = 4;

} // namespace

// ---- CropViewerPicture

CropViewerPicture::CropViewerPicture(CropViewer* crop) : QWidget(crop), m_crop(crop) {}

void CropViewerPicture::paintEvent(QPaintEvent* event) {
    const QImage& picture = m_crop->picture();
    if (picture.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    if (width() <= picture.width() && height() <= picture.height()) {
        // Reduced: an area-averaged copy at the on-screen size, made again when the size changes.
        if (m_scaled.size() != size())
            m_scaled = picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(event->rect(), m_scaled, event->rect());
        return;
    }
    m_scaled = QImage();
    // Enlarged: only the exposed part, taken from the photo itself.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = event->rect();
    const double sx = double(picture.width()) / width(), sy = double(picture.height()) / height();
    const QRectF source(target.x() * sx, target.y() * sy, target.width() * sx,
                        target.height() * sy);
    painter.drawImage(target, picture, source);
}

void CropViewerPicture::pictureChanged() {
    m_scaled = QImage();
    update();
}

void CropViewerPicture::mousePressEvent(QMouseEvent* event) {
    m_dragging = true;
    m_dragAnchor = event->position().toPoint();
}

void CropViewerPicture::mouseReleaseEvent(QMouseEvent*) {
    m_dragging = false;
}

void CropViewerPicture::mouseMoveEvent(QMouseEvent* event) {
    // While the button is held the picture gets every move, inside it or not (the window system
    // sends no enter or leave then): the drag pauses while the pointer is off the picture and
    // resumes from the point where it comes back.
    const QPoint p = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!rect().contains(p) || !m_crop->rect().contains(mapToParent(p))) {
        m_dragging = false;
        return;
    }
    if (!m_dragging) {
        m_dragging = true;
        m_dragAnchor = p;
        return;
    }
    m_crop->moveTo(p.x() - m_dragAnchor.x() + x(), p.y() - m_dragAnchor.y() + y());
}

void CropViewerPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        m_crop->validate();
}

void CropViewerPicture::enterEvent(QEnterEvent* event) {
    // Coming back with the left button still held resumes the drag from the entry point.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
        m_dragging = true;
        m_dragAnchor = event->position().toPoint();
    } else {
        m_dragging = false;
    }
}

void CropViewerPicture::leaveEvent(QEvent*) {
    m_dragging = false;
}

// ---- CropViewer

CropViewer::CropViewer(QWidget* parent)
    : QWidget(parent), m_thumb(new CropViewerPicture(this)), m_statusLabel(new QLabel(this)) {
    // Every wheel event the application takes is seen here, whichever window it is for.
    qApp->installEventFilter(this);
    m_thumb->resize(0, 0);
    showStatusText(CropViewerState::NoPicture);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusLabel->setGeometry(rect());
    setAutoFillBackground(true);
}

QString CropViewer::caption() const {
    return m_statusLabel->text();
}

void CropViewer::setCaption(const QString& text) {
    if (!m_geometry.hasPicture())
        m_statusLabel->setText(text);
}

void CropViewer::showStatusText(CropViewerState type) {
    QString text = defaultCropViewerText(type);
    emit getText(type, &text);
    m_statusLabel->setText(text);
}

void CropViewer::restoreColours() {
    setPalette(QPalette()); // the parent's colours again
}

void CropViewer::clearPicture() {
    m_picture = QImage();
    m_pictureBytes = QByteArray();
    m_proposedFrame = QRect();
    m_showingProposal = false;
    m_geometry.clear();
    m_thumb->pictureChanged();
    applyGeometry();
}

void CropViewer::loadPicture(const QString& fileName) {
    restoreColours();
    m_thumb->resetDrag();
    if (fileName.isEmpty()) {
        m_nextFile.clear();
        m_loadingFile.clear(); // what is being read is not shown
        clearPicture();
        unsetCursor();
        m_fileName.clear();
        m_statusLabel->show();
        showStatusText(CropViewerState::NoPicture);
        return;
    }
    clearPicture();
    m_fileName.clear();
    unsetCursor();
    m_statusLabel->show();
    showStatusText(CropViewerState::Reading);
    if (m_reading.isRunning()) {
        m_nextFile = fileName; // read once the current reading has returned
        m_loadingFile = fileName;
        return;
    }
    startReading(fileName);
}

void CropViewer::startReading(QString fileName) {
    m_loadingFile = fileName;
    m_nextFile.clear();
    const QSize target = size() * kShownPixelsPerViewPixel;
    const double framingRatio = m_framingRatio;
    if (framingRatio > 0 && !m_faceFinder)
        m_faceFinder = std::make_shared<FaceFinder>();
    m_reading.start(
        [fileName, target, framingRatio, finder = m_faceFinder](const JobControl&) {
            return readCropPicture(fileName, target, finder.get(), framingRatio);
        },
        [this, fileName](Result<CropPicture> read) { showRead(fileName, std::move(read)); });
}

void CropViewer::showRead(const QString& fileName, Result<CropPicture> read) {
    if (!m_nextFile.isEmpty()) {
        startReading(m_nextFile);
        return;
    }
    if (m_loadingFile != fileName)
        return; // cleared meanwhile
    m_loadingFile.clear();
    if (read) {
        if (m_backgroundColour.isValid()) {
            QPalette p = palette();
            p.setColor(QPalette::Window, m_backgroundColour);
            setPalette(p);
        }
        setCursor(Qt::PointingHandCursor);
        m_statusLabel->setText(QString());
        m_statusLabel->hide();
        m_fileName = fileName;
        m_picture = std::move(read->picture);
        m_pictureBytes = std::move(read->bytes);
        m_thumb->pictureChanged();
        m_geometry.load(read->size, size());
        m_proposedFrame = read->proposedFrame;
        m_showingProposal = !m_proposedFrame.isEmpty();
        if (m_showingProposal)
            m_geometry.showSource(m_proposedFrame);
        applyGeometry();
        m_thumb->repaint();
        emit imageLoaded();
        return;
    }
    clearPicture();
    m_statusLabel->show();
    showStatusText(CropViewerState::Invalid);
    if (const QString& reason = read.error().message; !reason.isEmpty()) {
        const QString heading = m_statusLabel->text();
        m_statusLabel->setText(heading.isEmpty() ? reason : heading + u'\n' + reason);
    }
}

void CropViewer::applyGeometry() {
    if (m_thumb->geometry() != m_geometry.thumb)
        m_thumb->setGeometry(m_geometry.thumb);
    m_thumb->update();
}

void CropViewer::setZoom(double zoom, QPoint globalPointer) {
    m_showingProposal = false;
    m_geometry.viewport = size();
    m_geometry.setZoom(zoom, m_thumb->mapFromGlobal(globalPointer));
    applyGeometry();
}

void CropViewer::moveTo(int left, int top) {
    m_showingProposal = false;
    m_geometry.viewport = size();
    m_geometry.moveTo(left, top);
    applyGeometry();
}

void CropViewer::zoomStep(int delta) {
    zoomStepAt(delta, QCursor::pos());
}

void CropViewer::zoomStepAt(int delta, QPoint globalPointer) {
    if (!m_geometry.hasPicture())
        return;
    setZoom(CropGeometry::steppedZoom(m_geometry.zoom, delta), globalPointer);
}

void CropViewer::validate() {
    if (!m_geometry.hasPicture() || m_picture.isNull() ||
        !isSignalConnected(QMetaMethod::fromSignal(&CropViewer::validated)))
        return;
    m_geometry.viewport = size();
    // Shown whole screen pixels apart, the proposal is still the frame accepted.
    const QRect source = m_showingProposal ? m_proposedFrame : m_geometry.visibleSource();
    if (!source.isEmpty())
        emit validated(source);
}

bool CropViewer::eventFilter(QObject* watched, QEvent* event) {
    // A wheel event reaches the filter once for its window, then again for each widget it is
    // passed on to: only the first counts. It is never consumed.
    if (event->type() == QEvent::Wheel && watched->isWindowType() && isVisible()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint global = wheel->globalPosition().toPoint();
        const QRect screenRect(mapToGlobal(QPoint(0, 0)), size());
        if (screenRect.contains(global)) {
            const QPoint angle = wheel->angleDelta();
            zoomStepAt(angle.y() != 0 ? angle.y() : angle.x(), global);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CropViewer::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        validate();
}

void CropViewer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_statusLabel->setGeometry(rect());
    // A picture loaded while the frame had another size (the window laid out hidden, the crop
    // ratio changed since) is fitted again: what is shown is what a double-click saves.
    if (m_geometry.hasPicture() && m_geometry.viewport != size() && !size().isEmpty()) {
        m_geometry.load(m_geometry.picture, size());
        if (m_showingProposal)
            m_geometry.showSource(m_proposedFrame);
        applyGeometry();
    }
    m_geometry.viewport = size();
}

} // namespace vizaro
