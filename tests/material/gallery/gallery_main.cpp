// Writes a picture of every control and shared component, in light and dark, to the
// folder given as the first argument: scripts/screens runs it.
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"
#include "platform/fonts.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

// These lines import the statically linked plugins of the two QML modules, so that Host.qml and
// the pages can import them.
Q_IMPORT_QML_PLUGIN(Draviks_MaterialPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_WidgetsPlugin)

namespace {

// settleMs is how long a shown page waits before its picture is taken. The Feedback and Components
// pages get longer waits.
struct Shot {
    QString page;
    QSize size;
    int settleMs;
};

const QList<Shot>& shots()
{
    static const QList<Shot> list{
        {QStringLiteral("Buttons"), {960, 640}, 600},      {QStringLiteral("Inputs"), {960, 720}, 600},
        {QStringLiteral("Selection"), {960, 640}, 600},    {QStringLiteral("Navigation"), {960, 720}, 600},
        {QStringLiteral("Lists"), {960, 640}, 600},        {QStringLiteral("Feedback"), {960, 640}, 1200},
        {QStringLiteral("Components"), {1200, 720}, 1600}, {QStringLiteral("Dialog"), {960, 640}, 700},
        {QStringLiteral("Sheet"), {960, 640}, 700},        {QStringLiteral("DatePicker"), {960, 720}, 700},
        {QStringLiteral("TimePicker"), {960, 720}, 700},   {QStringLiteral("Menu"), {960, 640}, 700},
    };
    return list;
}

// Awaiting a single-shot timer pauses the coroutine while the event loop keeps running.
QCoro::Task<void> wait(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

QCoro::Task<int> run(QString outputDir, QString fontDir)
{
    // The service gets the shipped folder and a support folder provider that yields an empty path.
    platform::FontService fonts(fontDir, []() -> QCoro::Task<QString> { co_return QString(); });
    for (int weight : {300, 400, 500, 600, 700})
        fonts.request({QStringLiteral("Manrope"), weight});
    fonts.request({QStringLiteral("Material Symbols Outlined"), 400});
    fonts.request({QStringLiteral("Material Icons"), 400});
    fonts.request({QStringLiteral("Prata"), 400});
    // A failed font load only warns, so the pictures are still taken.
    try {
        co_await fonts.pendingLoadsDone();
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
    }
    QGuiApplication::setFont(material::Theme::instance().bodyMedium().font());

    int written = 0;
    for (const Shot& shot : shots()) {
        for (const bool dark : {false, true}) {
            material::Theme::instance().setDark(dark);
            // Waiting for the theme's animation plus 100 ms lets the colours finish changing
            // before the view is built with the surface colour.
            co_await wait(material::Theme::instance().animationDuration() + 100);
            // The view, messenger and navigator are created anew for each picture, so no state
            // carries from one picture to the next.
            QQuickView view;
            view.engine()->addImportPath(QStringLiteral("qrc:/"));
            material::Messenger messenger(*view.engine());
            material::Navigator navigator(*view.engine(), &messenger);
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.resize(shot.size);
            view.setColor(material::Theme::instance().shown().surface);
            navigator.push(material::Page{QUrl(QStringLiteral("qrc:/gallery/pages/%1.qml").arg(shot.page)), {}});
            view.setSource(QUrl(QStringLiteral("qrc:/gallery/Host.qml")));
            if (view.status() != QQuickView::Ready) {
                for (const auto& error : view.errors())
                    qWarning("%s", qPrintable(error.toString()));
                // The first load error or failed save ends the run with 1. Pictures already
                // written stay on disk.
                co_return 1;
            }
            view.show();
            co_await wait(shot.settleMs);
            // For example, the Buttons page in the dark theme is saved as buttons-dark.png.
            const QString file = QDir(outputDir).filePath(
                QStringLiteral("%1-%2.png")
                    .arg(shot.page.toLower(), dark ? QStringLiteral("dark") : QStringLiteral("light")));
            if (!view.grabWindow().save(file)) {
                qWarning("Could not write %s", qPrintable(file));
                co_return 1;
            }
            ++written;
        }
    }
    // When every shot succeeds this reports 24: 12 pages, each in light and dark.
    qInfo("%d pictures in %s", written, qPrintable(outputDir));
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument is the output folder and the second is the font folder. Any fewer
    // arguments exit with 2.
    if (args.size() < 3) {
        qWarning("usage: material_gallery <output folder> <font folder>");
        return 2;
    }
    QDir().mkpath(args.at(1));
    // status stays 1 unless run finishes and sets it. The single-shot timer starts run only once
    // app.exec has the event loop running, because run's timers need it.
    int status = 1;
    QTimer::singleShot(0, [&] {
        run(args.at(1), args.at(2)).then([&](int result) {
            status = result;
            app.quit();
        });
    });
    app.exec();
    return status;
}
