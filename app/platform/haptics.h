#pragma once

#include <QObject>

namespace platform {

// Haptic feedback. A desktop has no haptic engine, so nothing is felt; the signal lets
// tests see which feedback was asked for and in which order.
class Haptics : public QObject {
    Q_OBJECT
public:
    enum class Kind { lightImpact, mediumImpact, heavyImpact, selectionClick };
    Q_ENUM(Kind)

    static Haptics& instance();

    Q_INVOKABLE void lightImpact() { emit performed(Kind::lightImpact); }
    Q_INVOKABLE void mediumImpact() { emit performed(Kind::mediumImpact); }
    Q_INVOKABLE void heavyImpact() { emit performed(Kind::heavyImpact); }
    Q_INVOKABLE void selectionClick() { emit performed(Kind::selectionClick); }

signals:
    void performed(platform::Haptics::Kind kind);
};

} // namespace platform
