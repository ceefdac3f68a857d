#include "application_identity.h"
#include "host_fixture.h"
#include "reader_bridge.h"

#include <QGuiApplication>

// The host tests' own main: Qt on the X server as the host starts it, with a fresh home
// folder for the run.
int main(int argc, char** argv)
{
    HostAgainstBackend::useFreshHome();
    keepReaderBridgeOn();
    QGuiApplication application(argc, argv);
    describeApplication();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    HostAgainstBackend::removeFreshHome();
    return result;
}
