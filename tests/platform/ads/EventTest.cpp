/*
 * Checks that an event's handler list can be changed by its own handlers in the middle of a raise,
 * and that lambdas and member functions both bind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/Event.h"

namespace tl {
namespace {

TEST(EventTest, HandlersChangingTheListWhileRaisedAreSafe) {
  Event<int> event;
  std::vector<std::string> calls;
  EventId second = 0;
  EventId late = 0;
  const EventId first = event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);  // a later handler removed mid-raise is not called
    // Added during the raise, this handler first runs at the next one: "late 2" is expected below
    // and "late 1" is not.
    if (!late) late = event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.Subscribe([&](int) { calls.push_back("second"); });
  event.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });

  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
  // Three remain: first, third and late, since second was removed during the raise.
  EXPECT_EQ(event.Count(), 3u);

  calls.clear();
  EXPECT_TRUE(event.Unsubscribe(first));
  EXPECT_FALSE(event.Unsubscribe(first));
  EXPECT_FALSE(event.Unsubscribe(second));
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "late 2"}));
}

TEST(EventTest, HandlerMayRemoveItselfAndMembersBind) {
  struct Listener {
    int got = 0;
    void On(int v) { got += v; }
  } listener;
  Event<int> event;
  EventId self = 0;
  int selfCalls = 0;
  self = event.Subscribe([&](int) {
    ++selfCalls;
    // Taking itself off here ends its calls after the first raise, while the listener hears both:
    // 3 + 4 = 7.
    event.Unsubscribe(self);
  });
  event.Subscribe(&listener, &Listener::On);
  event.Raise(3);
  event.Raise(4);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(listener.got, 7);
  event.Clear();
  event.Raise(5);
  EXPECT_EQ(listener.got, 7);
}

}  // namespace
}  // namespace tl
