#include "screens/13-calendar/controls_and_title_layout.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/view_tester.h"

namespace quorvel {
namespace {

using namespace views;

TEST(ControlsAndTitlePlacementTest, CentresTheTitleAndKeepsTheGapClear) {
  struct Case {
    const char* name;
    double bounds, leading;
    std::optional<double> trailing;
    double title;
    ControlsAndTitlePlacement expected;
  };
  const Case cases[] = {
      {"centred between equal groups", 600, 100, 100, 120, {368, 240}},
      // A wide leading group pushes the title right, to `gap` after it.
      {"pushed right by the leading group", 600, 250, 60, 120, {258, 266}},
      {"pushed left by the trailing group", 600, 60, 250, 120, {258, 214}},
      // Without a trailing group no gap is kept at the trailing edge.
      {"two children", 400, 80, std::nullopt, 300, {304, 96}},
      {"trailing group of width 0", 400, 80, 0.0, 300, {304, 96}},
      // Wider than the space: laid out in the space, it fills it and covers neither group.
      {"title wider than the space", 500, 100, 100, 400, {268, 116}},
      {"groups wider than the row", 300, 200, 200, 50, {0, 84}},
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(placeControlsAndTitle(16, testCase.bounds, testCase.leading, testCase.trailing, testCase.title),
              testCase.expected)
        << testCase.name;
}

// Reports the sizes the page laid a measured layout's parts out at: the row, then each slot.
void report(ViewTester& tester, const std::string& path, Size size) {
  UiEvent measured;
  measured.kind = UiEventKind::geometry;
  measured.target = path;
  measured.size = size;
  ASSERT_TRUE(tester.viewSession().handle(measured).accepted) << path;
  tester.settle();
}

TEST(ControlsAndTitleLayoutTest, PlacesTheGroupsAtTheEdgesAndTheTitleBetweenOnceEverySizeIsKnown) {
  ViewTester tester([](ViewContext&) {
    return ControlsAndTitleLayout(16, {Text("Controls"), Text("March 2026"), Text("New"), Text("Extra")})
        .accessibilityLabel("Header");
  });
  // Before the sizes are known the parts simply wrap in a row.
  EXPECT_NE(tester.page().app.find(R"(<div class="ml-slot"><div class="v" data-id=)"), std::string::npos)
      << tester.page().app;

  // The row is the body of the layout's component.
  const std::string row = tester.find(ViewTester::label("Header")).path + "/b";
  report(tester, row, {600, 40});
  report(tester, row + "/v0", {250, 30});
  report(tester, row + "/v1", {120, 20});
  report(tester, row + "/v2", {60, 30});
  EXPECT_EQ(tester.page().app.find("ml placed"), std::string::npos) << "placed before the fourth child was measured";
  report(tester, row + "/v3", {40, 30});
  const std::string& html = tester.page().app;
  EXPECT_NE(html.find(R"(class="ml placed" style="height:30px;)"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(<div class="ml-slot" style="left:0px;top:0px">)"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(<div class="ml-slot" style="left:266px;top:5px;max-width:258px">)"), std::string::npos)
      << html;
  EXPECT_NE(html.find(R"(<div class="ml-slot" style="left:540px;top:0px">)"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(<div class="ml-slot ml-unplaced">)"), std::string::npos) << html;
}

TEST(ControlsAndTitleLayoutTest, FewerThanTwoChildrenShowNoneAndNoneIsAStandardBarHigh) {
  ViewTester one([](ViewContext&) { return ControlsAndTitleLayout(16, {Text("Only")}).accessibilityLabel("Header"); });
  const std::string row = one.find(ViewTester::label("Header")).path + "/b";
  report(one, row, {300, 20});
  report(one, row + "/v0", {40, 20});
  EXPECT_NE(one.page().app.find(R"(<div class="ml-slot ml-unplaced">)"), std::string::npos) << one.page().app;

  ViewTester none([](ViewContext&) { return ControlsAndTitleLayout(16, {}).accessibilityLabel("Header"); });
  report(none, none.find(ViewTester::label("Header")).path + "/b", {300, 0});
  EXPECT_NE(none.page().app.find(R"(class="ml placed" style="height:44px;)"), std::string::npos) << none.page().app;
}

}  // namespace
}  // namespace quorvel
