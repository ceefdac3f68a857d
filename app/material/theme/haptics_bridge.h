#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace material {

// QML's way to the platform's haptic feedback (singleton Haptics).
class HapticsBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Haptics)
    QML_SINGLETON
public:
    static HapticsBridge* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE void lightImpact();
    Q_INVOKABLE void mediumImpact();
    Q_INVOKABLE void heavyImpact();
    Q_INVOKABLE void selectionClick();
};

} // namespace material
