#include <QGuiApplication>

#include <gtest/gtest.h>

// Every test runs with a GUI application on the offscreen platform, so that event loops,
// timers, channels and Qt Quick windows all work as they do in the program.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
