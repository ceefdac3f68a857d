/*
 * Turns a scenario's JSON text into a Scenario. scenarioFromJson reads the adapter flags and
 * passes each device object to deviceFrom. deviceFrom fills the device's own fields and its
 * firmware's settings using networkFrom, failureFrom, oneOf and hexBytes. Missing keys keep the
 * defaults of the structs being filled. Values that cannot be accepted are rejected by throwing
 * std::runtime_error through refuse, which main reports.
 */
#include "scenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace bluezsim {

namespace {

// Every rejection goes through here, so callers see one exception type that carries the message.
[[noreturn]] void refuse(const QString& what) { throw std::runtime_error(what.toStdString()); }

// Maps a JSON string onto an enum member by its listed name. An absent key gives the fallback, but
// a present value that matches no name is refused, and that includes a non-string value, which
// reads as empty.
template <typename Enum>
Enum oneOf(const QJsonObject& object, const char* key, const QList<std::pair<const char*, Enum>>& names, Enum fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return fallback;
    for (const auto& [name, member] : names) {
        if (value.toString() == QLatin1String(name))
            return member;
    }
    refuse(QStringLiteral("%1: unknown value %2").arg(QLatin1String(key), value.toString()));
}

QByteArray hexBytes(const QJsonValue& value, const QString& where)
{
    const QByteArray text = value.toString().toLatin1();
    const QByteArray bytes = QByteArray::fromHex(text);
    // fromHex skips characters it cannot read, so the bytes are re-encoded and compared with the
    // lowercased text. "A0FF" round-trips to "a0ff" and passes, while "abc" becomes "0abc" and is
    // refused.
    if (bytes.toHex() != text.toLower())
        refuse(QStringLiteral("%1: not hex digits").arg(where));
    return bytes;
}

devicesim::SimulatedNetwork networkFrom(const QJsonObject& object)
{
    devicesim::SimulatedNetwork network;
    network.ssid = object.value(QLatin1String("ssid")).toString().toUtf8();
    // A numeric key that is absent or not a number keeps the SimulatedNetwork default, and the
    // BSSID always keeps its default here.
    network.channel = object.value(QLatin1String("channel")).toInt(network.channel);
    network.rssi = object.value(QLatin1String("rssi")).toInt(network.rssi);
    network.auth = object.value(QLatin1String("auth")).toInt(network.auth);
    return network;
}

FailureRule failureFrom(const QJsonObject& object)
{
    FailureRule rule{object.value(QLatin1String("characteristic")).toString().toLower(),
                     object.value(QLatin1String("operation")).toString(),
                     object.value(QLatin1String("error")).toString()};
    // Only read, write and notify are accepted, and the error name must lie under org.bluez.Error.
    if (!QStringList{QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("notify")}.contains(
            rule.operation))
        refuse(QStringLiteral("failures: unknown operation %1").arg(rule.operation));
    if (!rule.error.startsWith(QLatin1String("org.bluez.Error.")))
        refuse(QStringLiteral("failures: %1 is not an org.bluez.Error").arg(rule.error));
    return rule;
}

DeviceScenario deviceFrom(const QJsonObject& object)
{
    DeviceScenario device;
    device.address = object.value(QLatin1String("address")).toString().toUpper();
    // Only the length is checked: 17 characters fits six two-digit groups with five separators, as
    // in AA:BB:CC:DD:EE:FF.
    if (device.address.size() != 17)
        refuse(QStringLiteral("devices: %1 is not a Bluetooth address").arg(device.address));
    device.alias = object.value(QLatin1String("alias")).toString();
    // The name falls back to the alias when it is absent.
    device.name = object.value(QLatin1String("name")).toString(device.alias);
    device.rssi = qint16(object.value(QLatin1String("rssi")).toInt(device.rssi));
    for (const QJsonValue uuid : object.value(QLatin1String("uuids")).toArray())
        device.uuids.append(uuid.toString().toLower());
    const QJsonObject manufacturer = object.value(QLatin1String("manufacturerData")).toObject();
    // Keys are read as decimal text, and a key that is not a number becomes 0. A bad hex value is
    // reported under its key.
    for (auto entry = manufacturer.begin(); entry != manufacturer.end(); ++entry)
        device.manufacturerData.insert(quint16(entry.key().toUInt()), hexBytes(entry.value(), entry.key()));
    device.appearAfterMs = object.value(QLatin1String("appearAfterMs")).toInt();
    device.advertiseEveryMs = object.value(QLatin1String("advertiseEveryMs")).toInt();
    device.refuseConnect = object.value(QLatin1String("refuseConnect")).toBool();
    // Services resolve unless the scenario says false. The other flags and delays default to false
    // and 0.
    device.resolvesServices = object.value(QLatin1String("resolvesServices")).toBool(true);
    device.delayMs = object.value(QLatin1String("delayMs")).toInt();
    for (const QJsonValue rule : object.value(QLatin1String("failures")).toArray())
        device.failures.append(failureFrom(rule.toObject()));

    devicesim::ProvisioningFirmware& firmware = device.firmware;
    // The firmware keeps its own identifier unless the key is present, even when the given value
    // is empty.
    if (object.contains(QLatin1String("identifier")))
        firmware.identifierValue = object.value(QLatin1String("identifier")).toString().toUtf8();
    for (const QJsonValue network : object.value(QLatin1String("networks")).toArray())
        firmware.networks.append(networkFrom(network.toObject()));
    using devicesim::JoinOutcome;
    firmware.outcome = oneOf<JoinOutcome>(object, "outcome",
                                          {{"joins", JoinOutcome::joins},
                                           {"wrongPassword", JoinOutcome::wrongPassword},
                                           {"networkNotFound", JoinOutcome::networkNotFound},
                                           {"connectionFailed", JoinOutcome::connectionFailed}},
                                          JoinOutcome::joins);
    using devicesim::LinkDrop;
    firmware.linkDrop = oneOf<LinkDrop>(object, "linkDrop",
                                        {{"never", LinkDrop::never},
                                         {"afterApplyReply", LinkDrop::afterApplyReply},
                                         {"onStatusWrite", LinkDrop::onStatusWrite}},
                                        LinkDrop::never);
    firmware.connectingReplies = object.value(QLatin1String("connectingReplies")).toInt();
    return device;
}

} // namespace

Scenario scenarioFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse failure also leaves the document as a non-object, so this one check covers both
    // cases and reports the parser's message.
    if (!document.isObject())
        refuse(QStringLiteral("not a JSON object: %1").arg(error.errorString()));
    const QJsonObject root = document.object();
    Scenario scenario;
    const QJsonObject adapter = root.value(QLatin1String("adapter")).toObject();
    // A missing adapter object reads as empty, so the adapter is present and powered unless set to
    // false.
    scenario.adapterPresent = adapter.value(QLatin1String("present")).toBool(true);
    scenario.powered = adapter.value(QLatin1String("powered")).toBool(true);
    // A missing devices key gives no devices. A non-object entry reads as an empty object and
    // fails the address check.
    for (const QJsonValue device : root.value(QLatin1String("devices")).toArray())
        scenario.devices.append(deviceFrom(device.toObject()));
    return scenario;
}

} // namespace bluezsim
