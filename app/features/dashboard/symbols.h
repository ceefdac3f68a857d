#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace dashboard {

// The Material Symbols name for a room, chosen from words in its name.
QString roomSymbol(const QString& roomName);
// The Material Symbols name for a unit type in the unit sheet.
QString unitTypeSymbol(const QString& unitType);
// The glyph for a unit type in the unit switcher chip.
int unitSwitcherGlyph(const QString& unitType);

// The unit switcher's glyphs for QML (singleton UnitSymbols).
class UnitSymbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE int switcherGlyph(const QString& unitType) const { return unitSwitcherGlyph(unitType); }
};

} // namespace dashboard
