#include "features/units/airbnb_scenes_page_state.h"

#include "features/units/showcase_samples.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"

#include <QUrl>

namespace units {

AirbnbScenesPageState::AirbnbScenesPageState(QObject* parent) : ScreenState(parent), scenes_(sampleScenes()) {}

QVariant AirbnbScenesPageState::unit() const
{
    return unit_ ? unitToVariant(*unit_) : QVariant();
}

void AirbnbScenesPageState::setUnit(const QVariant& unit)
{
    unit_ = unitFromVariant(unit);
    emit unitChanged();
}

QString AirbnbScenesPageState::title() const
{
    return QStringLiteral("Scenes - ") + (unit_ ? unit_->name : QString());
}

void AirbnbScenesPageState::_executeScene(const QString& sceneId)
{
    material::SnackBar snackBar;
    snackBar.text = QStringLiteral("Executing scene: ") + sceneId;
    messenger().showSnackBar(std::move(snackBar));
}

void AirbnbScenesPageState::_showCreateSceneDialog()
{
    material::Page page;
    page.component = QUrl(QStringLiteral("qrc:/Draviks/Units/CreateSceneDialog.qml"));
    QCoro::Task<QVariant> dialog = messenger().showDialog(std::move(page));
}

} // namespace units
