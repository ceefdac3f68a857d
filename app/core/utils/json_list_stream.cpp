#include "core/utils/json_list_stream.h"

#include "failure/failure.h"
#include "core/utils/json_parse.h"
#include "core/utils/json_reader.h"

#include <exception>
#include <string>
#include <vector>

namespace core::json {
namespace {

// The parser's events for the whole answer; a tree is built only for the list's elements, one
// at a time. Depths count the containers around a value: 0 is the answer itself, 1 its keys
// and elements, and so on.
class ListReader {
public:
    ListReader(std::string_view key, const std::function<void()>& restart,
               const std::function<void(Json&&)>& readRecord)
        : key_(key), restart_(restart), readRecord_(readRecord)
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
        if (!building_.empty())
            slot_ = &(*building_.back())[name];
        else if (depth_ == 1 && answerIsObject_)
            atKey_ = name == key_;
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
        if (!listFound_)
            throw MessageFailure("Invalid response format: " + std::string(key_) + " field is not a list");
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    bool value(Json&& value)
    {
        if (!building_.empty())
            place(std::move(value));
        else if (isElement())
            takeElement(std::move(value));
        else
            onAnswerValue(false);
        return true;
    }

    bool open(Json::value_t type)
    {
        if (!building_.empty()) {
            building_.push_back(&place(Json(type)));
        } else if (isElement()) {
            // Nothing is built for an element that would not be read.
            if (!failure_) {
                element_ = Json(type);
                building_.push_back(&element_);
            }
        } else if (depth_ == 0) {
            answerIsObject_ = type == Json::value_t::object;
            if (!answerIsObject_)
                beginList(1);
        } else {
            onAnswerValue(type == Json::value_t::array);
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

    // A value of the answer's own, outside the list's elements.
    void onAnswerValue(bool isArray)
    {
        if (depth_ != 1 || !answerIsObject_ || !atKey_)
            return;
        if (isArray)
            beginList(2);
        else
            listFound_ = false;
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
        restart_();
    }

    void takeElement(Json&& element)
    {
        if (failure_)
            return;
        try {
            requireObject(element);
            readRecord_(std::move(element));
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    std::string_view key_;
    const std::function<void()>& restart_;
    const std::function<void(Json&&)>& readRecord_;
    int depth_ = 0;
    bool answerIsObject_ = false;
    bool atKey_ = false;
    int listDepth_ = -1;
    bool inList_ = false;
    bool listFound_ = false;
    // The element being built and its open containers, innermost last.
    Json element_;
    std::vector<Json*> building_;
    // Where the value after an object's key goes.
    Json* slot_ = nullptr;
    // The first record that did not read; the ones after it are not read.
    std::exception_ptr failure_;
};

} // namespace

void streamListAnswer(std::string_view text, std::string_view key, const std::function<void()>& restart,
                      const std::function<void(Json&&)>& readRecord)
{
    ListReader reader(key, restart, readRecord);
    parseChecked(text, [&](std::string_view checked) { Json::sax_parse(checked.begin(), checked.end(), &reader); });
    reader.finish();
}

} // namespace core::json
