/*
 * Renders small views in a `ViewTester` and searches the page markup for the styles and roles that
 * rows, dividers, labels and cards must produce. The checks of a fixed appearance go through
 * `html`, which builds a view in a chosen colour scheme and hands back its markup. The toggle test
 * keeps a tester of its own, because it has to operate the switches and read the page again
 * afterwards.
 */
#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/inset_group.h"
#include "ui/kit/row_divider.h"
#include "ui/kit/section_label.h"
#include "ui/kit/toggle_row.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;

class GroupedRowsTest : public ::testing::Test {
protected:
  // The tester lives as long as this call, so the result is a snapshot that later state changes
  // don't reach. The scheme goes into the environment before the first build.
  static std::string html(std::function<View()> make, ColorScheme scheme = ColorScheme::light) {
    Environment environment;
    environment.colorScheme = scheme;
    ViewTester tester([make = std::move(make)](ViewContext&) { return make(); }, environment);
    return tester.page().app;
  }
  static bool contains(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }

  TemporaryContainer container;
};

// The two values start opposite to where they are moved, one from false to on and one from true to
// off, so writing is proved in both directions.
TEST_F(GroupedRowsTest, AToggleRowWritesTheCallersBooleanAndKeepsNoCopy) {
  Observed<bool> reminders{false};
  Observed<bool> digest{true};
  // Both lambdas hold the value by reference, so the observed values are declared before the
  // tester and outlive it.
  const auto binding = [](Observed<bool>& value) {
    return Binding<bool>([&value] { return value.get(); }, [&value](bool isOn) { value.set(isOn); });
  };
  ViewTester tester([&](ViewContext&) {
    return InsetGroup({ToggleRow("Class reminders", "10 minutes before", binding(reminders)), RowDivider(16),
                       ToggleRow("Weekly digest", std::nullopt, binding(digest))});
  });
  EXPECT_EQ(tester.shownTexts(), (std::vector<std::string>{"Class reminders", "10 minutes before", "Weekly digest"}));
  tester.toggle(ViewTester::text("Class reminders"), SwitchTo::on);
  tester.toggle(ViewTester::text("Weekly digest"), SwitchTo::off);
  EXPECT_TRUE(reminders.get());
  EXPECT_FALSE(digest.get());
  // The switch shows the caller's value, also when the caller changes it by itself.
  digest.set(true);
  // This change came from outside the tester's own actions, so the page has to settle before its
  // markup is read.
  tester.settle();
  // The match runs from the end of this row's title to `checked`. The other switch is on as well
  // by now, and a search for `checked` alone would be met by it.
  EXPECT_NE(
      tester.page().app.find("Weekly digest</span></div></span><input type=\"checkbox\" role=\"switch\" checked>"),
      std::string::npos)
      << tester.page().app;
}

TEST_F(GroupedRowsTest, AToggleRowWithoutASubtitleIsStillAFullRow) {
  // A constant binding is enough, since nothing operates the switch here.
  const std::string row = html([] { return ToggleRow("Weekly digest", std::nullopt, Binding<bool>::constant(false)); });
  EXPECT_TRUE(contains(row, "min-height:56px;")) << row;
  EXPECT_TRUE(contains(row, "padding:10px 16px 10px 16px;")) << row;
  // Tinted with the control tint, the standard theme's coral accent.
  EXPECT_TRUE(contains(row, "--tint:rgb(255,107,74);")) << row;
}

TEST_F(GroupedRowsTest, ARowDividerStartsAfterItsInset) {
  struct Case {
    double inset;
    bool padded;
  };
  // Inset 0 is the edge case, where no padding may be written; 16 and 62 must both appear as
  // given.
  for (const Case& testCase : {Case{0, false}, Case{16, true}, Case{62, true}}) {
    const std::string divider = html([&] { return RowDivider(testCase.inset); });
    EXPECT_TRUE(contains(divider, "height:1px;")) << divider;
    EXPECT_TRUE(contains(divider, "background:rgba(10,10,15,0.08);")) << divider;
    // CSS lists padding as top, right, bottom, left, so the inset is the fourth value: 62 gives
    // `padding:0px 0px 0px 62px;`.
    EXPECT_EQ(contains(divider, "padding:0px 0px 0px " + std::to_string(static_cast<int>(testCase.inset)) + "px;"),
              testCase.padded)
        << divider;
    // For inset 0 the check above would also pass with some other padding; this one demands that
    // there is none.
    EXPECT_EQ(contains(divider, "padding:"), testCase.padded) << divider;
  }
}

TEST_F(GroupedRowsTest, ASectionLabelIsAnUpperCaseHeading) {
  const std::string label = html([] { return SectionLabel("Notifications"); });
  EXPECT_TRUE(contains(label, "text-transform:uppercase;")) << label;
  EXPECT_TRUE(contains(label, "letter-spacing:0.4px;")) << label;
  EXPECT_TRUE(contains(label, "role=\"heading\"")) << label;
  EXPECT_TRUE(contains(label, "padding:0px 16px 8px 16px;")) << label;
  // The markup keeps the text as it was passed in, because the capitals come from the style alone.
  EXPECT_TRUE(contains(label, ">Notifications<")) << label;
}

TEST_F(GroupedRowsTest, TheCardSurfaceFillsOutlinesInsideTheEdgeAndClips) {
  struct Case {
    const char* name;
    double radius;
    ColorScheme scheme;
    std::string fill;
    std::string outline;
  };
  const Case cases[] = {
      {"light", 20, ColorScheme::light, "background:rgb(255,255,255);border-radius:20px;",
       "inset 0 0 0 1px rgba(10,10,15,0.08)"},
      {"dark", 20, ColorScheme::dark, "background:rgb(23,23,23);border-radius:20px;",
       "inset 0 0 0 1px rgba(255,255,255,0.08)"},
      {"square", 0, ColorScheme::light, "background:rgb(255,255,255);", "inset 0 0 0 1px rgba(10,10,15,0.08)"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const std::string card =
        html([&] { return cardSurface(Text("Physics").padding(12), Theme::surfaceColor(), testCase.radius); },
             testCase.scheme);
    EXPECT_TRUE(contains(card, testCase.fill)) << card;
    EXPECT_TRUE(contains(card, testCase.outline)) << card;
    EXPECT_TRUE(contains(card, "overflow:hidden;")) << card;
    // Radius 0 must still be written out, as `border-radius:0px;`; the fill string of the square
    // case doesn't cover that.
    EXPECT_TRUE(contains(card, "border-radius:" + std::to_string(static_cast<int>(testCase.radius)) + "px;")) << card;
    // The outline is a layer above the content, not under it.
    EXPECT_LT(card.find("Physics"), card.find(testCase.outline)) << card;
  }
}

TEST_F(GroupedRowsTest, AnInsetGroupSpansTheWidthOnTheSurface) {
  // The stack gives the group a parent, so it is checked as a child and not as the root of the
  // page.
  const std::string group = html([] { return VStack({InsetGroup({Text("Only row").padding(16)})}); });
  EXPECT_TRUE(contains(group, "class=\"b layers fw\"")) << group;
  EXPECT_TRUE(contains(group, "border-radius:20px;")) << group;
  EXPECT_TRUE(contains(group, "background:rgb(255,255,255);")) << group;
}

}  // namespace
}  // namespace quorvel
