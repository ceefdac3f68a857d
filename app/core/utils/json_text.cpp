#include "core/utils/json_text.h"

namespace core {

JsonText::JsonText(const Json& value) : JsonText()
{
    if (value.is_object() && value.empty())
        return;
    // A parsed text holds valid UTF-8 only; a value built otherwise gets U+FFFD in its place.
    text_ = QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

JsonText::Json JsonText::json() const { return Json::parse(text_.cbegin(), text_.cend()); }

bool operator==(const JsonText& a, const JsonText& b) { return a.text_ == b.text_ || a.json() == b.json(); }

} // namespace core
