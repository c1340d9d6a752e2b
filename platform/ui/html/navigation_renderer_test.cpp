/*
 * Renders tab views through a `ViewTester` and checks the HTML by searching it as text. Small
 * helpers cut out the bar, the "More" list and the way back, and they depend on the tag and
 * attribute order the renderer writes. The parameterized suite checks the first render for several
 * tab counts and widths. The fixture then drives one view of nine tabs through presses, selections
 * made by code and a resize, reading the HTML again after each step.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// `count` tabs "t0", "t1", ..., each with a screen that names it; "t5" has a badge.
View tabView(Observed<std::string>& selected, int count) {
  std::vector<Tab> tabs;
  for (int index = 0; index < count; ++index) {
    const std::string value = "t" + std::to_string(index);
    tabs.push_back(Tab{.value = value,
                       .title = "Tab " + value,
                       .symbol = "house",
                       .badge = index == 5 ? "3" : "",
                       .content = Text("Screen " + value)});
  }
  // Both closures hold `selected` by reference, so it has to outlive every view and tester made
  // from it.
  Binding<std::string> selection([&selected] { return selected.get(); },
                                 [&selected](std::string value) { selected.set(std::move(value)); });
  return TabView(std::move(selection), std::move(tabs)).id("tabs");
}

// The two sizes stand on either side of the compact and wide layouts: this one gets the bar at the
// bottom, `desktop` the sidebar.
Environment phone() { return Environment::forDevice({390, 844}, Pointer::none, 26); }
Environment desktop() { return Environment::forDevice({1440, 900}, Pointer::present, 26); }

// The markup between the first `open` and the `close` after it; empty when there is no `open`.
std::string between(const std::string& html, const std::string& open, const std::string& close) {
  const std::size_t start = html.find(open);
  if (start == std::string::npos) return {};
  // When `close` is missing, the length comes out huge and `substr` stops at the end of `html`, so
  // the result is the whole rest.
  return html.substr(start, html.find(close, start) - start);
}

// The values of the elements in `html` that carry `data-value`, in order.
std::vector<std::string> dataValues(const std::string& html) {
  std::vector<std::string> values;
  const std::string marker = "data-value=\"";
  // Each search resumes just past the last marker, so the loop moves on even over an empty value.
  // A row with `data-value="t4"` adds "t4".
  for (std::size_t at = html.find(marker); at != std::string::npos; at = html.find(marker, at)) {
    at += marker.size();
    values.push_back(html.substr(at, html.find('"', at) - at));
  }
  return values;
}

// Matches the sidebar and the tab bar alike, as both are the first `nav` in the page.
std::string barOf(const std::string& html) { return between(html, "<nav", "</nav>"); }
// The item of the bar that shows as selected: a tab's value, "More", or empty for none.
std::string selectedOnBar(const std::string& html) {
  // Finds the first selected mark, then goes back to the button it belongs to. This works because
  // the renderer writes an item's class and value before `aria-selected`.
  const std::string bar = barOf(html);
  const std::size_t selected = bar.find("aria-selected=\"true\"");
  if (selected == std::string::npos) return {};
  const std::size_t item = bar.rfind("<button", selected);
  // For an ordinary tab the search runs on to the "More" item after it, or finds nothing; both
  // positions lie past `selected`, so the comparison is false.
  if (bar.find("tab-more", item) < selected) return "More";
  return dataValues(bar.substr(item, selected - item)).at(0);
}
// The first double closing tag is the end of the list, since the rows hold only buttons and spans
// and no two divs of the header close together.
std::string moreListOf(const std::string& html) { return between(html, "<div class=\"more-list\"", "</div></div>"); }
// The way back to the list, over the screen of a tab the list holds.
bool showsBackToMore(const std::string& html) {
  const std::string back = between(html, "<header class=\"bar more-back\"", "</header>");
  return back.find("data-dismiss>") != std::string::npos && back.find("</span>More</button>") != std::string::npos;
}

// One first render and what its bar should show. `highlighted` differs from `selected` when the
// selected tab is in the list.
struct BarCase {
  const char* name;
  int tabs;
  bool wide;
  std::string selected;
  std::vector<std::string> onBar;
  bool hasMore;
  // The item shown as selected: the tab's value, or "More".
  std::string highlighted;
};

// GoogleTest finds this by overload and prints the case's name in place of its raw bytes.
void PrintTo(const BarCase& testCase, std::ostream* out) { *out << testCase.name; }

class TabBarCases : public ::testing::TestWithParam<BarCase> {};

TEST_P(TabBarCases, TheBarHoldsAtMostFiveItemsWhenCompact) {
  const BarCase& testCase = GetParam();
  Observed<std::string> selected{testCase.selected};
  // The closure reads `selected` and `testCase` by reference; both are declared before the tester
  // and so outlive it.
  ViewTester tester([&](ViewContext&) { return tabView(selected, testCase.tabs); },
                    testCase.wide ? desktop() : phone());
  const std::string html = tester.page().app;
  EXPECT_EQ(dataValues(barOf(html)), testCase.onBar) << html;
  // Searched in the bar alone, so markup elsewhere in the page cannot satisfy it.
  EXPECT_EQ(barOf(html).find("tab-more") != std::string::npos, testCase.hasMore) << html;
  EXPECT_EQ(selectedOnBar(html), testCase.highlighted) << html;
  EXPECT_NE(html.find("Screen " + testCase.selected), std::string::npos) << "the selected tab's screen shows";
  EXPECT_EQ(showsBackToMore(html), testCase.highlighted == "More") << html;
  EXPECT_EQ(moreListOf(html), "") << "the list shows only once asked for";
}

// The counts sit around the limit. Five tabs all fit; a sixth leaves four on the bar beside
// "More", so "t5" moves to the list and "More" is highlighted for it. Nine wide tabs all stand in
// the sidebar. The last argument turns each name into part of the test's name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    TabCounts, TabBarCases,
    ::testing::Values(
        BarCase{"NineCompact", 9, false, "t1", {"t0", "t1", "t2", "t3"}, true, "t1"},
        BarCase{"NineCompactWithATabOfTheListSelected", 9, false, "t6", {"t0", "t1", "t2", "t3"}, true, "More"},
        BarCase{"SixCompactWithTheLastSelected", 6, false, "t5", {"t0", "t1", "t2", "t3"}, true, "More"},
        BarCase{"FiveCompact", 5, false, "t4", {"t0", "t1", "t2", "t3", "t4"}, false, "t4"},
        BarCase{"FourCompact", 4, false, "t3", {"t0", "t1", "t2", "t3"}, false, "t3"},
        BarCase{"NineWide", 9, true, "t6", {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}, false, "t6"}),
    [](const auto& info) { return std::string(info.param.name); });

class MoreListTest : public ::testing::Test {
protected:
  // Declared before `tester`, whose closure reads it: members are built in this order and
  // destroyed in reverse.
  Observed<std::string> selected{std::string("t0")};
  ViewTester tester{[this](ViewContext&) { return tabView(selected, 9); }, phone()};

  std::string html() const { return tester.page().app; }
  // The bar's "More" item, or the way back to the list from a tab it holds.
  void pressMore() { tester.openMoreList(ViewTester::identity("tabs")); }
  // A row of the list or an item of the bar.
  void choose(const std::string& tab) { tester.select(ViewTester::identity("tabs"), tab); }
  // Changes the value behind the binding without any press, as an app would, then settles so that
  // `html` reads the updated page.
  void selectByCode(const std::string& tab) {
    selected.set(tab);
    tester.settle();
  }
};

TEST_F(MoreListTest, MoreListsTheOtherTabsAndARowShowsItsTabWithTheWayBack) {
  pressMore();
  std::string shown = html();
  const std::string list = moreListOf(shown);
  // Four of the nine tabs are on the bar, so the list begins at "t4".
  EXPECT_EQ(dataValues(list), (std::vector<std::string>{"t4", "t5", "t6", "t7", "t8"})) << shown;
  EXPECT_NE(list.find("role=\"heading\">More<"), std::string::npos) << list;
  EXPECT_NE(list.find("Tab t5</span><span class=\"badge\">3</span>"), std::string::npos) << "a row keeps its badge";
  EXPECT_NE(list.find("chevron_right"), std::string::npos) << list;
  EXPECT_EQ(selectedOnBar(shown), "More");
  EXPECT_EQ(shown.find("Screen t0"), std::string::npos) << "the list stands in for the screen";
  EXPECT_EQ(selected.get(), "t0") << "opening the list selects no tab";

  choose("t8");
  shown = html();
  EXPECT_EQ(selected.get(), "t8");
  EXPECT_NE(shown.find("Screen t8"), std::string::npos) << shown;
  EXPECT_EQ(moreListOf(shown), "");
  // Position 8 is past the four on the bar, so the mark stays on "More" though the list is gone.
  EXPECT_EQ(selectedOnBar(shown), "More");
  EXPECT_TRUE(showsBackToMore(shown)) << shown;

  pressMore();
  shown = html();
  EXPECT_NE(moreListOf(shown), "") << "back from the tab is its list: " << shown;
  EXPECT_EQ(shown.find("Screen t8"), std::string::npos);
  EXPECT_FALSE(showsBackToMore(shown));

  // The tab selected already shows when chosen again.
  choose("t8");
  EXPECT_NE(html().find("Screen t8"), std::string::npos) << html();
  EXPECT_EQ(moreListOf(html()), "");
}

TEST_F(MoreListTest, ABarItemOrTheAppsOwnSelectionLeavesTheList) {
  pressMore();
  // "t0" is already the selected value, so the choice itself has to close the list; no change of
  // selection would do it.
  choose("t0");
  EXPECT_NE(html().find("Screen t0"), std::string::npos) << "the tab the list opened over shows again: " << html();
  EXPECT_EQ(selectedOnBar(html()), "t0");

  pressMore();
  // Here the selection does change while the list is open, to a tab the list holds, so its screen
  // comes with the way back.
  selectByCode("t6");
  EXPECT_NE(html().find("Screen t6"), std::string::npos) << html();
  EXPECT_EQ(selectedOnBar(html()), "More");
  EXPECT_TRUE(showsBackToMore(html()));

  // Moved back by the app, the tab the list opened over shows, not the list.
  selectByCode("t0");
  EXPECT_EQ(moreListOf(html()), "") << html();
  EXPECT_NE(html().find("Screen t0"), std::string::npos);
  EXPECT_EQ(selectedOnBar(html()), "t0");
}

TEST_F(MoreListTest, AWideWindowListsEveryTabAndHasNoMoreList) {
  // The list is open when the window grows, so this covers leaving it by a resize rather than by a
  // choice.
  pressMore();
  tester.resize({1440, 900}, InputKind::pointer);
  tester.settle();
  const std::string shown = html();
  EXPECT_EQ(dataValues(barOf(shown)).size(), 9U) << shown;
  EXPECT_EQ(moreListOf(shown), "");
  EXPECT_NE(shown.find("Screen t0"), std::string::npos);
  EXPECT_THROW(pressMore(), std::logic_error) << "a sidebar has no list to show";
}

}  // namespace
}  // namespace quorvel
