/*
 * Places a window beside another using QRect's inclusive right and bottom edges, hence each +1.
 */
#include "ui/windowplacement.h"

#include <algorithm>

namespace vizaro {

QPoint placeBeside(const QRect& anchor, QSize size, const QRect& screen) {
    // For a screen 0 to 1919 wide and a window 500 wide, rightmost is 1420.
    const int rightmost = std::max(screen.left(), screen.right() + 1 - size.width());
    const int lowest = std::max(screen.top(), screen.bottom() + 1 - size.height());
    int x = anchor.right() + 1;
    if (x > rightmost) {
        const int leftSide = anchor.left() - size.width();
        x = leftSide >= screen.left() ? leftSide : rightmost;
    }
    const int y = std::clamp(anchor.top(), screen.top(), lowest);
    return {x, y};
}

} // namespace vizaro
