/*
 * Memoises solveHct for each integer tone of this hue and chroma, so each tone is solved once per
 * palette.
 */
#include "material/color/tonal_palette.h"

#include "material/color/hct.h"

namespace material::color {

QRgb TonalPalette::tone(int tone) const
{
    const auto cached = cache_.find(tone);
    if (cached != cache_.end())
        return cached->second;
    const QRgb argb = solveHct(hue_, chroma_, tone);
    cache_.emplace(tone, argb);
    return argb;
}

} // namespace material::color
