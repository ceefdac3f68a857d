#pragma once

#include <QRect>

// The described frame when it lies inside the screen's available area; otherwise the same frame
// shrunk to the area's size where it is larger and moved the least that puts it inside.
QRect fitIntoArea(const QRect& described, const QRect& available);
