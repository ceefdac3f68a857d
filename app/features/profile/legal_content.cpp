/*
 * Turns a legal-text answer from the server into the page that opens the legal content dialog,
 * flattening its sections into a list of maps.
 */
#include "features/profile/legal_content.h"

#include "features/profile/profile_values.h"

#include <QJsonArray>
#include <QVariantList>

namespace profile {

namespace {
const QUrl kLegalContentDialog(QStringLiteral("qrc:/Draviks/Profile/LegalContentDialog.qml"));
}

material::Page legalContentPage(const nlohmann::ordered_json& content)
{
    // toJsonObject always yields an object, empty when the input is not one, so legal always holds
    // a value for the reads below.
    const std::optional<QJsonObject> legal = toJsonObject(content);
    const auto text = [&legal](const char* key) {
        return valueText(legal, QString::fromLatin1(key)).value_or(QString());
    };

    QVariantList sections;
    // A missing or non-array "content" reads as an empty array, giving no sections.
    for (const QJsonValue& entry : legal->value(QStringLiteral("content")).toArray()) {
        if (!entry.isObject())
            continue;
        const std::optional<QJsonObject> section = entry.toObject();
        sections.append(
            QVariantMap{{QStringLiteral("section"), valueText(section, QStringLiteral("section")).value_or(QString())},
                        {QStringLiteral("text"), valueText(section, QStringLiteral("text")).value_or(QString())}});
    }
    // Missing values leave blanks, so an answer with no version and no date still builds the
    // version line with both gaps empty.
    return {kLegalContentDialog,
            {{QStringLiteral("title"), text("title")},
             {QStringLiteral("versionLine"),
              QStringLiteral("Version: %1 \u2022 Last updated: %2").arg(text("version"), text("last_updated"))},
             {QStringLiteral("sections"), sections}}};
}

} // namespace profile
