// The floor for a growing list: a bare Qt Quick program that makes the same GET requests as
// the program's screen to the same stand-in backend, parses the answers on a worker thread,
// fills a QAbstractListModel and shows a ListView, made lazily, of plain cards (rectangles,
// texts, the icon font and Manrope) showing what the program's cards show.
//   bare_list <list> <server url> <n>
// Signs in, compiles its QML and draws its fonts before the timed part, as the program has
// before a tab is opened. Prints the "key value" lines of reportShownAndScrolled.
#include "bench_lists.h"
#include "probe_support.h"

#include "backend/demo_data.h"

#include <QAbstractListModel>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using Fields = QStringList;

// A row is the texts its card shows, first the title.
class CardsModel : public QAbstractListModel {
public:
    // A flat list: any valid parent has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    // Only Qt::UserRole, named "fields" for QML, carries data: the whole QStringList of a row; any
    // other role or an invalid index gives an empty QVariant.
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::UserRole && index.isValid() ? QVariant(rows_.at(index.row())) : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole, "fields"}}; }
    // One full reset per answer set, so the ListView drops its delegates and makes new ones lazily
    // for the rows in view.
    void setRows(QList<Fields> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

private:
    QList<Fields> rows_;
};

// The records of a list answer: the array it holds.
QJsonArray recordsOf(const QByteArray& answer)
{
    // Text that is not a JSON object gives an empty object and so an empty array. QJsonObject
    // iterates keys in sorted order, so with several arrays the one whose key sorts first is
    // taken; a number such as "total" is skipped.
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isArray())
            return it.value().toArray();
    }
    return {};
}

// Maps id to name; a repeated id keeps the last name, and records without an id all share the
// empty key.
QHash<QString, QString> namesById(const QJsonArray& records)
{
    QHash<QString, QString> names;
    for (const QJsonValue& record : records)
        names.insert(record[QLatin1String("id")].toString(), record[QLatin1String("name")].toString());
    return names;
}

// counted(1, "device", "devices") gives "1 device"; 0 and 2 take the plural, as in "0 devices".
QString counted(qsizetype n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// A missing or non-boolean is_connected reads as Offline.
QString onlineText(const QJsonValue& record)
{
    return record[QLatin1String("is_connected")].toBool() ? QStringLiteral("Online") : QStringLiteral("Offline");
}

// Online records first, as the program's device lists show them.
QList<Fields> onlineFirst(const QJsonArray& records, const std::function<Fields(const QJsonValue&)>& card)
{
    // Stable within each group: online records keep their answer order, then offline ones keep
    // theirs.
    QList<Fields> online;
    QList<Fields> offline;
    for (const QJsonValue& record : records)
        (record[QLatin1String("is_connected")].toBool() ? online : offline).append(card(record));
    return online + offline;
}

// answers[0] holds devices and answers[1] rooms, in the order of the list's GET paths. An unknown
// room_id shows an empty room name.
QList<Fields> deviceCards(const QList<QJsonArray>& answers)
{
    const QHash<QString, QString> rooms = namesById(answers[1]);
    return onlineFirst(answers[0], [&](const QJsonValue& device) {
        Fields fields{device[QLatin1String("name")].toString(),
                      rooms.value(device[QLatin1String("room_id")].toString()), onlineText(device)};
        // Only this type gets a battery chip, such as "87%".
        if (device[QLatin1String("type")].toString() == QLatin1String("quilvo"))
            fields.append(QStringLiteral("%1%").arg(device[QLatin1String("battery_level")].toInt()));
        // One chip per gang, as "name · state"; toString() yields an empty text when state is not
        // a JSON string.
        for (const QJsonValue& gang : device[QLatin1String("status")][QLatin1String("gangs")].toArray())
            fields.append(gang[QLatin1String("name")].toString() + QStringLiteral(" · ") +
                          gang[QLatin1String("state")].toString());
        return fields;
    });
}

// answers[0] holds units, answers[1] rooms and answers[2] devices; only rooms of the default unit
// become cards.
QList<Fields> roomCards(const QList<QJsonArray>& answers)
{
    QString unit;
    for (const QJsonValue& record : answers[0]) {
        // The last unit marked default wins; with none, unit stays empty and only rooms whose
        // unit_id is missing or not a string match it.
        if (record[QLatin1String("is_default")].toBool())
            unit = record[QLatin1String("id")].toString();
    }
    QHash<QString, int> devices;
    QHash<QString, bool> lightsOn;
    QHash<QString, QString> readings;
    for (const QJsonValue& device : answers[2]) {
        const QString room = device[QLatin1String("room_id")].toString();
        // operator[] starts an unseen room at zero before the count.
        ++devices[room];
        for (const QJsonValue& gang : device[QLatin1String("status")][QLatin1String("gangs")].toArray()) {
            // A room gets a lights entry only when it has a light gang; the entry turns true once
            // any light gang's state is the text "on".
            if (gang[QLatin1String("connected_to")].toString() == QLatin1String("light"))
                lightsOn[room] = lightsOn.value(room) || gang[QLatin1String("state")].toString() == QLatin1String("on");
        }
        const QJsonValue sensors = device[QLatin1String("sensor_data")];
        // Rooms keep the reading of their last device with a numeric temperature; temperature 21.5
        // and humidity 40 give "21.5 °C · 40 %", and a missing humidity prints as 0.
        if (sensors[QLatin1String("temperature")].isDouble())
            readings.insert(room, QStringLiteral("%1 °C · %2 %")
                                      .arg(sensors[QLatin1String("temperature")].toDouble())
                                      .arg(sensors[QLatin1String("humidity")].toDouble()));
    }
    QList<Fields> cards;
    for (const QJsonValue& room : answers[1]) {
        const QString id = room[QLatin1String("id")].toString();
        if (room[QLatin1String("unit_id")].toString() != unit)
            continue;
        // A room that no device names shows "0 devices".
        Fields fields{room[QLatin1String("name")].toString(), counted(devices.value(id), "device", "devices")};
        // No lights chip for a room without light gangs.
        if (lightsOn.contains(id))
            fields.append(lightsOn.value(id) ? QStringLiteral("Lights on") : QStringLiteral("Lights off"));
        if (readings.contains(id))
            fields.append(readings.value(id));
        cards.append(fields);
    }
    return cards;
}

// Reminders come from answers[2] and device names from answers[0]; an unknown device_id shows an
// empty name.
QList<Fields> reminderCards(const QList<QJsonArray>& answers)
{
    const QHash<QString, QString> devices = namesById(answers[0]);
    QList<Fields> cards;
    for (const QJsonValue& reminder : answers[2]) {
        QStringList gangs;
        // gang_index is zero-based and shown one-based: [0, 2] reads "Gang 1, Gang 3".
        for (const QJsonValue& gang : reminder[QLatin1String("gang_index")].toArray())
            gangs.append(QStringLiteral("Gang %1").arg(gang.toInt() + 1));
        cards.append({reminder[QLatin1String("name")].toString(),
                      devices.value(reminder[QLatin1String("device_id")].toString()),
                      reminder[QLatin1String("status")].toString(),
                      reminder[QLatin1String("scheduled_time")].toString(), gangs.join(QStringLiteral(", "))});
    }
    return cards;
}

// Automations come from answers[3] and room names from answers[1].
QList<Fields> automationCards(const QList<QJsonArray>& answers)
{
    const QHash<QString, QString> rooms = namesById(answers[1]);
    QList<Fields> cards;
    for (const QJsonValue& automation : answers[3]) {
        // Each arg() fills the lowest placeholders still open: the two strings take %1 and %2, the
        // threshold %3 and the room %4, so "temperature", "above", 25 and Kitchen give "When
        // temperature is above 25 in Kitchen".
        cards.append(
            {automation[QLatin1String("name")].toString(),
             QStringLiteral("When %1 is %2 %3 in %4")
                 .arg(automation[QLatin1String("sensor_type")].toString(),
                      automation[QLatin1String("condition")].toString())
                 .arg(automation[QLatin1String("threshold")].toDouble())
                 .arg(rooms.value(automation[QLatin1String("room_id")].toString())),
             automation[QLatin1String("enabled")].toBool() ? QStringLiteral("Active") : QStringLiteral("Paused"),
             counted(automation[QLatin1String("trigger_count")].toInt(), "trigger", "triggers")});
    }
    return cards;
}

// Units come from answers[0]; the default unit carries one more chip.
QList<Fields> unitCards(const QList<QJsonArray>& answers)
{
    QList<Fields> cards;
    for (const QJsonValue& unit : answers[0]) {
        Fields fields{unit[QLatin1String("name")].toString(), unit[QLatin1String("type")].toString(),
                      unit[QLatin1String("address")].toString(),
                      counted(unit[QLatin1String("room_count")].toInt(), "room", "rooms"),
                      counted(unit[QLatin1String("device_count")].toInt(), "device", "devices")};
        if (unit[QLatin1String("is_default")].toBool())
            fields.append(QStringLiteral("Default"));
        cards.append(fields);
    }
    return cards;
}

// Devices come from answers[0] and owner names from users in answers[2]; only devices whose
// registration_status is exactly "registered" are listed.
QList<Fields> adminDeviceCards(const QList<QJsonArray>& answers)
{
    const QHash<QString, QString> owners = namesById(answers[2]);
    QJsonArray registered;
    for (const QJsonValue& device : answers[0]) {
        if (device[QLatin1String("registration_status")].toString() == QLatin1String("registered"))
            registered.append(device);
    }
    return onlineFirst(registered, [&](const QJsonValue& device) {
        return Fields{device[QLatin1String("name")].toString(),
                      owners.value(device[QLatin1String("user_id")].toString(), QStringLiteral("Unassigned")),
                      onlineText(device), device[QLatin1String("type")].toString()};
    });
}

// Users come from answers[0] and devices from answers[1]; a user without devices shows "0
// devices".
QList<Fields> userCards(const QList<QJsonArray>& answers)
{
    QHash<QString, int> devices;
    for (const QJsonValue& device : answers[1])
        ++devices[device[QLatin1String("user_id")].toString()];
    QList<Fields> cards;
    for (const QJsonValue& user : answers[0]) {
        const QString email = user[QLatin1String("email")].toString();
        // An absent or empty email shows "No email".
        cards.append({user[QLatin1String("name")].toString(), email.isEmpty() ? QStringLiteral("No email") : email,
                      counted(devices.value(user[QLatin1String("id")].toString()), "device", "devices")});
    }
    return cards;
}

// Runs on a pool thread: it reads only the copies of the answers it is given and never touches the
// model. Kinds that show the same cards share a builder.
QList<Fields> cardsOf(bench::ListKind kind, const QList<QByteArray>& answers)
{
    QList<QJsonArray> records;
    for (const QByteArray& answer : answers)
        records.append(recordsOf(answer));
    switch (kind) {
    case bench::ListKind::devices:
        return deviceCards(records);
    case bench::ListKind::rooms:
    case bench::ListKind::roomDevices:
        return roomCards(records);
    case bench::ListKind::reminders:
        return reminderCards(records);
    case bench::ListKind::automations:
        return automationCards(records);
    case bench::ListKind::units:
    case bench::ListKind::unitSheet:
        return unitCards(records);
    case bench::ListKind::adminDevices:
        return adminDeviceCards(records);
    case bench::ListKind::users:
        return userCards(records);
    }
    // Reached only for a value outside the listed kinds, which gives no cards.
    return {};
}

// The card: a glyph, the title, the second text and the rest as chips.
constexpr const char* kListQml = R"(
import QtQuick
Rectangle {
    color: "#191c1b"
    property alias list: list
    ListView {
        id: list
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 24
        spacing: 12
        clip: true
        model: cardsModel
        delegate: Rectangle {
            required property var fields
            x: 16
            width: list.width - 32
            height: column.implicitHeight + 32
            radius: 20
            color: "#242b29"
            border.width: 1
            border.color: "#3f4945"
            Text {
                x: 16
                y: 16
                text: "\ue88a"
                font.family: "Material Symbols Outlined"
                font.pixelSize: 24
                color: "#8ad5c0"
            }
            Column {
                id: column
                x: 56
                y: 16
                width: parent.width - 72
                spacing: 6
                Text {
                    width: parent.width
                    text: fields[0]
                    font.family: "Manrope"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: "#e0e3e1"
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: fields[1]
                    font.family: "Manrope"
                    font.pixelSize: 14
                    color: "#bfc9c4"
                    elide: Text.ElideRight
                }
                Row {
                    spacing: 8
                    Repeater {
                        model: fields.slice(2)
                        Rectangle {
                            required property string modelData
                            width: chip.implicitWidth + 20
                            height: 28
                            radius: 8
                            color: "#323836"
                            Text {
                                id: chip
                                anchors.centerIn: parent
                                text: modelData
                                font.family: "Manrope"
                                font.pixelSize: 12
                                color: "#bfc9c4"
                            }
                        }
                    }
                }
            }
        }
    }
}
)";

// Registers every file in the directory, so the "Manrope" and icon families that the QML names
// exist before any text is made; a file that fails to load is skipped without a message.
void loadBundleFonts()
{
    const QDir fonts(QStringLiteral(DRAVIKS_BUNDLE_FONT_DIR));
    for (const QString& file : fonts.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

// An empty token leaves out the Authorization header, as the sign-in request needs.
QNetworkRequest requestTo(const QString& server, const QString& path, const QByteArray& token)
{
    QNetworkRequest request(QUrl(server + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token);
    return request;
}

// Blocks in a local event loop until the reply finishes; the unique_ptr deletes the reply
// afterwards. A failed request, or an answer without a "token" string, gives an empty token.
QByteArray signIn(QNetworkAccessManager& network, const QString& server, bool admin)
{
    const backend::DemoAccount& account = admin ? backend::demoAdmin : backend::demoOwner;
    const QJsonObject body{{QStringLiteral("email"), QLatin1String(account.email)},
                           {QStringLiteral("password"), QLatin1String(account.password)}};
    std::unique_ptr<QNetworkReply> reply(network.post(requestTo(server, QStringLiteral("/api/login"), {}),
                                                      QJsonDocument(body).toJson(QJsonDocument::Compact)));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("token")).toString().toUtf8();
}

// Everything before the StallMeter is setup; the timed part covers creating the list, the
// requests, the parse and the first full show.
int run(const bench::ListSpec& spec, const QString& server, int count)
{
    loadBundleFonts();
    QNetworkAccessManager network;
    const QByteArray token = signIn(network, server, spec.admin);
    if (token.isEmpty()) {
        std::fprintf(stderr, "bare_list: the sign-in failed\n");
        return 1;
    }
    // The model is a context property set before the component is created, so every object made
    // from it sees cardsModel.
    QQmlEngine engine;
    CardsModel model;
    engine.rootContext()->setContextProperty(QStringLiteral("cardsModel"), &model);
    QQmlComponent component(&engine);
    // The URL only names the inline QML, as in its error messages; the text comes from kListQml.
    component.setData(kListQml, QUrl(QStringLiteral("qrc:/bench/BareList.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    // Fixed window size, so the number of cards in view stays the same from run to run.
    window.resize(1280, 860);
    bench::FrameClock frames(window);
    window.show();
    // The program has drawn its fonts before it opens a list: one card of every letter and
    // digit first, so that the glyphs are cached on this side too.
    {
        // Six copies of the glyph text fill the title, the second line and four chips, so each of
        // the three text styles draws every one of these characters once.
        const QString glyphs =
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 @.·%°-:");
        model.setRows({Fields(6, glyphs)});
        // This warm-up list is destroyed when the block ends.
        const std::unique_ptr<QQuickItem> warm(qobject_cast<QQuickItem*>(component.create()));
        warm->setParentItem(window.contentItem());
        warm->setSize(window.size());
        bench::untilFramed(window, frames, [] { return true; });
    }
    // Empties the model so the timed list starts with no rows, and lets a frame be drawn after the
    // warm-up card is gone.
    model.setRows({});
    bench::untilFramed(window, frames, [] { return true; });
    // Checked only after frames have been drawn.
    if (!bench::drawsWithOpenGl(window)) {
        std::fprintf(stderr, "bare_list: the window does not draw with OpenGL\n");
        return 1;
    }
    // Lets the window settle for 500 ms before timing starts.
    bench::idle(500);

    const bench::StallMeter stalls;
    const bench::Clock::time_point start = bench::Clock::now();
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    // The ListView through the root's "list" alias, for reading its count.
    auto* list = root->property("list").value<QQuickItem*>();

    // Every GET goes out at once, before any answer arrives.
    QList<QNetworkReply*> replies;
    for (const QString& path : spec.gets)
        replies.append(network.get(requestTo(server, path, token)));
    // finished reaches the main thread, so the model is reset on the thread that owns it.
    QFutureWatcher<QList<Fields>> parsed;
    QObject::connect(&parsed, &QFutureWatcher<QList<Fields>>::finished, &model,
                     [&] { model.setRows(parsed.result()); });
    // One counter shared by all the reply handlers: with three GETs only the third finished signal
    // goes on, and then the answers are read in the order of spec.gets, not in the order they
    // arrived, so the builders can pick them by position.
    auto answered = std::make_shared<int>(0);
    for (QNetworkReply* reply : replies) {
        QObject::connect(reply, &QNetworkReply::finished, &model, [&, answered] {
            if (++*answered < replies.size())
                return;
            QList<QByteArray> answers;
            for (QNetworkReply* each : replies)
                answers.append(each->readAll());
            // QtConcurrent::run stores copies of kind and answers in the task before cardsOf runs
            // on the pool.
            parsed.setFuture(QtConcurrent::run(cardsOf, spec.kind, answers));
        });
    }
    const bool shown = bench::reportShownAndScrolled(window, frames, start, stalls, [&]() -> QQuickItem* {
        // Done once the ListView counts at least as many rows as rowsOf expects for this list and
        // n.
        return list->property("count").toInt() >= bench::rowsOf(spec.kind, count) ? list : nullptr;
    });
    // The replies are deleted only after the wait, since the handlers above read them.
    qDeleteAll(replies);
    // Exit code 1 covers setup or showing failures; 2 is kept for bad arguments.
    if (!shown) {
        std::fprintf(stderr, "bare_list: the list did not show %d cards\n", count);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    // An unknown list name gives no spec and ends in the usage text.
    const std::optional<bench::ListSpec> spec = bench::listNamed(application.arguments().value(1));
    const QString server = application.arguments().value(2);
    // A count that is not a number reads as 0 and is refused by the check below.
    const int count = application.arguments().value(3).toInt();
    if (!spec || server.isEmpty() || count <= 0) {
        std::fprintf(stderr, "usage: bare_list <list> <server url> <n>\n");
        return 2;
    }
    return run(*spec, server, count);
}
