/*
 * Holds the tour's fixed slide content and turns one step into the map the slide view reads.
 * _buildSteps returns the four steps in slide order. Each pairs its texts and an outlined icon
 * name with the action its call-to-action button triggers, a two-colour gradient, a slide type and
 * its highlights. toVariant flattens a step into string-keyed values. It names the slide type as
 * text and turns the highlights into a list of maps. It leaves the step's action out, so the
 * caller reads the action from the step itself.
 */
#include "features/tutorial/owner_tutorial_steps.h"

#include <QVariantList>

namespace tutorial {

// Each inner brace list fills OwnerTutorialStepData in member order: title, subtitle, description,
// icon, call-to-action label, action, gradient start, gradient end, slide type, then highlights.
// Reordering the struct's QString members would shift these texts into other fields without any
// compile error. The action and the slide type of a step are chosen to match: units with
// goToUnits, devices with goToAddDevice, control with goToDevices, automation with goToReminders.
QList<OwnerTutorialStepData> _buildSteps()
{
    // A new list is built on every call. Callers that need the steps repeatedly get equal but
    // separate copies.
    return {
        {
            QStringLiteral("Own every property"),
            QStringLiteral("Switch across villas, rentals and offices"),
            QStringLiteral("Each property keeps its own rooms, automations and sharing rules. Get oriented in seconds "
                           "before you make a change."),
            QStringLiteral("home_work"),
            QStringLiteral("Review my units"),
            OwnerTutorialAction::goToUnits,
            QColor(0x1F, 0x23, 0x43),
            QColor(0x0F, 0x17, 0x2A),
            OwnerTutorialSlideType::units,
            {
                {QStringLiteral("Multi-unit view"),
                 QStringLiteral("Swipe between every home you manage and mark a default one for the dashboard.")},
                {QStringLiteral("Invite co-hosts"),
                 QStringLiteral("Owners can share a unit with co-hosts or technicians without exposing the full "
                                "account.")},
                {QStringLiteral("Scenes per property"),
                 QStringLiteral("Scenes, schedules and reminders stay scoped to the unit so automations never "
                                "conflict.")},
            },
        },
        {
            QStringLiteral("Pair devices in minutes"),
            QStringLiteral("Device addition with live signal checks"),
            QStringLiteral("Bring Nimbrel sensors, Orvane switches online with guided provisioning and Bluetooth "
                           "range tips."),
            QStringLiteral("sensors"),
            QStringLiteral("Add a new device"),
            OwnerTutorialAction::goToAddDevice,
            QColor(0x1C, 0x2C, 0x44),
            QColor(0x0B, 0x39, 0x54),
            OwnerTutorialSlideType::devices,
            {
                {QStringLiteral("Adaptive checklists"),
                 QStringLiteral("The flow asks for only what each hardware type needs: WiFi, gangs, room assignment "
                                "and more.")},
                {QStringLiteral("Live signal checks"),
                 QStringLiteral("See BLE strength and provisioning state so you know when to move closer or "
                                "retry.")},
                {QStringLiteral("Automatic room sync"),
                 QStringLiteral("Assign the device to an existing room or create one during pairing \u2014 no extra "
                                "navigation.")},
            },
        },
        {
            QStringLiteral("Command entire rooms"),
            QStringLiteral("Batch control lighting, fans and comfort"),
            QStringLiteral("Favorites, gangs and room-level toggles keep nightly routines a tap away. Everything is "
                           "reversible with safe defaults."),
            QStringLiteral("dashboard_customize"),
            QStringLiteral("Open the devices board"),
            OwnerTutorialAction::goToDevices,
            QColor(0x1B, 0x1F, 0x32),
            QColor(0x1F, 0x29, 0x37),
            OwnerTutorialSlideType::control,
            {
                {QStringLiteral("Room scenes"),
                 QStringLiteral("Hit ALL ON/OFF or fine tune single gangs before saving it as a reusable scene.")},
                {QStringLiteral("Favorites rail"),
                 QStringLiteral("Pin important devices to the top of each room for instant access.")},
                {QStringLiteral("Environment tiles"),
                 QStringLiteral("Nimbrel readings render humidity, AQI and alerts right under the room name.")},
                {QStringLiteral("Usage & consumption"),
                 QStringLiteral("Open the new runtime dashboard from each Orvane card to track hours per gang.")},
            },
        },
        {
            QStringLiteral("Automate and stay ahead"),
            QStringLiteral("Actions, reminders and analytics in one place"),
            QStringLiteral("Create sunrise routines, filter reminders or wellness nudges that message your team "
                           "automatically."),
            QStringLiteral("auto_mode"),
            QStringLiteral("Plan an automation"),
            OwnerTutorialAction::goToReminders,
            QColor(0x1C, 0x1D, 0x3A),
            QColor(0x2D, 0x1F, 0x47),
            OwnerTutorialSlideType::automation,
            {
                {QStringLiteral("Cross-unit actions"),
                 QStringLiteral("Target a single property or fan-out reminders to multiple portfolios.")},
                {QStringLiteral("Escalations"),
                 QStringLiteral("Missed reminders can notify admins or vendors instantly.")},
                {QStringLiteral("Context cards"),
                 QStringLiteral("Trend charts and AQI deltas explain why an alert fired before you call the "
                                "guest.")},
            },
        },
    };
}

// Gives the lower-case name that toVariant stores under slideType, one per enumerator. For
// example, control becomes "control".
QString toString(OwnerTutorialSlideType type)
{
    switch (type) {
    case OwnerTutorialSlideType::units:
        return QStringLiteral("units");
    case OwnerTutorialSlideType::devices:
        return QStringLiteral("devices");
    case OwnerTutorialSlideType::control:
        return QStringLiteral("control");
    case OwnerTutorialSlideType::automation:
        return QStringLiteral("automation");
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer. It
    // gives an empty string.
    return {};
}

QVariantMap toVariant(const OwnerTutorialStepData& step)
{
    // Highlights keep the step's order, each as a {title, description} map. A step without
    // highlights gives an empty list, not a missing key.
    QVariantList highlights;
    for (const OwnerTutorialHighlight& highlight : step.highlights)
        highlights.append(QVariantMap{{QStringLiteral("title"), highlight.title},
                                      {QStringLiteral("description"), highlight.description}});
    // The gradient colours go in as QColor values wrapped in QVariant, not as strings. The action
    // field has no key here.
    return {
        {QStringLiteral("title"), step.title},
        {QStringLiteral("subtitle"), step.subtitle},
        {QStringLiteral("description"), step.description},
        {QStringLiteral("icon"), step.icon},
        {QStringLiteral("callToActionLabel"), step.callToActionLabel},
        {QStringLiteral("gradientStart"), step.gradientStart},
        {QStringLiteral("gradientEnd"), step.gradientEnd},
        {QStringLiteral("slideType"), toString(step.slideType)},
        {QStringLiteral("highlights"), highlights},
    };
}

} // namespace tutorial
