#pragma once
// The crop viewer: one photo in a fixed viewport, zoomed with the wheel, moved with the mouse;
// a double-click hands the visible part of the photo, as a rectangle of its own upright pixels,
// to the owner, which crops the photo file (decoded whole then). What is shown is decoded in the
// background at a size made for the viewport (a few times it, for the zoom), never whole: the
// window thread keeps repainting while a large photo is read.
#include "photoedit/cropgeometry.h"
#include "photoedit/croppicture.h"
#include "photoedit/facefinder.h"
#include "photoedit/photofolderrules.h"
#include "roster/result.h"
#include "ui/backgroundjob.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;

namespace vizaro {

enum class CropViewerState { Reading, Invalid, NoPicture };

// The text shown for each state before the owner may change it.
QString defaultCropViewerText(CropViewerState type);

class CropViewer;

// The picture inside the viewer, drawn stretched to its own bounds; the viewer moves and sizes it.
class CropViewerPicture : public QWidget {
    Q_OBJECT
public:
    explicit CropViewerPicture(CropViewer* crop);

    bool dragging() const { return m_dragging; }
    QPoint dragAnchor() const { return m_dragAnchor; }
    void resetDrag() {
        m_dragging = false;
        m_dragAnchor = {};
    }
    // Forgets the drawing made for the previous picture.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CropViewer* m_crop;
    bool m_dragging = false;
    QPoint m_dragAnchor;
    QImage m_scaled; // smooth reduced copy for drawing below the photo's own size
};

class CropViewer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor BackgroundColour READ backgroundColour WRITE setBackgroundColour)
    Q_PROPERTY(QString FileName READ fileName)
public:
    explicit CropViewer(QWidget* parent = nullptr);

    // The status text; writing it is ignored while a picture is shown.
    QString caption() const;
    void setCaption(const QString& text);

    // Colour around the picture while one is shown; an invalid colour means the parent's colour.
    QColor backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(const QColor& colour) { m_backgroundColour = colour; }

    // The proportions (width ÷ height) of the frame a portrait is framed to: a picture with a
    // face then opens zoomed and moved to the frame framing would cut (portraitframing.h), so
    // that a double-click accepts it. 0, the default, opens every picture whole.
    void setFramingRatio(double ratio) { m_framingRatio = ratio; }
    // The frame proposed for the picture shown, in its own pixels; empty when none. Until the
    // view is zoomed or moved, a double-click validates exactly this frame.
    QRect proposedFrame() const { return m_proposedFrame; }

    // Path of the picture shown, empty when none.
    QString fileName() const { return m_fileName; }
    // The bytes the picture shown was read from, empty when none. Kept while it is shown: the
    // parts validated are cut from them, whatever has been written to the file since.
    const QByteArray& pictureBytes() const { return m_pictureBytes; }

    // Shows the picture of that file (an empty name clears the view at once). The picture is
    // read in the background ("Lecture en cours..." meanwhile); imageLoaded() tells when it is
    // shown. Never fails loudly: a missing, undecodable or too small picture shows "Image
    // invalide", with the reason in French on the lines below.
    void loadPicture(const QString& fileName);
    // True from loadPicture until the picture is shown or refused.
    bool isLoading() const { return !m_loadingFile.isEmpty(); }
    // Emits validated() with the visible part of the photo, when a picture is shown and someone
    // listens.
    void validate();
    // One wheel step with the pointer where it is now.
    void zoomStep(int delta);
    void zoomStepAt(int delta, QPoint globalPointer);
    void showStatusText(CropViewerState type);

    const CropGeometry& geometry() const { return m_geometry; }
    // What is drawn: the photo reduced for the screen (its own size is geometry().picture).
    const QImage& picture() const { return m_picture; }
    CropViewerPicture* thumb() const { return m_thumb; }
    QLabel* statusLabel() const { return m_statusLabel; }

    // Sets the zoom keeping the picture point under the pointer (global coordinates) in place.
    void setZoom(double zoom, QPoint globalPointer);
    void moveTo(int left, int top);

signals:
    // Connected directly: the receiver may replace *text.
    void getText(vizaro::CropViewerState type, QString* text);
    // The visible part of the photo, in its own upright pixels.
    void validated(QRect source);
    void imageLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startReading(QString fileName); // by value: it may be m_nextFile, which it clears
    void showRead(const QString& fileName, Result<CropPicture> read);
    void applyGeometry();
    void clearPicture();
    void restoreColours();

    CropGeometry m_geometry;
    QImage m_picture; // the photo reduced for the screen
    QByteArray m_pictureBytes;
    QString m_fileName;
    QString m_loadingFile; // the picture being read, empty when none
    QString m_nextFile;    // asked for while another was being read
    double m_framingRatio = 0;
    QRect m_proposedFrame;
    bool m_showingProposal = false; // shown as loaded, neither zoomed nor moved since
    // Used by one reading at a time (a reading starts once the last one has returned).
    std::shared_ptr<FaceFinder> m_faceFinder;
    BackgroundJob m_reading;
    QColor m_backgroundColour;
    CropViewerPicture* m_thumb;
    QLabel* m_statusLabel;
};

} // namespace vizaro
