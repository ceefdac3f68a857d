#pragma once

#include "core/list_models/keyed_row_model.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace app {

// KeyedRowModel::placesOf on a pool thread, of the ids that `ids` gives there: for ten
// thousand records, their ids and index held the UI thread for 10 to 20 ms. `ids` must
// touch nothing that lives on the UI thread (a copy of the records, which Qt shares, is fine).
QCoro::Task<KeyedRowModel::Places> placesOffThread(std::function<QStringList()> ids);

} // namespace app
