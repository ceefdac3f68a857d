/*
 * Builds the page descriptions that open the unit sheet and the room assignment page, passing the
 * unit as a QVariant property.
 */
#include "features/units/unit_pages.h"

#include "features/app/screen_state.h"
#include "features/units/unit_values.h"

#include <QUrl>

namespace units {

material::Page unitCreatePage(const std::optional<core::Unit>& unit, app::ScreenState* opener)
{
    material::Page page;
    page.component = QUrl(QStringLiteral("qrc:/Draviks/Units/UnitCreatePage.qml"));
    // Only edit mode sets unit; without it the sheet's unit stays empty and the sheet creates
    // instead. The opener is passed even when null.
    if (unit)
        page.properties.insert(QStringLiteral("unit"), unitToVariant(*unit));
    page.properties.insert(QStringLiteral("opener"), QVariant::fromValue<QObject*>(opener));
    return page;
}

material::Modal::Options unitSheetOptions()
{
    material::Modal::Options options;
    // A fraction of 1.0 lets the sheet grow to the full window height.
    options.maxHeightFraction = 1.0;
    options.showDragHandle = false; // the sheet draws its own
    return options;
}

material::Page unitRoomAssignmentPage(const core::Unit& unit)
{
    material::Page page;
    page.component = QUrl(QStringLiteral("qrc:/Draviks/Units/UnitRoomAssignmentPage.qml"));
    page.properties.insert(QStringLiteral("unit"), unitToVariant(unit));
    return page;
}

} // namespace units
