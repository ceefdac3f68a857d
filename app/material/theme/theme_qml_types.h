#pragma once

#include "material/theme/text_style.h"
#include "material/theme/theme.h"

#include <QtQml/qqml.h>

namespace material {

// The theme is plain C++ of its own library; the kit's QML module gives QML its names.
struct ThemeQmlType {
    Q_GADGET
    QML_FOREIGN(material::Theme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
};

struct TextStyleQmlType {
    Q_GADGET
    QML_FOREIGN(material::TextStyle)
    QML_VALUE_TYPE(textStyle)
};

} // namespace material
