#pragma once

#include <QRgb>

namespace material::color {

// Hue, chroma and tone: CAM16 hue and chroma with CIE L* as tone.
class Hct {
public:
    static Hct fromArgb(QRgb argb);
    // The sRGB colour of this tone and hue whose chroma is nearest the one asked for (the
    // most colourful one at that hue and tone when the gamut cannot reach the chroma).
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    double tone() const { return tone_; }
    QRgb argb() const { return argb_; }

private:
    explicit Hct(QRgb argb);

    QRgb argb_;
    double hue_;
    double chroma_;
    double tone_;
};

// The sRGB colour nearest to the request, as above.
QRgb solveHct(double hue, double chroma, double tone);

// The foreground itself when it reaches the contrast ratio on the background, else the
// nearest tone of its hue and chroma, away from the background's, that does.
QRgb withContrast(QRgb foreground, QRgb background, double ratio);

} // namespace material::color
