#include "reader_bridge.h"

#include <QByteArray>
#include <QtGlobal>

void keepReaderBridgeOn()
{
    // Qt's own switch; one that the user set is left as it is.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArrayLiteral("1"));
}
