#pragma once
// Where a new window opens: beside the window it belongs to, on the side with room for it, and
// inside the screen. Pure geometry; any thread.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vizaro {

// The top-left corner for a window of `size` (frame included) opened beside `anchor` (the frame
// of the window it belongs to) on `screen` (its available area): to the right of the anchor when
// it fits there, else to the left, else as far right as the screen allows; level with the
// anchor's top, moved up or down as needed to stay inside the screen. A window larger than the
// screen keeps its top-left corner in the screen.
QPoint placeBeside(const QRect& anchor, QSize size, const QRect& screen);

} // namespace vizaro
