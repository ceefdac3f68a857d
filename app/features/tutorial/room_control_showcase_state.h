#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tutorial {

// The control slide's sample chips: label to on or off, in order. Flipping one changes
// only this slide; nothing is sent anywhere.
class RoomControlShowcaseState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
public:
    explicit RoomControlShowcaseState(QObject* parent = nullptr);

    // [{label, on}]
    QVariantList chips() const;
    Q_INVOKABLE void toggle(int index);

signals:
    void chipsChanged();

private:
    QList<QPair<QString, bool>> states_;
};

} // namespace tutorial
