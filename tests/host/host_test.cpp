/*
 * Tests the host program and its main window. The Host tests start the built test host as a child
 * process on the offscreen platform against bundles under HOST_BUNDLES, then check its exit code
 * and standard error. The MainWindow tests build the window in-process against the closing bundle
 * and check the plugin registration order and that awakeFromNib keeps a fitting frame. The
 * WindowFit cases drive fitIntoArea with one 1280x860 frame at (120, 80), and the last test runs
 * only on xcb against a table of known screen sizes.
 */
#include "main_window.h"
#include "window_fit.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Appends a bundle name after a slash to HOST_BUNDLES, e.g. bundle("empty") gives
// HOST_BUNDLES/empty.
QString bundle(const char* name) { return QStringLiteral(HOST_BUNDLES "/") + QString::fromLatin1(name); }

struct HostRun {
    // Stays -1 unless the process exited normally, so a crash never reads as exit code 0.
    int exitCode = -1;
    QString errors;
};

HostRun runHost(const QString& bundleDir)
{
    QProcess process;
    process.setProgram(bundleDir + QStringLiteral("/draviks_test_host"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the host create its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start();
    // Waits up to 30 seconds; on timeout the expectation fails, but the function still returns
    // what QProcess reports.
    EXPECT_TRUE(process.waitForFinished(30000)) << "the host did not end";
    // The exit code is used only for a normal exit; a crash is mapped to -1.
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
    // The error must name the full path of lib/libapp.so inside the bundle, not just the file
    // name.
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
    // awakeFromNib must neither move nor resize a frame that already fits the screen.
    EXPECT_EQ(window.geometry(), described);
    EXPECT_EQ(
        window.viewController()->registrar().registrationOrder(),
        QStringList({QStringLiteral("connectivity"), QStringLiteral("dynamic_color"), QStringLiteral("ble_central"),
                     QStringLiteral("secure_store"), QStringLiteral("app_support_dir"), QStringLiteral("preferences"),
                     QStringLiteral("url_launcher")}));

    // App starts once the event loop turns, shows its item and closes the window.
    window.show();
    // The closing app closes the window after its first frame is swapped; the window has up to ten
    // seconds to become hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
}

struct FitCase {
    const char* name;
    QRect available;
    QRect expected;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, KeepsTheDescribedFrameOrShrinksAndMovesItOnScreen)
{
    // Traced for the laptop case: the right edge 120+1280 = 1400 passes 1366, so x becomes
    // 1366-1280 = 86; the height 860 is cut to 768, and y is set to 0. For wideButLow, x stays 120
    // because 1400 fits in 2560.
    EXPECT_EQ(fitIntoArea(QRect(120, 80, 1280, 860), GetParam().available), GetParam().expected);
}

// In noScreenKnown, the null QRect leaves the described frame unchanged; for an area left of and
// above the origin, the frame is moved to x -1280 so its right edge lands on 0.
INSTANTIATE_TEST_SUITE_P(
    Areas, WindowFit,
    ::testing::Values(FitCase{"roomy", QRect(0, 0, 1920, 1080), QRect(120, 80, 1280, 860)},
                      FitCase{"exactlyTheFrame", QRect(120, 80, 1280, 860), QRect(120, 80, 1280, 860)},
                      FitCase{"laptop", QRect(0, 0, 1366, 768), QRect(86, 0, 1280, 768)},
                      FitCase{"laptopWithTopPanel", QRect(0, 27, 1366, 741), QRect(86, 27, 1280, 741)},
                      FitCase{"tooNarrowAndTooLow", QRect(0, 0, 1024, 600), QRect(0, 0, 1024, 600)},
                      FitCase{"wideButLow", QRect(0, 0, 2560, 800), QRect(120, 0, 1280, 800)},
                      FitCase{"secondScreenOnTheRight", QRect(1920, 0, 1366, 768), QRect(1920, 0, 1280, 768)},
                      FitCase{"screenAboveAndLeftOfTheOrigin", QRect(-1366, -768, 1366, 768),
                              QRect(-1280, -768, 1280, 768)},
                      FitCase{"noScreenKnown", QRect(), QRect(120, 80, 1280, 860)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The window on the screen of the X server the test runs on: a few screens a user has, in
// logical pixels (a scale of 2 halves the screen's pixels). CTest runs it on X servers with a
// laptop's screen and with a 2560x1600 screen at scale 2.
struct ScreenCase {
    QSize logicalScreen;
    QRect frame;
};

constexpr ScreenCase kScreens[] = {
    {QSize(1366, 768), QRect(86, 0, 1280, 768)}, // a laptop at scale 1
    {QSize(1280, 800), QRect(0, 0, 1280, 800)},  // 2560x1600 at scale 2
};

TEST(MainWindowOnScreen, OpensInsideTheAvailableAreaAndKeepsThatFrame)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "runs on the X servers that CTest starts for it";
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    // Matches the available area, not the full screen size, so a screen whose panels shrink the
    // area matches no entry and the test fails.
    const auto* known = std::find_if(std::begin(kScreens), std::end(kScreens), [&](const ScreenCase& entry) {
        return entry.logicalScreen == screen->availableGeometry().size();
    });
    ASSERT_NE(known, std::end(kScreens)) << "no case for a screen of " << screen->availableGeometry().width() << "x"
                                         << screen->availableGeometry().height();

    MainWindow window(bundle("closing"));
    window.awakeFromNib();
    // awakeFromNib has already fitted the frame before show().
    EXPECT_EQ(window.geometry(), known->frame);
    // The minimum size must fit inside the expected frame too.
    EXPECT_TRUE(window.minimumSize().width() <= known->frame.width() &&
                window.minimumSize().height() <= known->frame.height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Checked again after exposure, once the window system has placed the window.
    EXPECT_EQ(window.geometry(), known->frame);
    EXPECT_TRUE(screen->availableGeometry().contains(window.geometry()));
    EXPECT_EQ(window.title(), QStringLiteral("Dravik"));
}

} // namespace
