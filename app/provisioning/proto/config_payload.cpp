/*
 * Builds the serialized protobuf requests of the provisioning protocol and decodes its Wi-Fi
 * configuration replies. It also names enumeration values for console lines. Each request sets its
 * message type and creates the matching empty command, so the command field is present on the wire
 * even when it carries no data.
 */
#include "provisioning/proto/config_payload.h"

#include "failure/failure.h"

namespace provisioning {

namespace {

QByteArray serialized(const google::protobuf::MessageLite& message)
{
    return QByteArray::fromStdString(message.SerializeAsString());
}

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

template <typename Enum>
QString nameOr(const std::string& name, Enum value)
{
    // A generated _Name function returns an empty name for a value the schema lacks; the number is
    // shown instead, for example 42.
    return name.empty() ? QString::number(static_cast<int>(value)) : QString::fromStdString(name);
}

} // namespace

QByteArray sessionRequest()
{
    prov::SessionData data;
    // mutable_sc creates the empty session command, so sec0 is serialized even though it has no
    // fields set.
    data.mutable_sec0()->mutable_sc();
    return serialized(data);
}

QByteArray getStatusRequest()
{
    prov::wifi::WifiConfigPayload payload;
    payload.set_msg(prov::wifi::WIFI_CONFIG_MSG_TYPE_CMD_GET_STATUS);
    payload.mutable_cmd_get_status();
    return serialized(payload);
}

QByteArray setConfigRequest(const QString& ssid, const QString& passphrase)
{
    prov::wifi::WifiConfigPayload payload;
    payload.set_msg(prov::wifi::WIFI_CONFIG_MSG_TYPE_CMD_SET_CONFIG);
    prov::wifi::CmdSetConfig* command = payload.mutable_cmd_set_config();
    // Texts are sent as UTF-8 bytes, so non-ASCII letters in an SSID travel as multibyte
    // sequences.
    command->set_ssid(utf8(ssid));
    command->set_passphrase(utf8(passphrase));
    return serialized(payload);
}

QByteArray applyConfigRequest()
{
    prov::wifi::WifiConfigPayload payload;
    payload.set_msg(prov::wifi::WIFI_CONFIG_MSG_TYPE_CMD_APPLY_CONFIG);
    payload.mutable_cmd_apply_config();
    return serialized(payload);
}

prov::wifi::WifiConfigPayload decodeWifiConfigPayload(const QByteArray& reply)
{
    prov::wifi::WifiConfigPayload payload;
    // The size is cast to int, the length type ParseFromArray takes, and an empty array parses as
    // a default payload.
    if (!payload.ParseFromArray(reply.constData(), static_cast<int>(reply.size())))
        throw core::FormatFailure("InvalidProtocolBufferException: the reply is not a valid WifiConfigPayload");
    return payload;
}

QString enumName(prov::Status value) { return nameOr(prov::Status_Name(value), value); }

QString enumName(prov::wifi::WifiStationState value) { return nameOr(prov::wifi::WifiStationState_Name(value), value); }

QString enumName(prov::wifi::WifiConnectFailedReason value)
{
    return nameOr(prov::wifi::WifiConnectFailedReason_Name(value), value);
}

QString enumName(prov::wifi::WifiAuthMode value) { return nameOr(prov::wifi::WifiAuthMode_Name(value), value); }

} // namespace provisioning
