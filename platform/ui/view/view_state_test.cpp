/*
 * Runs counting rows through a ViewTester, and the slot store on its own, to fix when view state
 * survives a render and when it starts again. A test writes an observed field that the rows read,
 * settles, then checks the texts shown. Each row prints its count, so its text is the check of its
 * state.
 */
#include "platform/ui/view/view_state.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// A row that counts its own taps in view state.
View CounterRow(const std::string& name) {
  return Component([name](ViewContext& context) {
    State<int> count = context.state("count", 0);
    return Button(name + " " + std::to_string(count.get()), [count] { count.set(count.get() + 1); });
  });
}

struct Rows {
  Observed<std::vector<std::string>> names{std::vector<std::string>{"a", "b", "c"}};
  Observed<bool> showExtra{true};
  Observed<std::string> extraIdentity{std::string("first")};

  View body() {
    Views rows = ForEach(
        names.get(), [](const std::string& name) { return name; },
        [](const std::string& name) { return CounterRow(name); });
    if (showExtra.get()) rows.push_back(CounterRow("extra").id(extraIdentity.get()));
    return VStack(std::move(rows));
  }
};

class ViewStateTest : public ::testing::Test {
protected:
  Rows rows;
  // Declared after `rows`, so it is built once they exist and destroyed before them; its closure
  // reads them through `this`.
  ViewTester tester{[this](ViewContext&) { return rows.body(); }};
};

TEST_F(ViewStateTest, StateBelongsToTheIdentityNotThePosition) {
  tester.tap(ViewTester::text("b 0"));
  tester.tap(ViewTester::text("b 1"));
  rows.names.set({"c", "b", "a"});
  tester.settle();
  EXPECT_TRUE(tester.shows("b 2"));
  EXPECT_TRUE(tester.shows("a 0"));
  EXPECT_TRUE(tester.shows("c 0"));
}

TEST_F(ViewStateTest, AViewThatLeavesLosesItsStateAndComesBackFresh) {
  tester.tap(ViewTester::text("extra 0"));
  EXPECT_TRUE(tester.shows("extra 1"));
  rows.showExtra.set(false);
  tester.settle();
  EXPECT_FALSE(tester.exists(ViewTester::text("extra 1")));
  // The row returns under the same identity, so a count of 0 proves that its old slot was dropped
  // while it was away.
  rows.showExtra.set(true);
  tester.settle();
  EXPECT_TRUE(tester.shows("extra 0"));
}

TEST_F(ViewStateTest, ANewIdentityResetsState) {
  tester.tap(ViewTester::text("extra 0"));
  rows.extraIdentity.set("second");
  tester.settle();
  EXPECT_TRUE(tester.shows("extra 0"));
}

TEST_F(ViewStateTest, SlotsOfRemovedRowsAreDropped) {
  const std::size_t before = tester.viewSession().stateSlotCount();
  rows.names.set({"a"});
  tester.settle();
  // Each row owns one slot, "count". Of three names only "a" stays, so two slots go; the extra row
  // keeps its own.
  EXPECT_EQ(tester.viewSession().stateSlotCount(), before - 2);
}

TEST(ViewStateStoreTest, ASlotAskedForAnotherTypeStartsAgain) {
  ViewStateStore store;
  store.beginRender();
  store.slot<int>("r#x", 3)->value.set(5);
  store.endRender();
  store.beginRender();
  EXPECT_EQ(store.slot<int>("r#x", 3)->value.get(), 5);
  // The key now holds an int slot, so the cast to a string slot fails and a new slot made from
  // "fresh" takes its place.
  EXPECT_EQ(store.slot<std::string>("r#x", "fresh")->value.get(), "fresh");
  store.endRender();
}

}  // namespace
}  // namespace quorvel
