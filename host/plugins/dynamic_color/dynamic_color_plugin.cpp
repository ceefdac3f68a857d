/*
 * Answers "accentColor" with an asynchronous call to the desktop portal's Settings.Read for the
 * appearance accent colour. The reply is unwrapped from its variants, checked as a structure of
 * three doubles within range, and sent as an integer. Every failure along the way answers null, so
 * a caller never gets an error from this channel, only a colour or nothing.
 */
#include "dynamic_color_plugin.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace host {

namespace {

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrap(QVariant value)
{
    // Each pass peels one QDBusVariant layer, so a value wrapped twice takes two passes and stops
    // at the inner QDBusArgument.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

std::optional<QColor> DynamicColorPlugin::accentFromPortalValue(const QVariant& raw)
{
    const QVariant value = unwrap(raw);
    // An unwrapped value that is a plain type rather than a D-Bus structure is no colour.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType)
        return std::nullopt;
    double red = -1, green = -1, blue = -1;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    const auto inRange = [](double channel) { return channel >= 0.0 && channel <= 1.0; };
    // Example: (0.2, 0.4, 0.6) gives an opaque colour; any channel below 0 or above 1 gives none.
    if (!inRange(red) || !inRange(green) || !inRange(blue))
        return std::nullopt;
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

void DynamicColorPlugin::attach(engine::BinaryMessenger& messenger)
{
    engine::MethodChannel(messenger, engine::channels::kDynamicColor)
        .setMethodCallHandler([](const engine::MethodCall& call, engine::MethodResult result) {
            if (call.method != QLatin1String("accentColor")) {
                result.notImplemented();
                return;
            }
            QDBusConnection bus = QDBusConnection::sessionBus();
            // Without a session bus there is no portal to ask, so the answer is null at once.
            if (!bus.isConnected()) {
                result.success(QCborValue(QCborValue::Null));
                return;
            }
            QDBusMessage request = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
            request << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("accent-color");
            // The call gives up after 2000 ms; a timeout, like an error reply, leaves the reply
            // invalid and the answer null.
            auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(request, 2000));
            QObject::connect(
                watcher, &QDBusPendingCallWatcher::finished, watcher, [result](QDBusPendingCallWatcher* w) {
                    const QDBusPendingReply<QVariant> reply = *w;
                    const auto colour = reply.isValid() ? accentFromPortalValue(reply.value()) : std::nullopt;
                    if (colour)
                        result.success(qint64(colour->rgba()));
                    else
                        result.success(QCborValue(QCborValue::Null));
                    // The watcher was created without a parent, so it is deleted here once its one
                    // reply has been answered.
                    w->deleteLater();
                });
        });
}

} // namespace host
