/*
 * Tracks each control's answers and the value the backend last confirmed, so that overlapping
 * requests can end on a state that some request actually produced. sent opens or extends a
 * control's record and hands out a rising ticket. accepted and refused count answers down and,
 * through answered, drop the record once the last one is in.
 */
#include "features/devices/confirmed_states.h"

namespace devices {

QString ConfirmedStates::keyText(const Key& key)
{
    // Control and gang index are numbers and hold no slash, so two different keys never give the
    // same text even when a device id contains slashes; e.g. gang 2 of device "ab" reads "1/2/ab".
    return QStringLiteral("%1/%2/%3").arg(int(key.control)).arg(key.gangIndex).arg(key.deviceId);
}

ConfirmedStates::Ticket ConfirmedStates::sent(const Key& key, int shownBefore)
{
    const QString text = keyText(key);
    auto entry = outstanding_.find(text);
    // Only the first overlapping request records what the control showed before it, with
    // confirmedBy 0 so that any accepted answer replaces it.
    if (entry == outstanding_.end())
        entry = outstanding_.insert(text, Outstanding{shownBefore, 0, 0, false});
    ++entry->requests;
    return ++lastTicket_;
}

std::optional<int> ConfirmedStates::accepted(const Key& key, Ticket ticket, int value)
{
    const QString text = keyText(key);
    const auto entry = outstanding_.find(text);
    if (entry == outstanding_.end())
        return std::nullopt;
    // Answers may come out of order; the request sent last among the accepted ones decides.
    if (ticket > entry->confirmedBy) {
        entry->confirmed = value;
        entry->confirmedBy = ticket;
    }
    return answered(text);
}

std::optional<int> ConfirmedStates::refused(const Key& key)
{
    const QString text = keyText(key);
    const auto entry = outstanding_.find(text);
    if (entry == outstanding_.end())
        return std::nullopt;
    entry->refusal = true;
    return answered(text);
}

void ConfirmedStates::confirm(const Key& key, int value)
{
    const auto entry = outstanding_.find(keyText(key));
    if (entry == outstanding_.end())
        return;
    entry->confirmed = value;
    // A fresh ticket puts this value ahead of every request sent so far, so a late acceptance of
    // an earlier request cannot override it.
    entry->confirmedBy = ++lastTicket_;
}

// Callers have already found the key, so the entry exists here. Example: two taps, the first
// accepted with 1 and the second refused; whichever answer comes second brings requests to 0 and
// returns 1.
std::optional<int> ConfirmedStates::answered(const QString& key)
{
    const auto entry = outstanding_.find(key);
    if (--entry->requests > 0)
        return std::nullopt;
    const Outstanding ended = *entry;
    outstanding_.erase(entry);
    return ended.refusal ? std::optional<int>(ended.confirmed) : std::nullopt;
}

} // namespace devices
