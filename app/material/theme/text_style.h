#pragma once

#include <QFont>
#include <QObject>

namespace material {

// One role of the type scale: the family, size, weight, letter spacing and line height
// (a multiple of the size) that text of that role is drawn with.
class TextStyle {
    Q_GADGET
    Q_PROPERTY(QString family MEMBER family CONSTANT)
    Q_PROPERTY(qreal size MEMBER size CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(qreal letterSpacing MEMBER letterSpacing CONSTANT)
    Q_PROPERTY(qreal height MEMBER height CONSTANT)
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)
    Q_PROPERTY(QFont font READ font CONSTANT)
public:
    QString family;
    qreal size = 14;
    int weight = 400;
    qreal letterSpacing = 0;
    qreal height = 1.4;

    qreal lineHeight() const { return size * height; }
    QFont font() const;

    bool operator==(const TextStyle&) const = default;
};

// The fifteen roles of the type scale, in the app's family.
struct TypeScale {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    static TypeScale standard(const QString& family);
};

} // namespace material
