#include "photoedit/jpegturn.h"

#include "board/imagecodecs.h"
#include "board/mappedpicture.h"

#include <algorithm>
#include <cstdlib>
#include <turbojpeg.h>

namespace vizaro {
namespace {

// One TurboJPEG transformer (or decompressor), destroyed on every path.
class Transformer {
public:
    Transformer() : handle_(tjInitTransform()) {}
    explicit Transformer(tjhandle handle) : handle_(handle) {}
    ~Transformer() {
        if (handle_)
            tjDestroy(handle_);
    }
    Transformer(const Transformer&) = delete;
    Transformer& operator=(const Transformer&) = delete;

    tjhandle get() const { return handle_; }
    QString error() const { return QString::fromUtf8(tjGetErrorStr2(handle_)); }

private:
    tjhandle handle_;
};

// A buffer that TurboJPEG allocated, freed with tjFree.
struct TurboBuffer {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    TurboBuffer() = default;
    ~TurboBuffer() { tjFree(data); }
    TurboBuffer(const TurboBuffer&) = delete;
    TurboBuffer& operator=(const TurboBuffer&) = delete;
};

// Stops at libjpeg's first warning (damaged data), and at a progressive file of more than 500
// scans, which would otherwise burn seconds of CPU.
constexpr int kTransformFlags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

struct Header {
    int width = 0, height = 0, subsampling = -1, colourspace = -1;
};

bool readHeader(const Transformer& transformer, const QByteArray& bytes, Header& header) {
    return tjDecompressHeader3(transformer.get(),
                               reinterpret_cast<const unsigned char*>(bytes.constData()),
                               static_cast<unsigned long>(bytes.size()), &header.width,
                               &header.height, &header.subsampling, &header.colourspace) == 0;
}

JpegTurnCheck check(const Transformer& transformer, const QByteArray& bytes) {
    JpegTurnCheck result;
    Header header;
    // A stream of tables only reads as a picture of 0 x 0.
    if (!transformer.get() || bytes.isEmpty() || !readHeader(transformer, bytes, header) ||
        header.width <= 0 || header.height <= 0)
        return result;
    result.readable = true;
    result.size = QSize(header.width, header.height);
    if (header.subsampling < 0 || header.subsampling >= TJ_NUMSAMP)
        return result; // an unusual sampling: no MCU size TurboJPEG can name
    result.mcu = QSize(tjMCUWidth[header.subsampling], tjMCUHeight[header.subsampling]);
    // CMYK and YCCK are left to the long way, which turns them into colour JPEGs as the decoder
    // reads them (an Adobe marker decides how their samples read, and no marker is copied).
    const bool plainColours = header.colourspace == TJCS_YCbCr || header.colourspace == TJCS_GRAY;
    const qint64 pixels = qint64(header.width) * header.height;
    result.lossless = plainColours && pixels <= kMaxPixels &&
                      header.width % result.mcu.width() == 0 &&
                      header.height % result.mcu.height() == 0;
    return result;
}

QString refusal(const QString& cause) {
    return QStringLiteral("Rotation sans perte impossible (%1).").arg(cause);
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr TJPF kRgb32Pixels = TJPF_BGRA; // the A variants set the fourth byte to 0xFF
#else
constexpr TJPF kRgb32Pixels = TJPF_ARGB;
#endif

// A transform of the picture's square group: a left-right mirror (or not) followed by a number
// of quarter turns clockwise.
struct Transform {
    int quarters;
    bool mirrored;
};

Transform transformOfOrientation(int orientation) {
    switch (orientation) {
    case 2:
        return {0, true}; // mirrored left-right
    case 3:
        return {2, false}; // turned 180°
    case 4:
        return {2, true}; // mirrored top-bottom
    case 5:
        return {3, true}; // mirrored along the main diagonal
    case 6:
        return {1, false}; // turned 90° clockwise
    case 7:
        return {1, true}; // mirrored along the other diagonal
    case 8:
        return {3, false}; // turned 90° counter-clockwise
    default:
        return {0, false};
    }
}

// `second` done after `first`. A mirror reverses the direction of the turns done before it.
Transform followedBy(Transform first, Transform second) {
    const int quarters =
        second.mirrored ? second.quarters - first.quarters : second.quarters + first.quarters;
    return {((quarters % 4) + 4) % 4, first.mirrored != second.mirrored};
}

int transformOperation(Transform transform) {
    static constexpr int kPlain[4] = {TJXOP_NONE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270};
    static constexpr int kMirrored[4] = {TJXOP_HFLIP, TJXOP_TRANSVERSE, TJXOP_VFLIP,
                                         TJXOP_TRANSPOSE};
    return transform.mirrored ? kMirrored[transform.quarters] : kPlain[transform.quarters];
}

// Where the stored picture's right and bottom edges go once turned upright.
enum class Edge { Left, Top, Right, Bottom };
struct EdgesSeen {
    Edge right, bottom;
};
EdgesSeen edgesSeenUpright(int orientation) {
    switch (orientation) {
    case 2:
        return {Edge::Left, Edge::Bottom};
    case 3:
        return {Edge::Left, Edge::Top};
    case 4:
        return {Edge::Right, Edge::Top};
    case 5:
        return {Edge::Bottom, Edge::Right};
    case 6:
        return {Edge::Bottom, Edge::Left};
    case 7:
        return {Edge::Top, Edge::Left};
    case 8:
        return {Edge::Top, Edge::Right};
    default:
        return {Edge::Right, Edge::Bottom};
    }
}

// The grid position nearest to `at` within [first, last], stepping by `step` from `origin`.
std::optional<int> nearestOnGrid(int at, int origin, int step, int last) {
    const int below = origin + std::max(0, (at - origin) / step) * step;
    std::optional<int> best;
    for (const int candidate : {below, below + step}) {
        if (candidate < origin || candidate > last || std::abs(candidate - at) >= step)
            continue;
        if (!best || std::abs(candidate - at) < std::abs(*best - at))
            best = candidate;
    }
    return best;
}

} // namespace

int losslessTransformFor(int orientation, TurnDirection direction) {
    const Transform turn{direction == TurnDirection::Clockwise ? 1 : 3, false};
    return transformOperation(followedBy(transformOfOrientation(orientation), turn));
}

LosslessCropGrid losslessCropGrid(QSize stored, QSize mcu, int orientation) {
    if (orientation < 1 || orientation > 8)
        orientation = 1;
    const int partialColumns = mcu.width() > 0 ? stored.width() % mcu.width() : 0;
    const int partialRows = mcu.height() > 0 ? stored.height() % mcu.height() : 0;
    const EdgesSeen edges = edgesSeenUpright(orientation);
    LosslessCropGrid grid;
    // A turn that swaps the sides turns the blocks too, and the cut must then start on a
    // whole block of both the stored picture (as TurboJPEG checks it) and the turned one (as
    // libjpeg's transformer cuts it): of the larger side both ways.
    const int square = std::max(mcu.width(), mcu.height());
    grid.block = orientation >= 5 ? QSize(square, square) : mcu;
    // A partial column or row of blocks that lands on the left or top edge is left out.
    const auto leaveOut = [&grid](Edge edge, int pixels) {
        if (edge == Edge::Left)
            grid.origin.setX(pixels);
        else if (edge == Edge::Top)
            grid.origin.setY(pixels);
    };
    leaveOut(edges.right, partialColumns);
    leaveOut(edges.bottom, partialRows);
    return grid;
}

std::optional<QRect> frameOnGrid(QRect frame, const LosslessCropGrid& grid, QSize upright) {
    if (frame.isEmpty() || grid.block.isEmpty() || !QRect(QPoint(0, 0), upright).contains(frame))
        return std::nullopt;
    const std::optional<int> x = nearestOnGrid(frame.x(), grid.origin.x(), grid.block.width(),
                                               upright.width() - frame.width());
    const std::optional<int> y = nearestOnGrid(frame.y(), grid.origin.y(), grid.block.height(),
                                               upright.height() - frame.height());
    if (!x || !y)
        return std::nullopt;
    return QRect(QPoint(*x, *y), frame.size());
}

Result<QImage> decodeCleanJpeg(const QByteArray& bytes) {
    const Transformer decompressor(tjInitDecompress());
    Header header;
    if (!decompressor.get() || bytes.isEmpty() || !readHeader(decompressor, bytes, header) ||
        header.width <= 0 || header.height <= 0)
        return Failure{QStringLiteral("En-tête JPEG illisible."), {}};
    if (header.colourspace != TJCS_YCbCr && header.colourspace != TJCS_GRAY)
        return Failure{QStringLiteral("Espace de couleurs laissé au décodeur général."), {}};
    if (qint64(header.width) * header.height > kMaxPixels)
        return Failure{QStringLiteral("Image trop grande."), {}};
    QImage picture = mappedPicture(QSize(header.width, header.height), QImage::Format_RGB32);
    if (picture.isNull())
        return Failure{QStringLiteral("Mémoire insuffisante."), {}};
    if (tjDecompress2(decompressor.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                      static_cast<unsigned long>(bytes.size()), picture.bits(), header.width,
                      int(picture.bytesPerLine()), header.height, kRgb32Pixels,
                      kTransformFlags) != 0)
        return Failure{decompressor.error(), {}};
    return picture;
}

JpegTurnCheck checkLosslessTurn(const QByteArray& bytes) {
    const Transformer transformer;
    return check(transformer, bytes);
}

Result<QByteArray> turnJpegLosslessly(const QByteArray& bytes, TurnDirection direction,
                                      int orientation) {
    const Transformer transformer;
    if (!transformer.get())
        return Failure{refusal(QStringLiteral("mémoire insuffisante")), {}};
    if (!check(transformer, bytes).lossless)
        return Failure{refusal(QStringLiteral("dimensions hors des blocs JPEG")), {}};

    tjtransform transform{};
    // Whole MCUs both ways make every one of the eight transforms perfect (no edge blocks
    // dropped or left in place).
    transform.op = losslessTransformFor(orientation, direction);
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE;
    TurboBuffer out;
    if (tjTransform(transformer.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<unsigned long>(bytes.size()), 1, &out.data, &out.size, &transform,
                    kTransformFlags) != 0)
        return Failure{refusal(transformer.error()), transformer.error()};
    if (!out.data || out.size == 0)
        return Failure{refusal(QStringLiteral("aucune donnée produite")), {}};
    return QByteArray(reinterpret_cast<const char*>(out.data), qsizetype(out.size));
}

} // namespace vizaro

namespace vizaro {

namespace {

// The grid of a JPEG that can be cropped without loss, and its upright size.
struct CropCheck {
    LosslessCropGrid grid;
    QSize upright;
};

std::optional<CropCheck> checkLosslessCrop(const Transformer& transformer, const QByteArray& bytes,
                                           int orientation) {
    const JpegTurnCheck header = check(transformer, bytes);
    // The turn's own test, less its whole-MCU rule: partial blocks are left out of the frame.
    if (!header.readable || header.mcu.isEmpty() ||
        qint64(header.size.width()) * header.size.height() > kMaxPixels)
        return std::nullopt;
    Header colours;
    if (!readHeader(transformer, bytes, colours) ||
        (colours.colourspace != TJCS_YCbCr && colours.colourspace != TJCS_GRAY))
        return std::nullopt;
    const bool swapped = orientation >= 5 && orientation <= 8;
    return CropCheck{losslessCropGrid(header.size, header.mcu, orientation),
                     swapped ? header.size.transposed() : header.size};
}

} // namespace

std::optional<QRect> losslessCropFrame(const QByteArray& bytes, QRect frame, int orientation) {
    const Transformer transformer;
    if (!transformer.get())
        return std::nullopt;
    const std::optional<CropCheck> crop = checkLosslessCrop(transformer, bytes, orientation);
    if (!crop)
        return std::nullopt;
    return frameOnGrid(frame, crop->grid, crop->upright);
}

Result<QByteArray> cropJpegLosslessly(const QByteArray& bytes, QRect frame, int orientation) {
    const auto refused = [](const QString& cause) {
        return Failure{QStringLiteral("Recadrage sans perte impossible (%1).").arg(cause), {}};
    };
    const Transformer transformer;
    if (!transformer.get())
        return refused(QStringLiteral("mémoire insuffisante"));
    const std::optional<CropCheck> crop = checkLosslessCrop(transformer, bytes, orientation);
    if (!crop || frameOnGrid(frame, crop->grid, crop->upright) != frame)
        return refused(QStringLiteral("cadre hors des blocs JPEG"));

    tjtransform transform{};
    transform.op = transformOperation(transformOfOrientation(orientation));
    transform.options = TJXOPT_CROP | TJXOPT_COPYNONE;
    // The transform's own picture starts at the grid's origin (the blocks left out go to its
    // far edges, outside the frame).
    transform.r = tjregion{frame.x() - crop->grid.origin.x(), frame.y() - crop->grid.origin.y(),
                           frame.width(), frame.height()};
    TurboBuffer out;
    if (tjTransform(transformer.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<unsigned long>(bytes.size()), 1, &out.data, &out.size, &transform,
                    kTransformFlags) != 0)
        return Failure{refused(transformer.error()).message, transformer.error()};
    if (!out.data || out.size == 0)
        return refused(QStringLiteral("aucune donnée produite"));
    return QByteArray(reinterpret_cast<const char*>(out.data), qsizetype(out.size));
}

} // namespace vizaro
