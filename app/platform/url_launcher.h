#pragma once

#include "engine/method_channel.h"

#include <QCoro/QCoroTask>
#include <QUrl>

namespace platform {

class UrlLauncher {
public:
    UrlLauncher();
    explicit UrlLauncher(engine::BinaryMessenger& messenger);

    // True when the system has a handler for the URL's scheme.
    QCoro::Task<bool> canLaunch(QUrl url) const;
    // True when the system's handler took the URL.
    QCoro::Task<bool> launch(QUrl url) const;

private:
    engine::MethodChannel channel_;
};

} // namespace platform
