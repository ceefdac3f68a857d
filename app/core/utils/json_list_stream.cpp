#include "core/utils/json_list_stream.h"

#include "core/utils/failure.h"
#include "core/utils/json_parse.h"
#include "core/utils/json_reader.h"

#include <exception>
#include <string>

namespace core::json {
namespace {

using Event = Json::parse_event_t;

// The parser's callback: depth 0 is the answer itself, 1 its keys and elements, and so on.
class ListStream {
public:
    ListStream(std::string_view key, const std::function<void()>& restart,
               const std::function<void(Json&&)>& readRecord)
        : key_(key), restart_(restart), readRecord_(readRecord)
    {
    }

    // Whether the parser keeps what it just read in the tree.
    bool onEvent(int depth, Event event, Json& parsed)
    {
        if (depth == 0) {
            if (event == Event::array_start)
                beginList(1);
            return true;
        }
        if (depth == 1 && listDepth_ != 1)
            onAnswerField(event, parsed);
        if (depth != listDepth_ || !inList_)
            return true;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            // Nothing is built for an element that would not be read.
            return !failure_;
        case Event::object_end:
        case Event::array_end:
        case Event::value:
            takeElement(std::move(parsed));
            return false;
        case Event::key:
            return true;
        }
        return true;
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
    // An event of the answer object's own fields.
    void onAnswerField(Event event, const Json& parsed)
    {
        switch (event) {
        case Event::key:
            atKey_ = parsed.get_ref<const Json::string_t&>() == key_;
            return;
        case Event::array_start:
            if (atKey_)
                beginList(2);
            return;
        case Event::array_end:
            inList_ = false;
            return;
        case Event::object_start:
        case Event::value:
            if (atKey_)
                listFound_ = false;
            return;
        case Event::object_end:
            return;
        }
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
    int listDepth_ = -1;
    bool inList_ = false;
    bool listFound_ = false;
    bool atKey_ = false;
    // The first record that did not read; the ones after it are not read.
    std::exception_ptr failure_;
};

} // namespace

void streamListAnswer(std::string_view text, std::string_view key, const std::function<void()>& restart,
                      const std::function<void(Json&&)>& readRecord)
{
    ListStream stream(key, restart, readRecord);
    parseJson(text, [&stream](int depth, Event event, Json& parsed) { return stream.onEvent(depth, event, parsed); });
    stream.finish();
}

} // namespace core::json
