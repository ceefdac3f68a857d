#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace core {
class UnitProvider;
}

namespace tutorial {

// The cards of the units slide: one per unit loaded in the provided UnitProvider, in its
// order, following its changes; three sample properties while none is loaded.
class UnitsShowcaseState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // [{name, type, roomsLabel, badge}]
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
public:
    explicit UnitsShowcaseState(QObject* parent = nullptr);

    QVariantList cards() const { return cards_; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void cardsChanged();

private:
    void rebuild();

    QPointer<core::UnitProvider> units_;
    QVariantList cards_;
};

} // namespace tutorial
