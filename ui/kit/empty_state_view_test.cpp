#include "ui/kit/empty_state_view.h"

#include <gtest/gtest.h>

#include "ui/kit/button_styles.h"
#include "ui/kit/mac_page_height.h"
#include "ui/kit/testing/kit_test_support.h"

namespace quorvel {
namespace {

class EmptyStateViewTest : public KitTest {
protected:
  static ViewTester show(EmptyStateView state, double pageHeight = 0, int systemVersion = defaultSystemVersion) {
    Environment environment;
    environment.systemVersion = systemVersion;
    return ViewTester(
        [state = std::move(state), pageHeight](ViewContext&) {
          return views::VStack({state.body()}).environment<MacPageHeightKey>(pageHeight);
        },
        environment);
  }
  static std::vector<const ResolvedNode*> buttons(ViewTester& tester) {
    return resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::button; });
  }
  static bool hasButtonRow(ViewTester& tester) {
    return !resolvedNodes(tester, [](const Node& node) {
              return node.kind == NodeKind::hstack && node.style.padding.top == 28;
            }).empty();
  }
  static std::string texts(const ResolvedNode& root) {
    std::string joined;
    for (const ResolvedNode* text : resolvedNodes(
             root, [](const Node& node) { return node.kind == NodeKind::text || node.kind == NodeKind::symbol; }))
      joined += (joined.empty() ? "" : " ") + text->node->text;
    return joined;
  }
};

TEST_F(EmptyStateViewTest, TheButtonRowShowsTheButtonsThatHaveATitleAndAnAction) {
  const auto none = [] {};
  struct Case {
    const char* name;
    EmptyStateView state;
    bool row;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"primary with its symbol",
       {.actionTitle = "Add exam", .actionSymbol = "plus", .action = none},
       true,
       {"plus Add exam"}},
      {"primary without a symbol", {.actionTitle = "Add exam", .action = none}, true, {"Add exam"}},
      {"a title without an action keeps the row empty", {.actionTitle = "Add exam"}, true, {}},
      {"further buttons alone show nothing", {.more = {{"Scan", "doc.viewfinder", none}}}, false, {}},
      {"secondary, then the further ones in order",
       {.secondaryTitle = "Import",
        .secondaryAction = none,
        .more = {{"Scan", "doc.viewfinder", none}, {"Paste", "doc.on.doc", none}}},
       true,
       {"Import", "doc.viewfinder Scan", "doc.on.doc Paste"}},
      {"a secondary title without an action",
       {.actionTitle = "Add", .secondaryTitle = "Import", .action = none},
       true,
       {"Add"}},
  };
  for (const Case& testCase : cases) {
    EmptyStateView state = testCase.state;
    state.symbol = "calendar";
    state.title = "No exams";
    state.message = "Exams you add show here.";
    ViewTester tester = show(state);
    EXPECT_TRUE(tester.shows("No exams")) << testCase.name;
    EXPECT_TRUE(tester.shows("Exams you add show here.")) << testCase.name;
    EXPECT_EQ(hasButtonRow(tester), testCase.row) << testCase.name;
    std::vector<std::string> shown;
    for (const ResolvedNode* button : buttons(tester)) shown.push_back(texts(*button));
    EXPECT_EQ(shown, testCase.buttons) << testCase.name;
  }
}

TEST_F(EmptyStateViewTest, EachButtonRunsItsOwnActionAndReturnPressesThePrimary) {
  std::vector<std::string> ran;
  ViewTester tester = show({.symbol = "tray.full",
                            .title = "Nothing yet",
                            .message = "Soon.",
                            .actionTitle = "Add",
                            .secondaryTitle = "Import",
                            .secondaryAction = [&] { ran.push_back("import"); },
                            .more = {{"Scan", "doc.viewfinder", [&] { ran.push_back("scan"); }}},
                            .action = [&] { ran.push_back("add"); }});
  tester.tap(ViewTester::text("Scan"));
  tester.tap(ViewTester::text("Import"));
  tester.tap(ViewTester::text("Add"));
  tester.pressKey("return");
  EXPECT_EQ(ran, (std::vector<std::string>{"scan", "import", "add", "add"}));
}

TEST_F(EmptyStateViewTest, QuietButtonsAreBuiltAfreshWhenTheAppearanceSwitches) {
  ViewTester tester = show({.symbol = "bell",
                            .title = "Quiet",
                            .message = "No news.",
                            .secondaryTitle = "Settings",
                            .secondaryAction = [] {},
                            .more = {{"Help", "questionmark.circle", [] {}}}});
  for (const char* title : {"Settings", "Help"})
    EXPECT_NE(tester.find(ViewTester::text(title)).path.find("#light"), std::string::npos) << title;
  Environment dark;
  dark.colorScheme = ColorScheme::dark;
  tester.viewSession().setEnvironment(dark);
  tester.settle();
  for (const char* title : {"Settings", "Help"})
    EXPECT_NE(tester.find(ViewTester::text(title)).path.find("#dark"), std::string::npos) << title;
}

TEST_F(EmptyStateViewTest, QuietButtonsAreGlassFromSystem26AndBorderedBefore) {
  for (const auto& [version, style] : {std::pair{26, "glass"}, std::pair{18, "bordered"}}) {
    ViewTester tester = show({.symbol = "bell",
                              .title = "Quiet",
                              .message = "No news.",
                              .actionTitle = "Refresh",
                              .secondaryTitle = "Settings",
                              .secondaryAction = [] {},
                              .more = {{"Help", "questionmark.circle", [] {}}},
                              .action = [] {}},
                             0, version);
    const auto found = buttons(tester);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->node->style.rare().pressFeedback, PrimaryButtonStyle::pressFeedback());
    EXPECT_FALSE(
        resolvedNodes(*found[0], [](const Node& node) { return node.style.placement().minHeight == 44; }).empty());
    for (std::size_t index = 1; index < found.size(); ++index) {
      EXPECT_EQ(found[index]->node->payloadAs<ButtonPayload>()->style, style) << version;
      EXPECT_EQ(found[index]->node->controlSize, ControlSize::large);
    }
  }
}

TEST_F(EmptyStateViewTest, ThePageHeightLessTwoHundredIsTheMinimumHeight) {
  struct Case {
    double pageHeight;
    std::optional<double> minHeight;
  };
  const Case cases[] = {{0, std::nullopt}, {-20, std::nullopt}, {150, 0.0}, {700, 500.0}};
  for (const Case& testCase : cases) {
    ViewTester tester = show({.symbol = "calendar", .title = "No events", .message = "Add one."}, testCase.pageHeight);
    const auto frames = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::box; });
    ASSERT_FALSE(frames.empty());
    const PlacementStyle& panel = frames.front()->node->style.placement();
    EXPECT_EQ(panel.minHeight, testCase.minHeight) << testCase.pageHeight;
    EXPECT_EQ(panel.maxWidth, infinity);
    EXPECT_EQ(panel.frameAlignment, Alignment::center());
  }
}

TEST_F(EmptyStateViewTest, TheHintComesWithItsSymbolUnderTheButtons) {
  ViewTester tester =
      show({.symbol = "doc.text", .title = "No scans", .message = "Drop a photo.", .hint = "Drop files onto the page"});
  EXPECT_TRUE(tester.shows("Drop files onto the page"));
  EXPECT_FALSE(resolvedNodes(tester, [](const Node& node) {
                 return node.kind == NodeKind::symbol && node.text == "square.and.arrow.down";
               }).empty());
}

}  // namespace
}  // namespace quorvel
