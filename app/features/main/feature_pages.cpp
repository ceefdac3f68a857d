/*
 * A page counts as present only as a qrc URL whose resource file exists.
 */
#include "features/main/feature_pages.h"

#include <QFile>

namespace features {

bool isPageAvailable(const QUrl& page)
{
    return page.scheme() == QLatin1String("qrc") && QFile::exists(QLatin1Char(':') + page.path());
}

} // namespace features
