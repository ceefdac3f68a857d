#include <cstdlib>
#include <ctime>

// Local times and UTC must differ for the date tests to mean anything, so every test of this
// suite runs in a zone of UTC+05:30 without daylight saving, whatever the machine's zone is.
namespace {
const bool zoneSet = [] {
    setenv("TZ", "XST-5:30", 1);
    tzset();
    return true;
}();
} // namespace
