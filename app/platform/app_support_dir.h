#pragma once

#include "engine/method_channel.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace platform {

// The folder where App keeps what it caches (downloaded fonts).
class AppSupportDir {
public:
    AppSupportDir();
    explicit AppSupportDir(engine::BinaryMessenger& messenger);

    QCoro::Task<QString> path() const;

private:
    engine::MethodChannel channel_;
};

} // namespace platform
