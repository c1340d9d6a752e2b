#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/observation/observed.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/fading_divider.h"
#include "ui/kit/glass_chip.h"
#include "ui/kit/glass_container.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/kit/glass_pair_button.h"
#include "ui/kit/mac_page_height.h"
#include "ui/kit/sheet_buttons.h"

namespace quorvel {
namespace {

using namespace views;

class GlassControlsTest : public ::testing::Test {
protected:
  static Environment atVersion(int systemVersion) {
    Environment environment;
    environment.systemVersion = systemVersion;
    return environment;
  }
  static std::string html(std::function<View()> make, int systemVersion = 26) {
    ViewTester tester([make = std::move(make)](ViewContext&) { return make(); }, atVersion(systemVersion));
    return tester.page().app;
  }
  static bool contains(const std::string& html, std::string_view part) { return html.find(part) != std::string::npos; }

  TemporaryContainer container;
};

TEST_F(GlassControlsTest, AChipShowsItsSelectionOnGlassOrOnAFilledCapsule) {
  struct Case {
    const char* name;
    int systemVersion;
    bool selected;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"glass, selected",
       26,
       true,
       {" glass\"", "--glass-tint:rgb(255,107,74);", "color:rgb(10,10,15);", "aria-selected=\"true\""},
       {"mat-regular"}},
      {"glass", 26, false, {" glass\"", "color:rgb(20,20,26);"}, {"--glass-tint", "aria-selected", "mat-regular"}},
      {"before glass, selected",
       25,
       true,
       {"background:rgba(255,107,74,0.9);", "color:rgb(10,10,15);", "aria-selected=\"true\""},
       {"glass"}},
      {"before glass",
       25,
       false,
       {"background:var(--material);", "color:rgb(20,20,26);"},
       {"glass", "aria-selected", "rgba(255,107,74"}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const std::string chip = html([&] { return GlassChip("Exams", testCase.selected, [] {}); }, testCase.systemVersion);
    for (const std::string& part : testCase.shown) EXPECT_TRUE(contains(chip, part)) << part << "\n" << chip;
    for (const std::string& part : testCase.absent) EXPECT_FALSE(contains(chip, part)) << part << "\n" << chip;
    EXPECT_TRUE(contains(chip, "min-height:36px;")) << chip;
    EXPECT_TRUE(contains(chip, ">Exams<")) << chip;
  }
}

TEST_F(GlassControlsTest, TappingAChipRunsItsAction) {
  Observed<std::string> filter{std::string("all")};
  ViewTester tester([&](ViewContext&) {
    return HStack(8, VerticalAlignment::center, {
        GlassChip("All", filter.get() == "all", [&] { filter.set("all"); }),
        GlassChip("Exams", filter.get() == "exams", [&] { filter.set("exams"); }),
    });
  });
  tester.tap(ViewTester::text("Exams"));
  EXPECT_EQ(filter.get(), "exams");
  EXPECT_EQ(tester.page().app.find("aria-selected=\"true\""), tester.page().app.rfind("aria-selected=\"true\""));
}

TEST_F(GlassControlsTest, AnIconButtonIsItsLabelsSymbolWithTheLabelAsNameAndTooltip) {
  for (int systemVersion : {26, 18}) {
    Observed<int> scans{0};
    ViewTester tester(
        [&](ViewContext&) {
          return GlassIconButton("doc.viewfinder", "Scan exams", 44, HoverTitle::slidesOut,
                                 [&] { scans.set(scans.get() + 1); });
        },
        atVersion(systemVersion));
    const std::string& page = tester.page().app;
    EXPECT_TRUE(contains(page, systemVersion >= 26 ? "class=\"btn btn-glass\"" : "class=\"btn btn-bordered\"")) << page;
    EXPECT_TRUE(contains(page, R"(aria-label="Scan exams" title="Scan exams")")) << page;
    // The symbol's square is the button's size less 14.
    EXPECT_TRUE(contains(page, "width:30px;flex-shrink:0;height:30px;")) << page;
    tester.tap(ViewTester::label("Scan exams"));
    EXPECT_EQ(scans.get(), 1);
  }
}

TEST_F(GlassControlsTest, SwitchingTheAppearanceRebuildsAnIconButtonFromItsFirstState) {
  ViewTester tester(
      [](ViewContext&) { return GlassIconButton("plus", "Add class", 44, HoverTitle::slidesOut, [] {}); });
  tester.hover(ViewTester::label("Add class"), PointerMoves::in);
  ASSERT_TRUE(tester.shows("Add class"));
  Environment dark;
  dark.colorScheme = ColorScheme::dark;
  tester.viewSession().setEnvironment(dark);
  tester.settle();
  EXPECT_FALSE(tester.shows("Add class"));
  tester.hover(ViewTester::label("Add class"), PointerMoves::in);
  EXPECT_TRUE(tester.shows("Add class"));
  // Within one appearance the button is updated in place and keeps what it holds.
  tester.viewSession().setEnvironment(dark);
  tester.settle();
  EXPECT_TRUE(tester.shows("Add class"));
}

TEST_F(GlassControlsTest, TheSheetsCloseAndConfirmButtonsAreThePlatformsFromVersion26) {
  struct Case {
    const char* name;
    int systemVersion;
    const char* look;
  };
  const Case cases[] = {
      {"Close", 26, "glass"},
      {"Done", 26, "glassProminent"},
      {"Close", 25, "plain"},
      {"Done", 18, "plain"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name + std::string(" ") + std::to_string(testCase.systemVersion));
    std::string pressed;
    ViewTester tester(
        [&](ViewContext&) {
          return HStack({QuorCloseButton([&] { pressed = "close"; }), QuorConfirmButton([&] { pressed = "confirm"; })});
        },
        atVersion(testCase.systemVersion));
    const Node& button = *tester.find(ViewTester::label(testCase.name)).node;
    EXPECT_EQ(button.payloadAs<ButtonPayload>()->style, testCase.look);
    EXPECT_EQ(button.children.front().content().text, testCase.name == std::string("Close") ? "xmark" : "checkmark");
    tester.tap(ViewTester::label(testCase.name));
    EXPECT_EQ(pressed, testCase.name == std::string("Close") ? "close" : "confirm");
  }
}

const ResolvedNode* glassGroup(const ResolvedNode& node) {
  if (node.node->payloadAs<GlassEffectContainerPayload>()) return &node;
  for (const ResolvedNode& child : node.children)
    if (const ResolvedNode* found = glassGroup(child)) return found;
  return nullptr;
}

TEST_F(GlassControlsTest, TheGlassContainerGroupsFromVersion26AndIsItsContentBefore) {
  const auto chips = [] {
    return HStack(8, VerticalAlignment::center, {Text("All").glassEffect(), Text("Unread").glassEffect()});
  };
  struct Case {
    int systemVersion;
    std::optional<double> spacing;
  };
  for (const Case& testCase : {Case{26, 12}, Case{26, std::nullopt}, Case{25, 12}}) {
    SCOPED_TRACE(testCase.systemVersion);
    ViewTester tester([&](ViewContext&) { return QuorGlassContainer(testCase.spacing, chips()); },
                      atVersion(testCase.systemVersion));
    const ResolvedNode* group = glassGroup(*tester.viewSession().tree().root);
    if (testCase.systemVersion >= 26) {
      ASSERT_TRUE(group);
      EXPECT_EQ(group->node->payloadAs<GlassEffectContainerPayload>()->spacing, testCase.spacing);
    } else {
      EXPECT_FALSE(group);
      EXPECT_EQ(tester.page().app, html(chips, testCase.systemVersion));
    }
  }
}

TEST_F(GlassControlsTest, TheFadingDividerIsAHairlineFadedAtBothEndsAndHiddenFromAssistiveTechnology) {
  const std::string divider =
      html([] { return HStack({Text("Friends"), FadingDivider(), Text("Chat")}).frame({.height = 300}); });
  EXPECT_TRUE(contains(divider, "width:1px;flex-shrink:0;")) << divider;
  EXPECT_TRUE(contains(divider, "background:rgba(10,10,15,0.08);")) << divider;
  // The inset frame takes the height the row offers; the line is that height less 32.
  EXPECT_TRUE(contains(divider, R"(<div class="b fh fxw" style="padding:16px 0px 16px 0px;)")) << divider;
  EXPECT_TRUE(contains(
      divider, "mask-image:linear-gradient(180deg,rgba(0,0,0,0) 0%,rgb(0,0,0) 14%,rgb(0,0,0) 86%,rgba(0,0,0,0) 100%);"))
      << divider;
  EXPECT_TRUE(contains(divider, "aria-hidden=\"true\"")) << divider;
}

TEST_F(GlassControlsTest, ThePageHeightIsZeroUntilTheShellWritesIt) {
  const auto reader = [] {
    return Component([](ViewContext& context) {
      return Text("Page " + std::to_string(static_cast<int>(macPageHeight(context.environment()))));
    });
  };
  ViewTester outside([&](ViewContext&) { return reader(); });
  EXPECT_TRUE(outside.shows("Page 0"));
  ViewTester inside([&](ViewContext&) { return VStack({reader()}).environment<MacPageHeightKey>(712); });
  EXPECT_TRUE(inside.shows("Page 712"));
}

TEST(GlassPairButtonTest, EachHalfRunsItsOwnActionAndSaysItsLabel) {
  int back = 0;
  int forward = 0;
  ViewTester pair([&](ViewContext&) {
    return views::VStack({GlassPairButton(
        "chevron.left", "chevron.right", "Previous week", "Next week", [&] { ++back; }, [&] { ++forward; })});
  });
  pair.tap(ViewTester::label("Previous week"));
  EXPECT_EQ(back, 1);
  EXPECT_EQ(forward, 0);
  pair.tap(ViewTester::label("Next week"));
  pair.tap(ViewTester::label("Next week"));
  EXPECT_EQ(back, 1);
  EXPECT_EQ(forward, 2);
  EXPECT_EQ(pair.find(ViewTester::label("Next week")).node->style.rare().help, "Next week");
}

}  // namespace
}  // namespace quorvel
