#pragma once

#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

namespace platform {

enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };

QString toWireName(ConnectivityResult kind);
std::optional<ConnectivityResult> connectivityFromWireName(const QString& name);

// The current kinds of network link, and their changes as a signal.
class Connectivity : public QObject {
    Q_OBJECT
public:
    explicit Connectivity(QObject* parent = nullptr);
    explicit Connectivity(engine::BinaryMessenger& messenger, QObject* parent = nullptr);
    ~Connectivity() override;

    QCoro::Task<QList<ConnectivityResult>> checkConnectivity() const;

signals:
    // Emitted for every change the host reports; the first listener starts the stream.
    void changed(const QList<platform::ConnectivityResult>& kinds);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    engine::MethodChannel calls_;
    engine::EventChannel changes_;
    bool listening_ = false;
};

} // namespace platform
