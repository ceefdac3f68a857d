#pragma once

#include <QRgb>

#include <map>

namespace material::color {

// All tones of one hue and chroma.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    QRgb tone(int tone) const;

private:
    double hue_;
    double chroma_;
    mutable std::map<int, QRgb> cache_;
};

} // namespace material::color
