#include "platform/ui/view/controls_and_title_layout.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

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
      // Wider than the space: it ends at the right limit and reaches over the leading group.
      {"title wider than the space", 500, 100, 100, 400, {268, -16}},
      {"groups wider than the row", 300, 200, 200, 50, {0, 34}},
  };
  for (const Case& testCase : cases)
    EXPECT_EQ(placeControlsAndTitle(16, testCase.bounds, testCase.leading, testCase.trailing, testCase.title), testCase.expected)
        << testCase.name;
}

TEST(ControlsAndTitleLayoutTest, PlacesTheTitleOnceThePageReportedEverySize) {
  ViewTester tester([](ViewContext&) {
    return ControlsAndTitleLayout(16, {Text("Controls"), Text("March 2026"), Text("New"), Text("Extra")}).accessibilityLabel("Header");
  });
  // Before the sizes are known the title simply sits in the middle.
  std::string html = tester.page().app;
  EXPECT_NE(html.find(R"(<div class="ctl-slot ctl-title"><div class="v" data-id=)"), std::string::npos) << html;
  EXPECT_NE(html.find(R"(<div class="ctl-slot ctl-unplaced">)"), std::string::npos) << html;

  auto report = [&](const std::string& path, double width) {
    UiEvent measured;
    measured.kind = UiEventKind::geometry;
    measured.target = path;
    measured.size = {width, 30};
    ASSERT_TRUE(tester.viewSession().handle(measured).accepted) << path;
    tester.settle();
  };
  // The row is the body of the layout's component.
  const std::string row = tester.find(ViewTester::label("Header")).path + "/b";
  report(row, 600);
  report(row + "/v0", 250);
  report(row + "/v1", 120);
  EXPECT_EQ(tester.page().app.find("margin-left"), std::string::npos);
  report(row + "/v2", 60);
  html = tester.page().app;
  EXPECT_NE(html.find(R"(<div class="ctl-slot ctl-title" style="margin-left:266px;max-width:258px">)"), std::string::npos) << html;
}

TEST(ControlsAndTitleLayoutTest, FewerThanTwoChildrenPlaceNothingAndNoneIsAStandardBarHigh) {
  ViewTester one([](ViewContext&) { return ControlsAndTitleLayout(16, {Text("Only")}); });
  EXPECT_NE(one.page().app.find(R"(<div class="ctl-slot ctl-unplaced">)"), std::string::npos) << one.page().app;
  ViewTester none([](ViewContext&) { return ControlsAndTitleLayout(16, {}); });
  EXPECT_NE(none.page().app.find(R"(<div class="ctl" style="min-height:44px;")"), std::string::npos) << none.page().app;
}

}  // namespace
}  // namespace quorvel
