/*
 * Computes the outline of the loading indicator. Each shape is a function from angle to radius.
 * points samples angles around the circle and mixes the radius of the current shape with that of
 * the next through an overshooting settle curve. It then rotates the result and scales it into the
 * size box. Setting progress or size emits pointsChanged, so QML bindings read points again.
 */
#include "material/theme/morphing_shape.h"

#include <cmath>
#include <numbers>

namespace material {

namespace {

// Samples per turn; the loop in points adds one more point at 2π, so the outline ends on its first
// point.
constexpr int kSamples = 144;
constexpr int kShapes = 7;

double ellipse(double a, double b, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Polar radius of an axis-aligned ellipse with semi-axes a and b: angle 0 gives a and π/2
    // gives b.
    return a * b / std::sqrt(b * b * c * c + a * a * s * s);
}

// A spring-like settle for each morph: quick start, slight overshoot, rest.
double settle(double t)
{
    const double c1 = 1.2;
    const double c3 = c1 + 1.0;
    const double u = t - 1.0;
    // 0 at t = 0 and 1 at t = 1, rising above 1 just before the end. Example: t = 0.8 gives u =
    // −0.2 and 1 − 2.2·0.008 + 1.2·0.04 = 1.0304.
    return 1.0 + c3 * u * u * u + c1 * u * u;
}

} // namespace

void MorphingShape::setProgress(qreal progress)
{
    if (qFuzzyCompare(progress, progress_))
        return;
    progress_ = progress;
    emit pointsChanged();
}

void MorphingShape::setSize(qreal size)
{
    if (qFuzzyCompare(size, size_))
        return;
    size_ = size;
    emit pointsChanged();
}

int MorphingShape::shapeCount() { return kShapes; }

double MorphingShape::radius(int index, double angle)
{
    // The modulo lets points ask for shape from + 1 = 7 and get shape 0, so the last morph leads
    // back to the first shape.
    switch (index % kShapes) {
    case 0: // soft burst
        return 0.9 + 0.1 * std::cos(10.0 * angle);
    case 1: // nine-sided cookie
        return 0.91 + 0.09 * std::cos(9.0 * angle);
    case 2: // rounded pentagon
        return 0.93 + 0.07 * std::cos(5.0 * angle);
    case 3: // pill
        // Turned by π/4 so the pill lies on a diagonal; the oval below leans the other way.
        return ellipse(1.0, 0.72, angle + std::numbers::pi / 4.0);
    case 4: // sunny
        return 0.88 + 0.12 * std::cos(8.0 * angle);
    case 5: // four-sided cookie
        return 0.86 + 0.14 * std::cos(4.0 * angle);
    default: // oval
        return ellipse(1.0, 0.78, angle - std::numbers::pi / 4.0);
    }
}

QList<QPointF> MorphingShape::points() const
{
    // Negative progress counts as 0, and progress wraps every kShapes units, so 7.5 draws the same
    // outline as 0.5.
    const double wrapped = std::fmod(std::max(0.0, double(progress_)), double(kShapes));
    const int from = int(wrapped);
    // Example: progress 2.25 gives from 2 and blend settle(0.25) ≈ 0.75, three quarters of the way
    // from the pentagon to the pill.
    const double blend = settle(wrapped - from);
    // Each morph also turns the shape a quarter and a bit further.
    const double turn = (from + blend) * (std::numbers::pi / 2.0 + 0.35);
    const double half = size_ / 2.0;

    QList<QPointF> outline;
    outline.reserve(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kSamples;
        const double r = radius(from, angle) + (radius(from + 1, angle) - radius(from, angle)) * blend;
        // Radius 1 reaches the box edge: points lie around the centre (half, half), scaled by half
        // the size.
        outline.append(QPointF(half + half * r * std::cos(angle + turn), half + half * r * std::sin(angle + turn)));
    }
    return outline;
}

} // namespace material

#include "moc_morphing_shape.cpp"
