/*
 * Picks symbol names and glyph codes for rooms and unit types. A room name is lower-cased and
 * tested against an ordered table of words, with "house" as the fallback. A unit type is
 * lower-cased and compared whole against a few fixed names, and each function has its own
 * fallback.
 */
#include "features/dashboard/symbols.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace dashboard {

namespace {

using SymbolRule = std::pair<QStringList, QString>;

// Tested in order; the first rule with a word in the name wins.
std::vector<SymbolRule> makeRoomRules()
{
    // Order decides ties: "Study Hall" holds both "study" and "hall" and gets "desk", since the
    // office rule comes first. "Master Bathroom" gets "bathtub".
    return {
        {{QStringLiteral("bedroom"), QStringLiteral("bed")}, QStringLiteral("bed")},
        {{QStringLiteral("living"), QStringLiteral("lounge")}, QStringLiteral("weekend")},
        {{QStringLiteral("kitchen")}, QStringLiteral("kitchen")},
        {{QStringLiteral("bathroom"), QStringLiteral("bath")}, QStringLiteral("bathtub")},
        {{QStringLiteral("office"), QStringLiteral("study")}, QStringLiteral("desk")},
        {{QStringLiteral("dining")}, QStringLiteral("table_restaurant")},
        {{QStringLiteral("garage")}, QStringLiteral("garage")},
        {{QStringLiteral("garden"), QStringLiteral("yard")}, QStringLiteral("yard")},
        {{QStringLiteral("hall"), QStringLiteral("entry")}, QStringLiteral("door_front")},
    };
}

} // namespace

QString roomSymbol(const QString& roomName)
{
    // Built on the first call only.
    static const std::vector<SymbolRule> rules = makeRoomRules();
    // The rule words are all lower case, so "KITCHEN" and "Kitchen" both match.
    const QString name = roomName.toLower();
    for (const auto& [words, symbol] : rules) {
        for (const QString& word : words) {
            // A substring test: "Bedside nook" matches "bed" and "Hallway" matches "hall".
            if (name.contains(word))
                return symbol;
        }
    }
    // A name with none of the words, including an empty one.
    return QStringLiteral("house");
}

QString unitTypeSymbol(const QString& unitType)
{
    const QString type = unitType.toLower();
    // A whole-word match after lower-casing: "Home" matches, "Home office" does not.
    if (type == QLatin1String("home"))
        return QStringLiteral("house");
    if (type == QLatin1String("airbnb"))
        return QStringLiteral("hotel");
    if (type == QLatin1String("office") || type == QLatin1String("work"))
        return QStringLiteral("apartment");
    // Any other type, including an empty one.
    return QStringLiteral("location_on");
}

int unitSwitcherGlyph(const QString& unitType)
{
    // The same names as unitTypeSymbol, plus "garage"; every other type gets the last code.
    const QString type = unitType.toLower();
    if (type == QLatin1String("home"))
        return 0xE9B2;
    if (type == QLatin1String("airbnb"))
        return 0xE549;
    if (type == QLatin1String("office") || type == QLatin1String("work"))
        return 0xE7EE;
    if (type == QLatin1String("garage"))
        return 0xF011;
    return 0xF1DB;
}

} // namespace dashboard

#include "moc_symbols.cpp"
