/*
 * Keeps four sample chips for the control slide in a fixed order, exposes them to QML as {label,
 * on} maps, and flips one on request.
 */
#include "features/tutorial/room_control_showcase_state.h"

#include <QVariantMap>

namespace tutorial {

RoomControlShowcaseState::RoomControlShowcaseState(QObject* parent)
    : QObject(parent), states_{{QStringLiteral("Living room Orvane"), true},
                               {QStringLiteral("Master lights"), false},
                               {QStringLiteral("Garden fans"), true},
                               {QStringLiteral("Pool pumps"), false}}
{
}

QVariantList RoomControlShowcaseState::chips() const
{
    QVariantList chips;
    for (const auto& [label, on] : states_)
        chips.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("on"), on}});
    return chips;
}

void RoomControlShowcaseState::toggle(int index)
{
    // Out-of-range indices are ignored and emit nothing. For example, toggle(1) turns "Master
    // lights" on and emits chipsChanged; toggle(4) does nothing.
    if (index < 0 || index >= states_.size())
        return;
    states_[index].second = !states_[index].second;
    emit chipsChanged();
}

} // namespace tutorial

#include "moc_room_control_showcase_state.cpp"
