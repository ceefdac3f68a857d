/*
 * Registers QCoro's QML types once, through a static initialised on the first call.
 */
#include "material/navigation/completion.h"

#include <QCoro/QCoroQml>

namespace material {

void registerQmlTaskType()
{
    static const bool registered = [] {
        QCoro::Qml::registerTypes();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace material
