/*
 * Backs the gang dialog. rows lists each gang of the device with its name, connection and icon
 * from reminder_form, ticked when its index is in the selection. The edits change that list and
 * emit `changed`.
 */
#include "features/reminders/gang_selection.h"

#include "features/reminders/reminder_form.h"

#include <QVariantMap>

namespace reminders {

GangSelection::GangSelection(core::Device device, QList<qint64> selection, QObject* parent)
    : QObject(parent), device_(std::move(device)), _selectedGangs(std::move(selection))
{
}

QVariantList GangSelection::rows() const
{
    QVariantList rows;
    // A device without gangs gives no rows.
    const qint64 count = device_.gangs ? device_.gangs->size() : 0;
    for (qint64 i = 0; i < count; ++i) {
        rows.append(QVariantMap{{QStringLiteral("index"), int(i)},
                                {QStringLiteral("title"), gangName(device_, i)},
                                {QStringLiteral("subtitle"), gangConnection(device_, i)},
                                {QStringLiteral("icon"), gangIcon(device_, i)},
                                {QStringLiteral("checked"), _selectedGangs.contains(i)}});
    }
    return rows;
}

void GangSelection::selectAllGangs()
{
    _selectedGangs.clear();
    emit changed();
}

void GangSelection::setGangChecked(int index, bool checked)
{
    // An unchanged state returns early, which also keeps an index from being added twice.
    if (checked == _selectedGangs.contains(index))
        return;
    if (checked)
        _selectedGangs.append(index);
    else
        _selectedGangs.removeAll(index);
    emit changed();
}

} // namespace reminders

#include "moc_gang_selection.cpp"
