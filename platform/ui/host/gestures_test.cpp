// Context menus, pinches and drags through the test API.
#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// Follows a menu through its life: closed, open, closed by a tap, replaced by another menu, and
// closed because its view went away. The builds counter tells whether the item closures ran, which
// the HTML alone could not show.
TEST(ContextMenuTest, ItsItemsAreBuiltWhileItIsOpenAndActLikeButtons) {
  Observed<std::string> chosen{std::string()};
  Observed<bool> nightShown{true};
  int builds = 0;
  const auto menu = [&](const std::string& name) {
    // The inner closure takes the name by value, because the string it refers to is gone once
    // menu() has returned. The observed values and the counter outlive the tester, so references
    // to them hold.
    return [&, name] {
      ++builds;
      return Views{
          Button(Label("Copy " + name, "doc.on.doc"), [&, name] { chosen.set("copy " + name); }),
          Button(
              "Report " + name, [&, name] { chosen.set("report " + name); }, ButtonRole::destructive),
      };
    };
  };
  // The body reads chosen and nightShown, so a new value of either shows in the page after
  // settle().
  ViewTester tester([&](ViewContext&) {
    // With ids, as a list's rows have: the renderer keeps their HTML while their fingerprint holds.
    Views rows{Text("Chose " + chosen.get()), Text("Hello there").padding(8).contextMenu(menu("hello")).id("hello")};
    if (nightShown.get()) rows.push_back(Text("Good night").padding(8).contextMenu(menu("night")).id("night"));
    return VStack(std::move(rows));
  });
  const auto popups = [&] {
    const std::string& html = tester.page().app;
    std::size_t count = 0;
    for (std::size_t at = html.find("ctx-pop"); at != std::string::npos; at = html.find("ctx-pop", at + 1)) ++count;
    return count;
  };
  // Closed, a menu is a mark on its view and nothing more.
  EXPECT_NE(tester.page().app.find(R"(data-context-menu="")"), std::string::npos) << tester.page().app;
  EXPECT_EQ(popups(), 0u) << tester.page().app;
  EXPECT_FALSE(tester.exists(ViewTester::text("Report hello")));
  EXPECT_EQ(builds, 0);

  tester.openContextMenu(ViewTester::text("Hello there"));
  const std::string& html = tester.page().app;
  const std::size_t popup = html.find(R"(<div class="menu-pop ctx-pop v" role="menu" hidden>)");
  ASSERT_NE(popup, std::string::npos) << html;
  EXPECT_GT(html.find("Report hello"), popup);
  EXPECT_EQ(popups(), 1u);
  tester.tap(ViewTester::text("Report hello"));
  EXPECT_EQ(chosen.get(), "report hello");

  // The tap closed the menu: the renders after it build no items.
  EXPECT_TRUE(tester.shows("Chose report hello"));
  EXPECT_EQ(popups(), 0u) << tester.page().app;
  EXPECT_FALSE(tester.exists(ViewTester::text("Report hello")));
  // Taken once the tap has been handled, so any later render that built items again would raise
  // the count above it.
  const int buildsWhenClosed = builds;
  chosen.set("nothing yet");
  tester.settle();
  EXPECT_TRUE(tester.shows("Chose nothing yet"));
  EXPECT_EQ(builds, buildsWhenClosed);

  // One menu is open at a time; the page's word that it hid the first comes after it asked for
  // the second, and leaves the second open.
  tester.openContextMenu(ViewTester::text("Hello there"));
  tester.openContextMenu(ViewTester::text("Good night"));
  EXPECT_EQ(popups(), 1u);
  EXPECT_FALSE(tester.exists(ViewTester::text("Copy hello")));
  tester.tap(ViewTester::text("Copy night"));
  EXPECT_EQ(chosen.get(), "copy night");
  EXPECT_EQ(popups(), 0u);

  // An owner that goes away takes its open menu along: it comes back closed.
  tester.openContextMenu(ViewTester::text("Good night"));
  EXPECT_TRUE(tester.exists(ViewTester::text("Report night")));
  nightShown.set(false);
  tester.settle();
  EXPECT_FALSE(tester.exists(ViewTester::text("Good night")));
  // The row returns with the same id as before, the case in which a remembered open state could
  // wrongly come back.
  nightShown.set(true);
  tester.settle();
  EXPECT_TRUE(tester.exists(ViewTester::text("Good night")));
  EXPECT_EQ(popups(), 0u) << tester.page().app;
  const int buildsWhenBack = builds;
  chosen.set("still nothing");
  tester.settle();
  EXPECT_EQ(builds, buildsWhenBack);

  EXPECT_THROW(tester.openContextMenu(ViewTester::text("nothing")), ViewNotFound);
}

// The test keeps two values: the zoom now, and the zoom at the start of the pinch. The
// magnification is relative to the start, so the second may change only when a pinch ends.
TEST(MagnifyTest, EveryChangeAndTheEndReachTheViewWhichKeepsItsOwnClamping) {
  Observed<double> zoom{1};
  Observed<double> zoomAtStart{1};
  ViewTester tester([&](ViewContext&) {
    return Rectangle()
        .frame({.width = 200, .height = 200})
        .accessibilityLabel("Photo")
        .onMagnify([&](const MagnifyValue& value) {
          // Limits the product to 1 through 5: a start of 3 times 4 gives 12, which becomes 5, and
          // a start of 5 times 0.1 gives 0.5, which becomes 1.
          zoom.set(std::min(std::max(zoomAtStart.get() * value.magnification, 1.0), 5.0));
          if (value.phase == DragPhase::ended) zoomAtStart.set(zoom.get());
        });
  });
  EXPECT_NE(tester.page().app.find(R"(data-magnify="0.01")"), std::string::npos) << tester.page().app;
  // A changing step by 2 gives zoom 2 but leaves the start at 1, so the next factor, 3, yields 3
  // and not 6.
  tester.magnify(ViewTester::label("Photo"), 2, GesturePhase::changing);
  EXPECT_EQ(zoom.get(), 2);
  EXPECT_EQ(zoomAtStart.get(), 1);
  tester.magnify(ViewTester::label("Photo"), 3, GesturePhase::ended);
  EXPECT_EQ(zoomAtStart.get(), 3);
  tester.magnify(ViewTester::label("Photo"), 4, GesturePhase::ended);
  EXPECT_EQ(zoom.get(), 5);
  tester.magnify(ViewTester::label("Photo"), 0.1, GesturePhase::ended);
  EXPECT_EQ(zoom.get(), 1);
  EXPECT_THROW(tester.magnify(ViewTester::text("nothing"), 2, GesturePhase::changing), ViewNotFound);
}

TEST(EdgeSwipeTest, APageWideDragSeesWhereItStartedWhileItsButtonsStillTap) {
  Observed<int> backs{0};
  Observed<int> taps{0};
  ViewTester tester([&](ViewContext&) {
    return VStack({Button("Open", [&] { taps.set(taps.get() + 1); })})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .accessibilityLabel("Page")
        .onDrag(
            [&](const DragValue& value) {
              // A back swipe needs a finished drag, a start at less than 24 across and more than
              // 70 of travel to the right. Vertical movement is not looked at.
              if (value.phase == DragPhase::ended && value.start.x < 24 && value.translation.x > 70)
                backs.set(backs.get() + 1);
            },
            20);
  });
  EXPECT_NE(tester.page().app.find(R"(data-drag="20")"), std::string::npos);
  struct Case {
    Point start;
    Point translation;
    bool ended;
    int backs;
  };
  // The expected count is a running total, because backs is not reset between rows: it stays at 1
  // over the two refused drags and reaches 2 in the last row, where 23 is below 24 and 71 above
  // 70.
  const Case cases[] = {
      {{5, 300}, {120, 4}, false, 0},  // still moving
      {{5, 300}, {120, 4}, true, 1},   // from the edge, far enough
      {{30, 300}, {120, 0}, true, 1},  // started too far in
      {{5, 300}, {60, 0}, true, 1},    // not far enough
      {{23, 10}, {71, -40}, true, 2},  // just inside both limits
  };
  for (const Case& testCase : cases) {
    // Built by hand and given straight to the session, so that each case sets its own start point.
    UiEvent drag;
    drag.kind = UiEventKind::drag;
    // The path is looked up again for every drag, since the page may have been rendered in
    // between.
    drag.target = tester.find(ViewTester::label("Page")).path;
    drag.start = testCase.start;
    drag.translation = testCase.translation;
    drag.ended = testCase.ended;
    ASSERT_TRUE(tester.viewSession().handle(drag).accepted);
    tester.settle();
    EXPECT_EQ(backs.get(), testCase.backs) << testCase.start.x << " " << testCase.translation.x;
  }
  // The drag handler covers the whole page, yet a tap on the button inside it still arrives, and
  // once.
  tester.tap(ViewTester::text("Open"));
  EXPECT_EQ(taps.get(), 1);
}

}  // namespace
}  // namespace quorvel
