// The list baseline: the devices tab's own cards in a bare ListView, the rows handed to the
// model directly (no screen state, no backend, no navigator).
//   bare_list <n>
// Prints "key value" lines: shown, tap, tap_work and the scrolling gaps in ms, pss_kb.
#include "bench_home.h"
#include "probe_support.h"

#include "features/devices/device_cards_model.h"
#include "features/devices/gang_rules.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Draviks_MaterialPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_DevicesPlugin)

namespace {

using Row = app::KeyedRowModel::Row;

QVariantMap cell(int index, const char* kind, const QString& title, const QString& label, int glyph, bool on)
{
    return {{"index", index}, {"kind", kind}, {"title", title}, {"label", label}, {"glyph", glyph}, {"on", on}};
}

// Device i's card as the devices tab shows it; the first gang as given.
Row cardOf(int i, bool firstGangOn)
{
    const bench::Kind kind = bench::kindOf(i);
    const bool connected = bench::connectedAt(i);
    const QString type = kind == bench::Kind::switch3 ? QStringLiteral("orvane")
                         : kind == bench::Kind::sensor ? QStringLiteral("nimbrel")
                                                       : QStringLiteral("quilvo");
    QVariantList gangs;
    if (kind == bench::Kind::switch3) {
        for (int g = 0; g < 3; ++g) {
            const bench::GangSpec& spec = bench::kGangs[g];
            const bool on = g == 0 ? firstGangOn : spec.on;
            if (g == 1) {
                gangs.append(cell(g, "fan", QStringLiteral("Fan"), QStringLiteral("Speed %1").arg(bench::kFanLevel), 0xF168, on));
                continue;
            }
            const devices::DeviceTypeInfo info = devices::deviceTypeInfo(QString::fromLatin1(spec.connectedTo));
            gangs.append(cell(g, "gang", QString::fromLatin1(spec.name), info.label, info.glyph, on));
        }
    }
    const devices::DeviceIcon icon = devices::deviceIconFor(type);
    const int battery = bench::batteryAt(i);
    // In the order of DeviceCardsModel::Roles.
    return {QString::fromStdString(bench::deviceId(i)), QString::fromStdString(bench::deviceName(i)), connected, connected,
            icon.codePoint, icon.name, false, kind == bench::Kind::switch3,
            QString::fromLatin1(bench::kRoomNames[bench::roomAt(i)]), true, kind == bench::Kind::purifier, battery,
            devices::batteryGlyph(battery), battery <= 14, false, false, kind == bench::Kind::switch3,
            kind == bench::Kind::purifier, connected, gangs};
}

// The tab's order: online devices first.
QList<Row> cardsOf(int count)
{
    QList<Row> online;
    QList<Row> offline;
    for (int i = 0; i < count; ++i)
        (bench::connectedAt(i) ? online : offline).append(cardOf(i, bench::kGangs[0].on));
    return online + offline;
}

void loadBundleFonts()
{
    const QDir fonts(QStringLiteral(DRAVIKS_BUNDLE_FONT_DIR));
    for (const QString& file : fonts.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

int run(int count)
{
    loadBundleFonts();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    devices::DeviceCardsModel model;
    QQuickWindow window;
    window.resize(1280, 860);
    bench::FrameClock frames(window);
    window.show();
    bench::untilFramed(window, frames, [] { return true; });

    const bench::Clock::time_point shownStart = bench::Clock::now();
    model.setRows(cardsOf(count));
    engine.rootContext()->setContextProperty(QStringLiteral("cardsModel"), &model);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Draviks.Material
import Draviks.Devices
Rectangle {
    color: Theme.surface
    property alias list: list
    ListView {
        id: list
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 24
        spacing: 12
        clip: true
        model: cardsModel
        delegate: DeviceCard { x: 16; width: list.width - 32 }
    }
})", QUrl(QStringLiteral("qrc:/bench/BareList.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    auto* list = root->property("list").value<QQuickItem*>();
    if (!bench::untilFramed(window, frames, [&] { return list->property("count").toInt() == count; })) {
        std::fprintf(stderr, "the bare list did not show %d cards\n", count);
        return 1;
    }
    bench::print("shown", bench::msSince(shownStart));
    bench::print("pss_kb", bench::pssKb());
    bench::idle(600);

    const Row tapped = cardOf(0, !bench::kGangs[0].on);
    bench::Clock::time_point tapStart;
    int before = 0;
    const double work = bench::workOf([&] {
        before = frames.count();
        tapStart = bench::Clock::now();
        model.updateRow(tapped);
        bench::untilFrameAfter(frames, before);
        bench::print("tap", bench::msSince(tapStart));
    });
    bench::print("tap_work", work);

    bench::measureScrolling(frames, *list);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const int count = application.arguments().value(1).toInt();
    if (count <= 0) {
        std::fprintf(stderr, "usage: bare_list <n>\n");
        return 2;
    }
    return run(count);
}
