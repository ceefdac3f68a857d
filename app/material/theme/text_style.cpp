/*
 * Turns a TextStyle into a QFont and builds the app's standard type scale.
 */
#include "material/theme/text_style.h"

namespace material {

QFont TextStyle::font() const
{
    QFont font(family);
    // The pixel size is rounded to a whole pixel; letter spacing is set as an absolute value
    // rather than a percentage.
    font.setPixelSize(qRound(size));
    font.setWeight(QFont::Weight(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

TypeScale TypeScale::standard(const QString& family)
{
    auto style = [&family](qreal size, int weight, qreal letterSpacing, qreal height) {
        return TextStyle{family, size, weight, letterSpacing, height};
    };
    // Positional aggregate initialisation: the fifteen styles must stay in TypeScale's member
    // order, from displayLarge to labelSmall.
    return TypeScale{
        style(64, 300, -0.5, 1.1), style(52, 300, -0.25, 1.12), style(40, 400, 0, 1.18),    style(36, 500, 0, 1.22),
        style(30, 500, 0, 1.25),   style(26, 600, 0, 1.28),     style(24, 600, 0, 1.25),    style(18, 500, 0.1, 1.4),
        style(16, 500, 0.1, 1.4),  style(18, 400, 0.3, 1.5),    style(16, 400, 0.25, 1.45), style(14, 400, 0.3, 1.4),
        style(16, 600, 0.15, 1.4), style(14, 500, 0.4, 1.35),   style(12, 500, 0.4, 1.4),
    };
}

} // namespace material

#include "moc_text_style.cpp"
