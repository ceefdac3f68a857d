#include "main_window.h"

#include "plugin_registration.h"

MainWindow::MainWindow(QString bundleDir) : bundleDir_(std::move(bundleDir))
{
    setTitle(QStringLiteral("Draviks"));
    setMinimumSize(QSize(420, 640));
    setGeometry(120, 80, 1280, 860);
    setColor(QColor(0x19, 0x1c, 0x1b));
}

MainWindow::~MainWindow() = default;

void MainWindow::awakeFromNib()
{
    // 1. The engine's view controller with its own engine, which loads App from the bundle.
    controller_ = std::make_unique<engine::ViewController>(bundleDir_);
    // 2. The window's frame as described.
    const QRect frame = geometry();
    // 3. The controller becomes the window's content.
    controller_->installInto(*this);
    // 4. The frame stays as described.
    setGeometry(frame);
    requestUpdate();
    // 5. The native side of the platform services, in their fixed order.
    registerPlugins(controller_->registrar());
    // 6. QQuickWindow has no awakeFromNib of its own to call.
}

#include "moc_main_window.cpp"
