/*
 * Titles the error view "No Internet Connection" when the network error handler classes the stored
 * message as a network failure, and gives a general title otherwise.
 */
#include "features/admin/load_error.h"

#include "core/services/network_error_handler.h"
#include "core/utils/failure.h"

namespace admin {

QString loadErrorTitle(const QString& message)
{
    return core::NetworkErrorHandler::isNetworkError(core::Failure(message.toStdString()))
               ? QStringLiteral("No Internet Connection")
               : QStringLiteral("Something went wrong");
}

} // namespace admin
