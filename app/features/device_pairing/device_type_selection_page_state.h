#pragma once

#include "core/models/device_type.h"
#include "features/app/screen_state.h"

#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pairing {

// The device-line picker: closes with the chosen line's wire string, or with nothing when
// the user goes back. Openers read the result with chosenDeviceType().
class DeviceTypeSelectionPageState : public app::ScreenState {
    Q_OBJECT
    QML_ELEMENT
    // Each card: {"type", "title", "subtitle", "icon", "accent"} (accent: a theme colour role).
    Q_PROPERTY(QVariantList cards READ cards CONSTANT)
public:
    explicit DeviceTypeSelectionPageState(QObject* parent = nullptr);

    static QVariantList cards();
    Q_INVOKABLE void select(const QString& type) { _handleDeviceTypeSelection(type); }

private:
    void _handleDeviceTypeSelection(const QString& type);
};

// The picker's result as a device line; none when it closed without a choice.
std::optional<core::DeviceType> chosenDeviceType(const QVariant& result);

} // namespace pairing
