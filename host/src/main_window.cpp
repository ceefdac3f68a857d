#include "main_window.h"

#include "app_files_of_program.h"
#include "plugin_registration.h"
#include "window_fit.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The window as described: its place, size and the least size its pages are laid out for.
constexpr QRect kDescribedFrame(120, 80, 1280, 860);
constexpr QSize kMinimumSize(420, 640);

// The available area of the screen the described frame starts on, else of the primary screen.
QRect availableArea()
{
    QScreen* screen = QGuiApplication::screenAt(kDescribedFrame.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

MainWindow::MainWindow(QString bundleDir) : bundleDir_(std::move(bundleDir))
{
    setTitle(QStringLiteral("Dravik"));
    // A smaller screen gets the window shrunk to its free area, all of it on screen.
    const QRect available = availableArea();
    setMinimumSize(available.isEmpty() ? kMinimumSize : kMinimumSize.boundedTo(available.size()));
    setGeometry(fitIntoArea(kDescribedFrame, available));
    setColor(QColor(0x19, 0x1c, 0x1b));
}

MainWindow::~MainWindow() = default;

void MainWindow::awakeFromNib()
{
    // 1. The engine's view controller with its own engine, which loads App from the bundle.
    controller_ = std::make_unique<engine::ViewController>(
        bundleDir_.isEmpty() ? appFilesOfProgram() : engine::AppFiles::inBundle(bundleDir_));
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
