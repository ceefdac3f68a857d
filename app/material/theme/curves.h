#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace material {

// The easing curves that the kit's own animations map their controller values through.
class Curves : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Cubic (0.0, 0.0), (0.2, 1.0).
    Q_INVOKABLE static double decelerate(double t);
    // Cubic (0.42, 0.0), (0.58, 1.0).
    Q_INVOKABLE static double easeInOut(double t);
    // Cubic (0.05, 0.7), (0.1, 1.0).
    Q_INVOKABLE static double emphasizedDecelerate(double t);
    // 2^(-10t) * sin((t - period/4) * 2pi / period) + 1; exactly 0 and 1 at the ends.
    Q_INVOKABLE static double elasticOut(double t, double period = 0.4);
};

} // namespace material
