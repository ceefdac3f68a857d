/*
 * Reports the host's current kinds of network link through a method channel and forwards its
 * change events as the changed signal. Wire names map to ConnectivityResult through one shared
 * table used in both directions. The event stream starts with the first connection to changed and
 * is cancelled only when the object is destroyed.
 */
#include "platform/connectivity.h"

#include "engine/channel_names.h"
#include "platform/channel_call.h"
#include "platform/platform_messenger.h"

#include <QCborArray>
#include <QMetaMethod>
#include <QPointer>

namespace platform {

namespace {

// Each enumerator appears exactly once, so a lookup in either direction finds at most one entry.
constexpr std::pair<ConnectivityResult, const char*> kNames[] = {
    {ConnectivityResult::bluetooth, "bluetooth"}, {ConnectivityResult::wifi, "wifi"},
    {ConnectivityResult::ethernet, "ethernet"},   {ConnectivityResult::mobile, "mobile"},
    {ConnectivityResult::none, "none"},           {ConnectivityResult::vpn, "vpn"},
    {ConnectivityResult::other, "other"},
};

// Unknown names are skipped and an empty result becomes [none]: ["wifi", "satellite"] gives
// [wifi], while [] or a non-array reply gives [none].
QList<ConnectivityResult> kindsFrom(const QCborValue& value)
{
    QList<ConnectivityResult> kinds;
    for (const QCborValue& item : value.toArray()) {
        if (const auto kind = connectivityFromWireName(item.toString()))
            kinds.append(*kind);
    }
    if (kinds.isEmpty())
        kinds.append(ConnectivityResult::none);
    return kinds;
}

} // namespace

QString toWireName(ConnectivityResult kind)
{
    for (const auto& [k, name] : kNames) {
        if (k == kind)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("other");
}

std::optional<ConnectivityResult> connectivityFromWireName(const QString& name)
{
    for (const auto& [k, n] : kNames) {
        // The comparison is exact and case-sensitive, so "WiFi" is not recognised.
        if (name == QLatin1String(n))
            return k;
    }
    return std::nullopt;
}

Connectivity::Connectivity(QObject* parent) : Connectivity(platform::messenger(), parent) {}

Connectivity::Connectivity(engine::BinaryMessenger& messenger, QObject* parent)
    : QObject(parent), calls_(messenger, engine::channels::kConnectivity),
      changes_(messenger, engine::channels::kConnectivityChanges)
{
}

Connectivity::~Connectivity()
{
    if (listening_)
        changes_.cancel();
}

QCoro::Task<QList<ConnectivityResult>> Connectivity::checkConnectivity() const
{
    co_return kindsFrom(co_await callMethod(calls_, QStringLiteral("check")));
}

void Connectivity::connectNotify(const QMetaMethod& signal)
{
    if (listening_ || signal != QMetaMethod::fromSignal(&Connectivity::changed))
        return;
    listening_ = true;
    QPointer<Connectivity> self(this);
    // The QPointer makes events that arrive after the object is gone do nothing.
    changes_.listen({}, [self](const engine::StreamEvent& event) {
        if (self && event.kind == engine::StreamEvent::Kind::Data)
            emit self->changed(kindsFrom(event.value));
    });
}

} // namespace platform

#include "moc_connectivity.cpp"
