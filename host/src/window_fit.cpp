#include "window_fit.h"

#include <algorithm>

namespace {

// The start of a span of the given length inside [areaStart, areaStart + areaLength), as near to
// wanted as it can be.
int placeInside(int wanted, int length, int areaStart, int areaLength)
{
    return std::clamp(wanted, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect fitIntoArea(const QRect& described, const QRect& available)
{
    if (available.isEmpty() || available.contains(described))
        return described;
    const int width = std::min(described.width(), available.width());
    const int height = std::min(described.height(), available.height());
    return {placeInside(described.x(), width, available.x(), available.width()),
            placeInside(described.y(), height, available.y(), available.height()), width, height};
}
