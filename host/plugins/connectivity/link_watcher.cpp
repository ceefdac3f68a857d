#include "link_watcher.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace host {

namespace {

// A link going up brings its addresses and routes a moment later; one look after they settle.
constexpr auto kSettle = std::chrono::milliseconds(150);

} // namespace

LinkWatcher::LinkWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettle);
    connect(&settle_, &QTimer::timeout, this, &LinkWatcher::changed);

    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0)
        return;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_IFADDR | RTMGRP_IPV6_ROUTE;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &LinkWatcher::drain);
}

LinkWatcher::~LinkWatcher()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void LinkWatcher::drain()
{
    // What the messages say does not matter: the interfaces are read afresh after them. A
    // socket that overflowed (ENOBUFS) lost some, which is a change all the same.
    char buffer[8192];
    for (;;) {
        const ssize_t received = ::recv(fd_, buffer, sizeof buffer, 0);
        if (received > 0 || (received < 0 && (errno == EINTR || errno == ENOBUFS)))
            continue;
        break;
    }
    settle_.start();
}

} // namespace host

#include "moc_link_watcher.cpp"
