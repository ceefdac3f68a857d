#pragma once

#include "core/models/device.h"
#include "core/models/room.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace reminders {

// What the actions tab hands a creating page: its devices and rooms as they were when the
// page opened, and the callback that reloads the tab and closes the page.
class ActionFormContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the actions tab")
public:
    ActionFormContext(QList<core::Device> devices, QList<core::Room> rooms, std::function<void()> onCreated,
                      QObject* parent = nullptr)
        : QObject(parent), devices(std::move(devices)), rooms(std::move(rooms)), onCreated(std::move(onCreated))
    {
    }

    const QList<core::Device> devices;
    const QList<core::Room> rooms;
    const std::function<void()> onCreated;
};

} // namespace reminders
