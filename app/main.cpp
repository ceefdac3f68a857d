#include "engine/app_host.h"
#include "platform/platform_messenger.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

// The engine calls this once, on the UI thread, after the host has registered its plug-ins.
extern "C" __attribute__((visibility("default"))) void draviks_app_main(engine::AppHost* host)
{
    platform::setMessenger(&host->messenger());

    QQmlComponent component(&host->qmlEngine());
    component.setData(R"(
        import QtQuick
        Rectangle {
            color: "#191c1b"
            Text {
                anchors.centerIn: parent
                text: "Dravik"
                color: "#4ecca3"
                font.pixelSize: 48
            }
        }
    )", QUrl(QStringLiteral("qrc:/draviks/Root.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        qCritical("%s", qPrintable(component.errorString()));
        return;
    }
    host->showRoot(root);
}
