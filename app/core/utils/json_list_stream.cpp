#include "core/utils/json_list_stream.h"

#include "failure/failure.h"
#include "core/utils/json_parse.h"
#include "core/utils/json_reader.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace core::json {
namespace {

// The parser's events for the whole answer; a tree is built only for the list's elements, one
// at a time. Depths count the containers around a value: 0 is the answer itself, 1 its keys
// and elements, and so on.
class ListReader {
public:
    ListReader(const ListShape& shape, const std::function<void()>& restart,
               const std::function<void(Json&&)>& readRecord)
        : shape_(shape), restart_(restart), readRecord_(readRecord)
    {
    }

    bool null() { return value(Json(nullptr)); }
    bool boolean(bool flag) { return value(Json(flag)); }
    bool number_integer(Json::number_integer_t number) { return value(Json(number)); }
    bool number_unsigned(Json::number_unsigned_t number) { return value(Json(number)); }
    bool number_float(Json::number_float_t number, const Json::string_t&) { return value(Json(number)); }
    bool string(Json::string_t& text) { return value(Json(text)); }
    bool binary(Json::binary_t& bytes) { return value(Json(std::move(bytes))); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t& name)
    {
        if (!building_.empty()) {
            slot_ = &(*building_.back())[name];
        } else if (depth_ == 1 && answerIsObject_) {
            atKey_ = name == shape_.key;
            slot_ = &answer_[name];
        }
        return true;
    }

    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& failure)
    {
        throw failure;
    }

    // Raises what the answer held back until the whole text was known to be JSON.
    void finish() const
    {
        if (!listFound_) {
            shape_.withoutList(answer_, atKeyValue_ ? &*atKeyValue_ : nullptr);
            restart_();
            return;
        }
        if (elementFailure_)
            std::rethrow_exception(elementFailure_);
        if (failure_)
            std::rethrow_exception(failure_);
    }

    Json takeAnswer() { return std::move(answer_); }

private:
    bool value(Json&& value)
    {
        if (!building_.empty())
            place(std::move(value));
        else if (!isElement())
            onAnswerValue(std::move(value));
        else if (shape_.anyElement)
            takeElement(std::move(value));
        else
            refuseElement(value);
        return true;
    }

    bool open(Json::value_t type)
    {
        if (!building_.empty()) {
            building_.push_back(&place(Json(type)));
        } else if (isElement()) {
            if (type != Json::value_t::object && !shape_.anyElement) {
                refuseElement(Json(type));
            } else if (!failure_) {
                // Nothing is built for an element that would not be read.
                element_ = Json(type);
                building_.push_back(&element_);
            }
        } else {
            onAnswerValue(Json(type));
        }
        ++depth_;
        return true;
    }

    bool close()
    {
        --depth_;
        if (!building_.empty()) {
            building_.pop_back();
            if (building_.empty())
                takeElement(std::move(element_));
        } else if (inList_ && depth_ == listDepth_ - 1) {
            inList_ = false;
        }
        return true;
    }

    bool isElement() const { return inList_ && depth_ == listDepth_; }

    // The answer itself, or one of its own values outside the list's elements: a scalar as it
    // is, a container as an empty one of its kind.
    void onAnswerValue(Json&& value)
    {
        if (depth_ == 0) {
            answerIsObject_ = value.is_object();
            if (value.is_array() && shape_.bareList)
                beginList(1);
            answer_ = std::move(value);
        } else if (depth_ == 1 && answerIsObject_) {
            if (atKey_) {
                if (value.is_array())
                    beginList(2);
                else
                    listFound_ = false;
                atKeyValue_ = value;
            }
            // slot_ was made by this member's key, and no key has been added since.
            *slot_ = std::move(value);
        }
    }

    // Puts value into the container being built, and returns it there.
    Json& place(Json&& value)
    {
        Json& container = *building_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return container.back();
        }
        *slot_ = std::move(value);
        return *slot_;
    }

    void beginList(int depth)
    {
        listDepth_ = depth;
        inList_ = true;
        listFound_ = true;
        failure_ = nullptr;
        elementFailure_ = nullptr;
        restart_();
    }

    // An element that is not an object, of the kind given.
    void refuseElement(const Json& element)
    {
        std::exception_ptr& first = shape_.elementsFirst ? elementFailure_ : failure_;
        if (first)
            return;
        try {
            failType(element, "Map<String, dynamic>", shape_.elementName);
        } catch (...) {
            first = std::current_exception();
        }
    }

    void takeElement(Json&& element)
    {
        if (failure_)
            return;
        try {
            readRecord_(std::move(element));
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    const ListShape& shape_;
    const std::function<void()>& restart_;
    const std::function<void(Json&&)>& readRecord_;
    int depth_ = 0;
    bool answerIsObject_ = false;
    bool atKey_ = false;
    int listDepth_ = -1;
    bool inList_ = false;
    bool listFound_ = false;
    // The answer with its own members, and the last value under key (see streamList and
    // ListShape::withoutList).
    Json answer_;
    std::optional<Json> atKeyValue_;
    // The element being built and its open containers, innermost last.
    Json element_;
    std::vector<Json*> building_;
    // Where the value after an object's key goes, in the element or the answer.
    Json* slot_ = nullptr;
    // The first record that did not read, or the first element that is no object when
    // elements are checked as they are read; the records after it are not read.
    std::exception_ptr failure_;
    // The first element that is no object, when all elements are checked first.
    std::exception_ptr elementFailure_;
};

} // namespace

Json streamList(std::string_view text, const ListShape& shape, const std::function<void()>& restart,
                const std::function<void(Json&&)>& readRecord)
{
    ListReader reader(shape, restart, readRecord);
    parseChecked(text, [&](std::string_view checked) { Json::sax_parse(checked.begin(), checked.end(), &reader); });
    reader.finish();
    return reader.takeAnswer();
}

ListShape listUnderKeyOrBare(std::string_view key)
{
    return {.key = key, .withoutList = [key](const Json&, const Json*) {
                throw MessageFailure("Invalid response format: " + std::string(key) + " field is not a list");
            }};
}

} // namespace core::json
