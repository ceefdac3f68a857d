#pragma once

#include "core/models/device.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace reminders {

// The gang dialog's editable choice for one Orvane device: empty means all gangs; checked
// gangs keep the order in which they were checked.
class GangSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the add-action page")
    Q_PROPERTY(bool allGangs READ allGangs NOTIFY changed)
    // [{index, title, subtitle, icon, checked}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    GangSelection(core::Device device, QList<qint64> selection, QObject* parent = nullptr);

    bool allGangs() const { return _selectedGangs.isEmpty(); }
    QVariantList rows() const;
    const QList<qint64>& selectedGangs() const { return _selectedGangs; }

    Q_INVOKABLE void selectAllGangs();
    Q_INVOKABLE void setGangChecked(int index, bool checked);

signals:
    void changed();

private:
    core::Device device_;
    QList<qint64> _selectedGangs;
};

} // namespace reminders
