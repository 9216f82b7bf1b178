/*
 * Checks custom events, which are matched by name and reach their listeners before
 * dispatchCustomEvent returns. The tests change the listener list from inside a callback, dispatch
 * from within a dispatch, and remove listeners in several ways. Counters and logs captured by
 * reference show who was called.
 */
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CustomEvents : public testing_support::EngineFixture {
protected:
    EventDispatcher& events() { return controller().getEventDispatcher(); }
};

TEST_F(CustomEvents, DispatchIsSynchronousAndCarriesItsData) {
    int seen = 0;
    events().addCustomEventListener("changeStage",
                                    [&](EventCustom* e) { seen += *static_cast<int*>(e->getUserData()); });
    // A pointer to a local is enough, because the listeners have run by the time the dispatch
    // returns.
    int value = 3;
    events().dispatchCustomEvent("changeStage", &value);
    EXPECT_EQ(seen, 3);
    events().dispatchCustomEvent("other", &value);
    EXPECT_EQ(seen, 3);
}

TEST_F(CustomEvents, ListenersChangedDuringADispatchTakeEffectFromTheNextOne) {
    std::vector<std::string> log;
    EventListenerCustom* second = nullptr;
    events().addCustomEventListener("e", [&](EventCustom*) {
        log.push_back("first");
        events().removeEventListener(second); // not called in this dispatch any more
        events().addCustomEventListener("e", [&](EventCustom*) { log.push_back("added"); });
    });
    second = events().addCustomEventListener("e", [&](EventCustom*) { log.push_back("second"); });
    events().dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    // The first listener runs again and removes whatever this points to, so it must not name the
    // listener that is already gone.
    second = nullptr;
    events().dispatchCustomEvent("e");
    // This dispatch adds another listener too, but that one would be heard only from the third
    // dispatch on.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST_F(CustomEvents, AListenerMayDispatchAgainAndRemoveItself) {
    int depth = 0, calls = 0;
    EventListenerCustom* self = nullptr;
    self = events().addCustomEventListener("e", [&](EventCustom*) {
        ++calls;
        // The outer call sees depth 1 and dispatches again; the inner one sees 2 and stops there,
        // which makes two calls. The listener then removes itself, so the second dispatch adds
        // none.
        if (++depth == 1) {
            events().dispatchCustomEvent("e");
            events().removeEventListener(self);
        }
    });
    events().dispatchCustomEvent("e");
    events().dispatchCustomEvent("e");
    EXPECT_EQ(calls, 2);
}

TEST_F(CustomEvents, RemovalByNameByNodeAndAll) {
    int a = 0, b = 0;
    events().addCustomEventListener("a", [&](EventCustom*) { ++a; });
    events().addCustomEventListener("a", [&](EventCustom*) { ++a; });
    events().addCustomEventListener("b", [&](EventCustom*) { ++b; });
    events().removeCustomEventListeners("a");
    events().dispatchCustomEvent("a");
    events().dispatchCustomEvent("b");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    Ref<Node> owner = addNode();
    owner->setVisible(false); // hidden nodes still hear custom events; only touches need to be seen
    events().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("b", [&](EventCustom*) { ++b; }), owner);
    events().dispatchCustomEvent("b");
    // The plain listener and the hidden node's listener both count, taking b from 1 to 3.
    EXPECT_EQ(b, 3);
    // Once its node has left the scene the node's listener is silent, so the next dispatch adds
    // only 1.
    owner->removeFromParent(true);
    events().dispatchCustomEvent("b");
    EXPECT_EQ(b, 4);

    events().removeAllEventListeners();
    events().dispatchCustomEvent("b");
    EXPECT_EQ(b, 4);
    EXPECT_EQ(events().size(), 0u);
}

} // namespace
