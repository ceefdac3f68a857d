#pragma once

#include "material/color/color_math.h"

namespace material::color {

// The CAM16 viewing conditions used throughout: D65 white, an adapting field of a
// mid-grey (L* 50) background at 200/pi cd/m2 of that grey, average surround.
struct ViewingConditions {
    double n;
    double aw;
    double nbb;
    double ncb;
    double c;
    double nc;
    Vec3 rgbD;
    double fl;
    double flRoot;
    double z;

    static const ViewingConditions& standard();
};

// CAM16 appearance correlates of a colour (Li et al., 2017).
struct Cam16 {
    double hue = 0;    // degrees
    double chroma = 0; // C
    double j = 0;      // lightness
    double q = 0;      // brightness
    double m = 0;      // colourfulness
    double s = 0;      // saturation

    static Cam16 fromXyz(const Vec3& xyz, const ViewingConditions& vc = ViewingConditions::standard());
    static Cam16 fromArgb(QRgb argb);

    // XYZ (0..100) of the colour with lightness j, chroma and hue; may lie outside sRGB.
    static Vec3 xyzFromJch(double j, double chroma, double hue,
                           const ViewingConditions& vc = ViewingConditions::standard());
};

} // namespace material::color
