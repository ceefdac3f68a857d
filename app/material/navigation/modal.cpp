/*
 * Implements a modal's close paths and the list model the host repeats over. A modal passes
 * closing to its messenger. The messenger later calls markClosing, which completes the result the
 * opener awaits and sets the closing property that QML can watch.
 */
#include "material/navigation/modal.h"

#include "material/navigation/messenger.h"

namespace material {

Modal::Modal(Messenger& messenger, Kind kind, QVariant component, QVariantMap properties, Options options)
    : messenger_(messenger), kind_(kind), component_(std::move(component)), properties_(std::move(properties)),
      options_(options)
{
}

void Modal::close(const QVariant& result) { messenger_.close(this, result); }

void Modal::dismiss()
{
    // A refused dismissal does nothing; close() itself ignores this flag.
    if (options_.dismissible)
        close();
}

void Modal::markClosing(const QVariant& result)
{
    closing_ = true;
    // The awaiting task receives the close value here; closingChanged follows so the host can
    // react to the closing state.
    completion_->complete(result);
    emit closingChanged();
}

int ModalList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant ModalList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size() || role != Qt::UserRole)
        return {};
    return QVariant::fromValue(static_cast<QObject*>(items_.at(index.row())));
}

QHash<int, QByteArray> ModalList::roleNames() const { return {{Qt::UserRole, "modal"}}; }

void ModalList::append(Modal* modal)
{
    beginInsertRows({}, int(items_.size()), int(items_.size()));
    items_.append(modal);
    endInsertRows();
}

void ModalList::remove(Modal* modal)
{
    // indexOf gives -1 for a modal not in the list, so removing one twice or removing an unknown
    // one does nothing.
    const int row = int(items_.indexOf(modal));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    items_.removeAt(row);
    endRemoveRows();
}

} // namespace material

#include "moc_modal.cpp"
