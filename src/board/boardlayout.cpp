#include "board/boardlayout.h"

#include <cmath>

namespace vizaro {

GridLayout ComputeGrid(int availableWidth, int availableHeight, int count, double ratio) {
    GridLayout best;
    if (ratio <= 0 || count <= 0)
        return best;
    // The waste is kept in 32 bits as the original arithmetic does.
    qint32 bestWaste = availableWidth * availableHeight;
    const long double r = ratio;
    for (int rows = 1; rows <= count; ++rows) {
        const int columns = (count + rows - 1) / rows;
        const int widthLimited = int(std::trunc((long double)availableWidth / columns));
        int cellWidth = 0;
        int cellHeight = 0;
        if ((long double)availableHeight > rows * (widthLimited / r)) {
            cellWidth = widthLimited;
            cellHeight = int(std::trunc(cellWidth / r));
        } else {
            cellHeight = int(std::trunc((long double)availableHeight / rows));
            cellWidth = int(std::trunc(cellHeight * r));
        }
        const qint32 waste = availableWidth * availableHeight - count * cellWidth * cellHeight;
        if (waste < bestWaste) {
            best = {columns, rows, cellWidth, cellHeight};
            bestWaste = waste;
        }
    }
    return best;
}

} // namespace vizaro
