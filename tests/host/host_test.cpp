#include "main_window.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString bundle(const char* name) { return QStringLiteral(HOST_BUNDLES "/") + QString::fromLatin1(name); }

struct HostRun {
    int exitCode = -1;
    QString errors;
};

HostRun runHost(const QString& bundleDir)
{
    QProcess process;
    process.setProgram(bundleDir + QStringLiteral("/draviks_test_host"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start();
    EXPECT_TRUE(process.waitForFinished(30000)) << "the host did not end";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(Host, EndsWithExitCodeZeroWhenAppClosesTheWindow)
{
    const HostRun run = runHost(bundle("closing"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
}

TEST(Host, ReportsAMissingAppLibraryWithItsPath)
{
    const HostRun run = runHost(bundle("empty"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(bundle("empty") + QStringLiteral("/lib/libapp.so"))) << run.errors.toStdString();
}

TEST(Host, ReportsALibraryWithoutTheEntryFunction)
{
    const HostRun run = runHost(bundle("entryless"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("draviks_app_main"))) << run.errors.toStdString();
}

TEST(MainWindow, RegistersThePluginsInOrderAndKeepsItsFrame)
{
    MainWindow window(bundle("closing"));
    const QRect described = window.geometry();
    window.awakeFromNib();
    EXPECT_EQ(window.geometry(), described);
    EXPECT_EQ(window.viewController()->registrar().registrationOrder(),
              QStringList({QStringLiteral("connectivity"), QStringLiteral("dynamic_color"),
                           QStringLiteral("ble_central"), QStringLiteral("secure_store"), QStringLiteral("app_support_dir"),
                           QStringLiteral("preferences"), QStringLiteral("url_launcher")}));

    // App starts once the event loop turns, shows its item and closes the window.
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
}

} // namespace
