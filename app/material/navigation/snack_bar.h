#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace material {

// One message of the snack-bar host: one text without line breaks, shown whole (wrapped as
// needed) for 4 s unless a screen asks for another time, in the theme's colours unless it
// gives its own.
struct SnackBar {
    QString text;
    int durationMs = 4000;
    QColor backgroundColor; // invalid: inverse surface
    QColor textColor;       // invalid: on inverse surface
    QString actionLabel;
    std::function<void()> onAction;
    qreal cornerRadius = 4;
    QString leadingIcon; // a symbol name in front of the text, in the text's colour
};

// What the QML host draws for the snack bar on screen.
class SnackBarView {
    Q_GADGET
    QML_VALUE_TYPE(snackBarView)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(QString actionLabel MEMBER actionLabel CONSTANT)
    Q_PROPERTY(bool hasAction READ hasAction CONSTANT)
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius CONSTANT)
    Q_PROPERTY(QString leadingIcon MEMBER leadingIcon CONSTANT)
public:
    QString text;
    QColor backgroundColor;
    QColor textColor;
    QString actionLabel;
    qreal cornerRadius = 4;
    QString leadingIcon;
    bool hasAction() const { return !actionLabel.isEmpty(); }
};

} // namespace material
