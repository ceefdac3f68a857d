#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace host {

// Tells when the machine's links, addresses or routes change, from the kernel's routing
// socket: Qt's network information backends may never signal (GLib's where no network
// service runs), and the links must still be followed. Where the socket cannot be opened,
// available() is false and nothing is ever reported.
class LinkWatcher final : public QObject {
    Q_OBJECT
public:
    explicit LinkWatcher(QObject* parent = nullptr);
    ~LinkWatcher() override;

    bool available() const { return fd_ >= 0; }

signals:
    // Once for a burst of kernel messages, shortly after the last of them.
    void changed();

private:
    void drain();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer settle_;
};

} // namespace host
