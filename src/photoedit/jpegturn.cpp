#include "photoedit/jpegturn.h"

#include "board/imagecodecs.h"
#include "board/mappedpicture.h"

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

} // namespace

int losslessTransformFor(int orientation, TurnDirection direction) {
    const Transform turn{direction == TurnDirection::Clockwise ? 1 : 3, false};
    const Transform whole = followedBy(transformOfOrientation(orientation), turn);
    static constexpr int kPlain[4] = {TJXOP_NONE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270};
    static constexpr int kMirrored[4] = {TJXOP_HFLIP, TJXOP_TRANSVERSE, TJXOP_VFLIP,
                                         TJXOP_TRANSPOSE};
    return whole.mirrored ? kMirrored[whole.quarters] : kPlain[whole.quarters];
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
