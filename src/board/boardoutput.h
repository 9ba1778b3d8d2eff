#pragma once
// Saving a drawn board page in the format its file name asks for. Any thread.
#include "roster/result.h"

#include <QImage>
#include <QString>

namespace vizaro {

enum class OutputFormat { Jpeg, Png, Pdf, Bmp };

// The JPEG quality of a saved page, alone or inside a PDF.
inline constexpr int kBoardJpegQuality = 90;

// The format chosen by the output name's extension, ignoring case: .jpg/.jpeg JPEG, .png PNG,
// .pdf PDF, anything else BMP.
OutputFormat outputFormatFor(const QString& outputPath);

// Saves `page` as `outputPath` in the format of its extension (JPEG quality 90; the PDF is one
// page holding the page as a JPEG of quality 90), replacing the file only once the new one is
// complete.
Result<void> saveBoardPage(const QImage& page, const QString& outputPath);

} // namespace vizaro
