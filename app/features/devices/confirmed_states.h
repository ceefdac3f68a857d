#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace devices {

// What the backend last confirmed for each control of the devices tab that shows a change
// before its request is answered: a device's switch, a gang, a fan's speed level. Requests
// for one control may overlap (two quick taps); putting back "the opposite of my own change"
// on each refusal would then leave a state that no request asked for. Instead, once the last
// answer for a control is in and one of its requests was refused, the control shows what
// the backend last accepted, or what it showed before the first of those requests.
class ConfirmedStates {
public:
    enum class Control { deviceSwitch, gang, fanLevel };
    struct Key {
        QString deviceId;
        Control control;
        int gangIndex = 0; // only for a gang
    };
    using Ticket = quint64;

    // A request goes out for the control, which showed `shownBefore` until then.
    Ticket sent(const Key& key, int shownBefore);
    // Its answer. Each gives the value that the control must show now, when this was its last
    // answer out and a request among them was refused; otherwise nothing is to change.
    std::optional<int> accepted(const Key& key, Ticket ticket, int value);
    std::optional<int> refused(const Key& key);
    // Another request confirmed the value while requests for the control are out (switching
    // the fan on or off sets its level).
    void confirm(const Key& key, int value);

private:
    struct Outstanding {
        int confirmed = 0;
        Ticket confirmedBy = 0; // the request that confirmed it; 0 for the state shown before
        int requests = 0;
        bool refusal = false;
    };

    static QString keyText(const Key& key);
    std::optional<int> answered(const QString& key);

    QHash<QString, Outstanding> outstanding_;
    Ticket lastTicket_ = 0;
};

} // namespace devices
