#include "engine/app_host.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

// Shows one item and closes the window once its first frame is on screen.
extern "C" __attribute__((visibility("default"))) void draviks_app_main(engine::AppHost* host)
{
    auto* root = new QQuickItem;
    host->showRoot(root);
    QQuickWindow* window = root->window();
    if (!window)
        return;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [window] { QTimer::singleShot(0, window, &QQuickWindow::close); },
        Qt::SingleShotConnection);
    window->requestUpdate();
}
