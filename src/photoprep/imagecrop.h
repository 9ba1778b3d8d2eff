#pragma once
// The crop viewer: one photo in a fixed viewport, zoomed with the wheel, moved with the mouse;
// a double-click hands the visible part of the photo, in its own pixels, to the owner.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "photoedit/cropgeometry.h"

class QLabel;

namespace vizaro {

enum class ImageCropTextType { Reading, Invalid, NoPicture };

// The text shown for each state before the owner may change it.
QString defaultImageCropText(ImageCropTextType type);

class TImageCrop;

// The picture inside the viewer, drawn stretched to its own bounds; the viewer moves and sizes it.
class TImageThumb : public QWidget {
    Q_OBJECT
public:
    explicit TImageThumb(TImageCrop* crop);

    bool dragging() const { return m_dragging; }
    QPoint dragAnchor() const { return m_dragAnchor; }
    void resetDrag() { m_dragging = false; m_dragAnchor = {}; }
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
    TImageCrop* m_crop;
    bool m_dragging = false;
    QPoint m_dragAnchor;
    QImage m_scaled; // smooth reduced copy for drawing below the photo's own size
};

class TImageCrop : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor CouleurFond READ couleurFond WRITE setCouleurFond)
    Q_PROPERTY(QString FileName READ fileName)
public:
    explicit TImageCrop(QWidget* parent = nullptr);

    // The status text; writing it is ignored while a picture is shown.
    QString caption() const;
    void setCaption(const QString& text);

    // Colour around the picture while one is shown; an invalid colour means the parent's colour.
    QColor couleurFond() const { return m_couleurFond; }
    void setCouleurFond(const QColor& colour) { m_couleurFond = colour; }

    // Path of the picture shown, empty when none.
    QString fileName() const { return m_fileName; }

    // Shows the picture of that file (an empty name clears the view). Never fails loudly: a
    // missing, undecodable or too small picture shows "Image invalide".
    void loadPicture(const QString& fileName);
    // Emits validated() with the visible part of the photo, when a picture is shown and someone
    // listens.
    void validate();
    // One wheel step with the pointer where it is now.
    void zoomStep(int delta);
    void zoomStepAt(int delta, QPoint globalPointer);
    void showStatusText(ImageCropTextType type);

    const CropGeometry& geometry() const { return m_geometry; }
    const QImage& picture() const { return m_picture; }
    TImageThumb* thumb() const { return m_thumb; }
    QLabel* statusLabel() const { return m_statusLabel; }

    // Sets the zoom keeping the picture point under the pointer (global coordinates) in place.
    void setZoom(double zoom, QPoint globalPointer);
    void moveTo(int left, int top);

signals:
    // Connected directly: the receiver may replace *text.
    void getText(vizaro::ImageCropTextType type, QString* text);
    void validated(const QImage& bitmap);
    void imageLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyGeometry();
    void clearPicture();
    void restoreColours();

    CropGeometry m_geometry;
    QImage m_picture; // the photo at its own resolution
    QString m_fileName;
    QColor m_couleurFond;
    TImageThumb* m_thumb;
    QLabel* m_statusLabel;
};

} // namespace vizaro
