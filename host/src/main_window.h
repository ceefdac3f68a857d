#pragma once

#include "engine/view_controller.h"

#include <QQuickWindow>

#include <memory>

// The one application window. Its size, position and title are the host's own description;
// awakeFromNib() puts the engine's view controller into it.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    // bundleDir: where lib/libapp.so and data/ are; by default App's files are looked for
    // beside the executable, as bundled or as installed.
    explicit MainWindow(QString bundleDir = {});
    ~MainWindow() override;

    void awakeFromNib();
    engine::ViewController* viewController() const { return controller_.get(); }

private:
    QString bundleDir_;
    std::unique_ptr<engine::ViewController> controller_;
};
