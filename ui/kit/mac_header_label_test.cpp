/*
 * Drives labels through pointer moves, measured sizes and owner changes, and after each step
 * compares the shared expansion with the widths that should be in it. The tester reports no text
 * width until `measure` supplies one, so an unmeasured title counts as 0 and adds just its gap of
 * 8. The last test covers the page header's layout.
 */
#include "ui/kit/mac_header_label.h"

#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"
#include "ui/kit/header_expansion.h"
#include "ui/kit/mac_page_header.h"

namespace quorvel {
namespace {

using namespace views;
using Query = ViewTester::Query;

class MacHeaderLabelTest : public ::testing::Test {
protected:
  // The fixture holds the expansion, so a test can read the sum directly while the labels change
  // it through the environment.
  std::shared_ptr<HeaderExpansion> expansion = std::make_shared<HeaderExpansion>();
  TemporaryContainer container;

  // Header buttons around their labels, sharing the expansion, as a header bar holds them.
  View header(std::vector<MacHeaderLabel> labels) {
    Views buttons;
    for (const MacHeaderLabel& label : labels)
      buttons.push_back(Button(label.body(), [] {}).accessibilityLabel(label.title + " button"));
    return HStack(8, VerticalAlignment::center, std::move(buttons)).environment<HeaderExpansionKey>(expansion);
  }
};

TEST_F(MacHeaderLabelTest, ThePointerRevealsTheTitleAndWidensTheHeaderUntilItLeaves) {
  ViewTester tester([&](ViewContext&) {
    return header({{.systemImage = "plus", .title = "Add exam", .side = 30},
                   {.systemImage = "doc.viewfinder", .title = "Scan", .side = 30}});
  });
  const Query add = ViewTester::label("Add exam button");
  EXPECT_FALSE(tester.shows("Add exam"));
  tester.hover(add, PointerMoves::in);
  ASSERT_TRUE(tester.shows("Add exam"));
  // The page reports the title's natural width; it takes that plus 8 from the next reveal on.
  tester.measure(ViewTester::text("Add exam"), {52, 17});
  // The reveal ran while the width was still 0, so it added 0 + 8. Measuring afterwards doesn't
  // alter the sum.
  EXPECT_EQ(expansion->extra.get(), 8);
  tester.hover(add, PointerMoves::out);
  EXPECT_FALSE(tester.shows("Add exam"));
  // Hiding takes back the 8 that was added, although the title now measures 52; taking back 60
  // would leave -52.
  EXPECT_EQ(expansion->extra.get(), 0);
  tester.hover(add, PointerMoves::in);
  // With the width known, the second reveal adds 52 + 8 = 60.
  EXPECT_EQ(expansion->extra.get(), 60);
  EXPECT_NE(tester.page().app.find("width:60px;flex-shrink:0;"), std::string::npos) << tester.page().app;
  tester.hover(ViewTester::label("Scan button"), PointerMoves::in);
  // The second title was never measured and adds 8 to the 60 already there.
  EXPECT_EQ(expansion->extra.get(), 68);
  tester.hover(add, PointerMoves::out);
  // The first label takes back its own 60 and leaves the 8 of the label still hovered.
  EXPECT_EQ(expansion->extra.get(), 8);
  EXPECT_TRUE(tester.shows("Scan"));
}

TEST_F(MacHeaderLabelTest, ALabelThatDoesNotExpandIsItsSymbolAlone) {
  ViewTester tester([&](ViewContext&) {
    return header({{.systemImage = "chevron.left", .title = "Back", .expands = false, .side = 30}});
  });
  EXPECT_TRUE(tester.shownTexts().empty());
  // A label that doesn't expand returns before any hover handler is attached, so the tester finds
  // nothing to hover.
  EXPECT_THROW(tester.hover(ViewTester::label("Back button"), PointerMoves::in), ViewNotFound);
  EXPECT_NE(tester.page().app.find("width:30px;flex-shrink:0;height:30px;"), std::string::npos) << tester.page().app;
  EXPECT_EQ(expansion->extra.get(), 0);
}

TEST_F(MacHeaderLabelTest, AnOwnersHoverDrivesTheRevealAndThePointerDoesNot) {
  // The outer optional is present from the start and holds false, so the owner is in charge
  // although the title is hidden.
  Observed<std::optional<bool>> hover{std::optional<bool>(false)};
  ViewTester tester([&](ViewContext&) {
    // The value is read inside the builder, so each later `set` reaches the label through a
    // rebuild.
    return header({{.systemImage = "calendar", .title = "View", .side = 30, .hover = hover.get()}});
  });
  EXPECT_THROW(tester.hover(ViewTester::label("View button"), PointerMoves::in), ViewNotFound);
  EXPECT_FALSE(tester.shows("View"));
  hover.set(true);
  tester.settle();
  EXPECT_TRUE(tester.shows("View"));
  // Nothing measured this title, so the reveal adds the gap of 8 alone.
  EXPECT_EQ(expansion->extra.get(), 8);
  // Going absent leaves the title as it is.
  hover.set(std::nullopt);
  tester.settle();
  // The change handler acts on present values and ignores an absent one, so neither the title nor
  // the sum moves.
  EXPECT_TRUE(tester.shows("View"));
  hover.set(false);
  tester.settle();
  EXPECT_FALSE(tester.shows("View"));
  EXPECT_EQ(expansion->extra.get(), 0);
}

TEST_F(MacHeaderLabelTest, ALabelWithoutAnExpansionAroundItStillReveals) {
  // No expansion is provided here, so the key's default, a null pointer, reaches the label, which
  // must skip the sum and still reveal.
  ViewTester tester([](ViewContext&) {
    return Button(MacHeaderLabel{.systemImage = "plus", .title = "", .side = 30}.body(), [] {})
        .accessibilityLabel("Add");
  });
  tester.hover(ViewTester::label("Add"), PointerMoves::in);
  // An empty title still opens the 8-point gap of its trailing padding.
  EXPECT_NE(tester.page().app.find("width:8px;flex-shrink:0;"), std::string::npos) << tester.page().app;
}

TEST_F(MacHeaderLabelTest, APageHeaderIsATitleAndTrailingControlsAtLeast44High) {
  ViewTester tester([](ViewContext&) { return MacPageHeader("Exams", Button("Add", [] {})); });
  const std::string& page = tester.page().app;
  EXPECT_NE(page.find("min-height:44px;"), std::string::npos) << page;
  EXPECT_NE(page.find("padding:30px 20px 10px 20px;"), std::string::npos) << page;
  EXPECT_NE(page.find(R"(font-size:20px;font-weight:600;letter-spacing:-0.2px;" role="heading">Exams</span>)"),
            std::string::npos)
      << page;
  // Markup order stands for layout order: the title leads and the control follows.
  EXPECT_LT(page.find("Exams"), page.find("Add"));
}

}  // namespace
}  // namespace quorvel
