/*
 * Drives whole views through a ViewTester and checks what their life-cycle hooks, tasks,
 * refreshes, movable identities and implicit animations do across renders. The usual pattern is to
 * set an Observed value, call `settle` so the render and the queued hooks run, then look at
 * recorded events or at the page. Time comes from a manual clock, so sleeping work goes on only
 * when a test advances it.
 */
#include "platform/ui/resolve/lifecycle_tracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// What the fixture's view reads and the log its hooks write to. Setting one of the Observed fields
// calls for a new render; `events` is a plain vector, so writing to it does not.
struct Probe {
  Observed<bool> shown{true};
  Observed<int> value{0};
  Observed<std::string> key{std::string("k1")};
  std::vector<std::string> events;
};

// Never returns by itself, so only cancellation ends it. The key is taken by value because the
// coroutine outlives the closure call that passed it; `probe` is a reference and must outlive the
// task.
Awaitable<void> tickEverySecond(Probe& probe, std::string key) {
  for (;;) {
    co_await Clock::shared().sleep(1);
    probe.events.push_back("tick " + key);
  }
}

class LifecycleTest : public ::testing::Test {
protected:
  // The order of these members matters: the tester's first render already starts a task that
  // sleeps on this clock and writes to `probe`, so both must exist before the tester and be
  // destroyed after it.
  ScopedManualClock clock;
  Probe probe;
  ViewTester tester{[this](ViewContext&) {
    // While hidden, the watched view is missing from the tree, which is what makes it disappear.
    if (!probe.shown.get()) return VStack({});
    const int current = probe.value.get();
    const std::string key = probe.key.get();
    return VStack({Text("Watched")
                       .onAppear([this] { probe.events.push_back("appear"); })
                       .onDisappear([this] { probe.events.push_back("disappear"); })
                       .onChange(current,
                                 [this](const int& before, const int& after) {
                                   probe.events.push_back("change " + std::to_string(before) + "->" +
                                                          std::to_string(after));
                                 })
                       .task(key, [this, key]() { return tickEverySecond(probe, key); })});
  }};
};

TEST_F(LifecycleTest, AppearRunsOnceAndChangeOnlyForChanges) {
  EXPECT_EQ(probe.events, (std::vector<std::string>{"appear"}));
  // Sets the value it already has, so no change may be reported; the next one then counts from 0,
  // as "change 0->2".
  probe.value.set(0);
  probe.value.set(2);
  tester.settle();
  probe.value.set(3);
  tester.settle();
  EXPECT_EQ(probe.events, (std::vector<std::string>{"appear", "change 0->2", "change 2->3"}));
}

TEST_F(LifecycleTest, AKeyedTaskRestartsOnANewKeyAndStopsOnDisappear) {
  // The first second yields "tick k1". The new key then cancels that task in the middle of its
  // next sleep, so the following second yields "tick k2" alone.
  clock->advance(1);
  probe.key.set("k2");
  tester.settle();
  clock->advance(1);
  probe.shown.set(false);
  tester.settle();
  // Five more seconds add no tick, which shows that the task ended with its view.
  clock->advance(5);
  EXPECT_EQ(probe.events, (std::vector<std::string>{"appear", "tick k1", "tick k2", "disappear"}));
}

// Counts starts and ends separately, so a test can tell a refresh still running from one that is
// over.
Awaitable<void> slowRefresh(int& started, int& finished) {
  ++started;
  co_await Clock::shared().sleep(2);
  ++finished;
}

TEST(RefreshTest, APullStartsTheRefreshOnceUntilItEnds) {
  ScopedManualClock clock;
  int started = 0;
  int finished = 0;
  ViewTester tester([&](ViewContext&) {
    return ScrollView(Axis::vertical, {Text("Friends")}).accessibilityLabel("Friends list").refreshable([&]() {
      return slowRefresh(started, finished);
    });
  });
  EXPECT_NE(tester.page().app.find("data-refresh"), std::string::npos);
  tester.pullToRefresh(ViewTester::label("Friends list"));
  // The first refresh still has its two seconds to sleep, so this pull must not start another.
  tester.pullToRefresh(ViewTester::label("Friends list"));
  EXPECT_EQ(started, 1);
  clock->advance(2);
  EXPECT_EQ(finished, 1);
  tester.pullToRefresh(ViewTester::label("Friends list"));
  EXPECT_EQ(started, 2);
  // The text inside the list has no refresh of its own, and a pull on it does not fall back to the
  // list around it.
  EXPECT_THROW(tester.pullToRefresh(ViewTester::text("Friends")), std::logic_error);
}

// Renders replace the closures of the view tree; work a view started keeps its own.
TEST(StartedWorkTest, ReadsItsCapturesAfterARenderReplacedTheViews) {
  ScopedManualClock clock;
  Observed<int> renders{0};
  std::vector<std::string> read;
  // A capture long enough to live on the heap, where reading it once freed shows.
  auto work = [&read](std::string captured) {
    // The inner lambda is itself the coroutine: its captures live in the closure object, not in
    // the coroutine frame, so `captured` can be read after the sleep only if the closure is still
    // alive.
    return [&read, captured]() -> Awaitable<void> {
      co_await Clock::shared().sleep(1);
      read.push_back(captured);
    };
  };
  const std::string tail = " work read its capture after a new render";
  ViewTester tester([&](ViewContext&) {
    // Read for its side effect alone: it makes the render depend on `renders`, so setting it
    // builds all views and closures anew.
    renders.get();
    return VStack({
        Text("Watched").task(work("task" + tail)),
        ScrollView(Axis::vertical, {Text("Rows")}).accessibilityLabel("List").refreshable(work("refresh" + tail)),
        IntentButton(Text("Accept"), work("intent" + tail)),
    });
  });
  tester.pullToRefresh(ViewTester::label("List"));
  tester.tap(ViewTester::text("Accept"));
  // Two renders go by while the task, the refresh and the intent all sleep; each wakes afterwards
  // and reads its capture.
  renders.set(1);
  tester.settle();
  renders.set(2);
  tester.settle();
  clock->advance(1);
  // All three wake at the same second, so their order is left open.
  EXPECT_THAT(read, ::testing::UnorderedElementsAre("task" + tail, "refresh" + tail, "intent" + tail));
}

TEST(StartedWorkTest, AViewStateThatItsTaskSetsAtOnceIsDrawn) {
  // The view appears in a render run from the main queue, as in the app, and its task sets
  // the state made in that render before it ever waits.
  Observed<bool> shown{false};
  ViewTester tester([&shown](ViewContext& context) {
    if (!shown.get()) return VStack({});
    const State<bool> ready = context.state("ready", false);
    View text = Text(ready.get() ? "Ready" : "Checking");
    // `afterThisRender` in the tracker is what makes this work: the task body runs only after the
    // render has begun to watch `ready`.
    text.task([ready]() -> Awaitable<void> {
      ready.set(true);
      co_return;
    });
    return VStack({std::move(text)});
  });
  shown.set(true);
  tester.settle();
  EXPECT_TRUE(tester.shows("Ready"));
  EXPECT_FALSE(tester.shows("Checking"));
}

// Counts its own seconds: what it shows and how often its work started tell whether it went on.
View SecondsCounter(int& starts) {
  // A Component has a context of its own, so the state belongs to its identity path and follows
  // it.
  return Component([&starts](ViewContext& context) {
    const State<int> seconds = context.state("seconds", 0);
    View text = Text("Seconds " + std::to_string(seconds.get()));
    text.task([seconds, &starts]() -> Awaitable<void> {
      // Counted inside the work, so a restart shows up here even if the displayed seconds looked
      // right.
      ++starts;
      for (;;) {
        co_await Clock::shared().sleep(1);
        seconds.set(seconds.get() + 1);
      }
    });
    return text;
  });
}

TEST(MovableIdentityTest, AViewMovedToAnotherContainerKeepsItsStateAndItsWork) {
  ScopedManualClock clock;
  Observed<bool> inPanel{false};
  int starts = 0;
  ViewTester tester([&](ViewContext&) {
    View counter = SecondsCounter(starts).movableIdentity("counter");
    // Here the counter sits three containers deep, against one below, so a path built from its
    // position would change and begin again at 0.
    if (inPanel.get()) return ZStack({Text("Panel"), ScrollView(Axis::vertical, {VStack({std::move(counter)})})});
    return VStack({Text("Sheet"), std::move(counter)});
  });
  clock->advance(2);
  tester.settle();
  ASSERT_TRUE(tester.shows("Seconds 2"));
  inPanel.set(true);
  tester.settle();
  EXPECT_TRUE(tester.shows("Panel"));
  EXPECT_TRUE(tester.shows("Seconds 2"));
  clock->advance(1);
  tester.settle();
  EXPECT_TRUE(tester.shows("Seconds 3"));
  inPanel.set(false);
  tester.settle();
  clock->advance(1);
  tester.settle();
  EXPECT_TRUE(tester.shows("Seconds 4"));
  // One start over two moves: the same task counted from 1 to 4.
  EXPECT_EQ(starts, 1);
}

// The second view falls back to its position as identity. Were the state shared, two tasks would
// add to one counter and "Seconds 2" would show after one second.
TEST(MovableIdentityTest, TwoViewsGivenOneKeyKeepStatesOfTheirOwn) {
  ScopedManualClock clock;
  int starts = 0;
  ViewTester tester([&](ViewContext&) {
    return VStack(
        {SecondsCounter(starts).movableIdentity("counter"), SecondsCounter(starts).movableIdentity("counter")});
  });
  clock->advance(1);
  tester.settle();
  EXPECT_TRUE(tester.shows("Seconds 1"));
  EXPECT_FALSE(tester.shows("Seconds 2"));
  EXPECT_EQ(starts, 2);
}

TEST(ImplicitAnimationTest, AnimatesOnlyTheRenderWhoseValueChanged) {
  ScopedManualClock clock;
  Observed<bool> expanded{false};
  Observed<int> unrelated{0};
  ViewTester tester([&](ViewContext&) {
    unrelated.get();
    return Text("Label").opacity(expanded.get() ? 1 : 0).animation(Animation::easeOut(0.3), expanded.get() ? "1" : "0");
  });
  // A first appearance is not a change, so nothing animates yet.
  EXPECT_EQ(tester.page().app.find("transition:"), std::string::npos);
  expanded.set(true);
  tester.settle();
  EXPECT_NE(tester.page().app.find("transition:all 0.3s ease-out"), std::string::npos);
  // Goes past the 0.3 seconds, so the render caused by `unrelated` finds no animation running and
  // no changed value.
  clock->advance(1);
  unrelated.set(1);
  tester.settle();
  EXPECT_EQ(tester.page().app.find("transition:"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
