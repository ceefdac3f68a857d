#include "features/device/onboarding_end.h"

#include "features/main/feature_pages.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

namespace onboarding {

void openDevicesScreenAlone(material::Navigator& navigator, material::Messenger& messenger,
                            const std::optional<QString>& failure)
{
    material::Route route;
    route.page.component = QUrl(QString::fromLatin1(features::pages::kDevicesScreen));
    // The main screen goes too: the devices screen is the only page left.
    QCoro::Task<QVariant> shown =
        navigator.pushAndRemoveUntil(std::move(route), [](const material::Route&) { return false; });
    if (failure)
        messenger.showSnackBar(material::errorSnackBar(*failure));
}

} // namespace onboarding
