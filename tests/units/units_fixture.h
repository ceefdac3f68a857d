#pragma once

#include "screen_fixture.h"

#include "core/models/unit.h"
#include "material/navigation/navigator.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace units {
class UnitsListPageRealState;
}

namespace unitstest {

// One unit object of the backend's answer.
struct UnitJson {
    UnitJson(std::string id, std::string name, std::string type = "home", bool isDefault = false, int rooms = 0,
             int devices = 0, std::string address = {})
        : id(std::move(id)), name(std::move(name)), type(std::move(type)), isDefault(isDefault), rooms(rooms),
          devices(devices), address(std::move(address))
    {
    }

    std::string id;
    std::string name;
    std::string type;
    bool isDefault;
    int rooms;
    int devices;
    std::string address; // left out when empty
};

std::string unitsAnswer(const std::vector<UnitJson>& units);
core::Unit unitOf(const UnitJson& unit);

// A window with the app's named routes and a signed-in owner.
class UnitsScreenTest : public testsupport::ScreenTest {
protected:
    void SetUp() override;

    void serveUnits(const std::vector<UnitJson>& units);
    // How many times the units were asked for.
    size_t unitLoads() const;
    // Shows the units list and waits until its load has ended.
    units::UnitsListPageRealState* openUnits();
    // The state of the page on top of the stack, once it is there.
    template <typename State>
    State* topState()
    {
        State* state = nullptr;
        waitUntil([&] {
            QQuickItem* frame = navigator->depth() > 0 ? navigator->pageItem(navigator->depth() - 1) : nullptr;
            auto* page = frame ? frame->property("page").value<QQuickItem*>() : nullptr;
            state = page ? page->findChild<State*>() : nullptr;
            return state != nullptr;
        });
        return state;
    }
    // Waits for a snack bar with this text, skipping those before it.
    bool waitForSnackBar(const QString& text);
};

} // namespace unitstest
