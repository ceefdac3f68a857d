#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

namespace core {

// A JSON value kept as its compact text instead of a parsed tree: a fraction of the tree's
// memory, shared between copies, and written again byte for byte as it was read.
class JsonText {
public:
    using Json = nlohmann::ordered_json;

    // An empty object; its text is shared, so that the many records without the value hold no
    // allocation of their own.
    JsonText() : text_(QByteArrayLiteral("{}")) {}
    explicit JsonText(const Json& value);

    Json json() const;
    const QByteArray& text() const { return text_; }

    // By content, as the parsed values compare (1 and 1.0 are equal).
    friend bool operator==(const JsonText& a, const JsonText& b);

private:
    QByteArray text_;
};

} // namespace core
