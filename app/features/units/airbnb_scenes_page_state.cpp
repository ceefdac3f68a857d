/*
 * Holds the scenes screen's unit, passed in as a QVariant and stored as an optional Unit. It
 * answers the screen's buttons with a snack bar or a dialog. The scene list is filled once at
 * construction.
 */
#include "features/units/airbnb_scenes_page_state.h"

#include "features/units/showcase_samples.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/snack_bars.h"

#include <QUrl>

namespace units {

AirbnbScenesPageState::AirbnbScenesPageState(QObject* parent) : ScreenState(parent), scenes_(sampleScenes()) {}

QVariant AirbnbScenesPageState::unit() const { return unit_ ? unitToVariant(*unit_) : QVariant(); }

void AirbnbScenesPageState::setUnit(const QVariant& unit)
{
    // The converted value replaces the unit. unitChanged fires even when the value is the same,
    // which also refreshes the title.
    unit_ = unitFromVariant(unit);
    emit unitChanged();
}

// Without a unit the title is just "Scenes - ".
QString AirbnbScenesPageState::title() const { return QStringLiteral("Scenes - ") + (unit_ ? unit_->name : QString()); }

void AirbnbScenesPageState::_executeScene(const QString& sceneId)
{
    messenger().showSnackBar(material::rounded(material::plainSnackBar(QStringLiteral("Executing scene: ") + sceneId)));
}

void AirbnbScenesPageState::_showCreateSceneDialog()
{
    material::Page page;
    page.component = QUrl(QStringLiteral("qrc:/Draviks/Units/CreateSceneDialog.qml"));
    // The dialog's task is kept in a local and not awaited, so nothing is done with its result
    // here.
    QCoro::Task<QVariant> dialog = messenger().showDialog(std::move(page));
}

} // namespace units

#include "moc_airbnb_scenes_page_state.cpp"
