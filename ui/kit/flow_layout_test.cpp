#include "ui/kit/flow_layout.h"

#include <gtest/gtest.h>

#include "platform/ui/host/ui_event.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

TEST(FlowLayoutTest, ArrangesChildrenIntoRowsOfTheWidth) {
  struct Case {
    const char* name;
    double spacing;
    std::vector<Size> children;
    double maxWidth;
    FlowLayout::Arrangement expected;
  };
  const Case cases[] = {
      {"no children", 8, {}, 100, {{}, 0, 0}},
      {"three rows fit two", 8, {{50, 30}, {60, 30}, {70, 30}}, 130, {{{0, 0}, {58, 0}, {0, 38}}, 118, 68}},
      {"unbounded width keeps one row",
       8,
       {{50, 30}, {60, 30}, {70, 30}},
       infinity,
       {{{0, 0}, {58, 0}, {126, 0}}, 196, 30}},
      {"no width puts each on its own row",
       8,
       {{50, 30}, {60, 30}, {70, 30}},
       0,
       {{{0, 0}, {0, 38}, {0, 76}}, 70, 106}},
      {"ending exactly at the width stays", 8, {{50, 30}, {60, 30}}, 118, {{{0, 0}, {58, 0}}, 118, 30}},
      {"one point more wraps", 8, {{50, 30}, {60, 30}}, 117, {{{0, 0}, {0, 38}}, 60, 68}},
      {"a child wider than the width sits alone",
       8,
       {{50, 30}, {200, 20}, {40, 30}},
       100,
       {{{0, 0}, {0, 38}, {0, 66}}, 200, 96}},
      {"the tallest child sets the row", 8, {{50, 30}, {60, 50}, {70, 20}}, 120, {{{0, 0}, {58, 0}, {0, 58}}, 118, 78}},
      {"a zero-width child still adds spacing", 8, {{0, 10}, {50, 30}}, infinity, {{{0, 0}, {8, 0}}, 58, 30}},
      {"no spacing", 0, {{40, 20}, {40, 20}, {40, 20}}, 80, {{{0, 0}, {40, 0}, {0, 20}}, 80, 40}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(FlowLayout{.spacing = testCase.spacing}.arrange(testCase.children, testCase.maxWidth), testCase.expected);
  }
}

const ResolvedNode* findKind(const ResolvedNode& node, NodeKind kind) {
  if (node.node->kind == kind) return &node;
  for (const ResolvedNode& child : node.children)
    if (const ResolvedNode* found = findKind(child, kind)) return found;
  return nullptr;
}

TEST(FlowLayoutTest, PlacesTheChildrenThePageMeasuredAndWrapsAgainForANewWidth) {
  ViewTester tester(
      [](ViewContext&) { return FlowLayout{.spacing = 8}({Text("Maths"), Text("Physics"), Text("Chemistry")}); });
  auto layout = [&] { return findKind(*tester.viewSession().tree().root, NodeKind::measuredLayout); };
  auto report = [&](const std::string& path, Size size) {
    UiEvent event;
    event.kind = UiEventKind::geometry;
    event.target = path;
    event.size = size;
    ASSERT_TRUE(tester.viewSession().handle(event).accepted);
    tester.settle();
  };
  // Until the page has measured everything the children wrap by themselves.
  EXPECT_FALSE(layout()->node->payloadAs<MeasuredLayoutPayload>()->placement);
  const Size sizes[] = {{50, 30}, {60, 30}, {70, 30}};
  for (std::size_t index = 0; index < 3; ++index) report(layout()->children[index].path, sizes[index]);
  report(layout()->path, {130, 0});
  const auto& placed = layout()->node->payloadAs<MeasuredLayoutPayload>()->placement;
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->children, (std::vector<PlacedChild>{{{0, 0}}, {{58, 0}}, {{0, 38}}}));
  EXPECT_EQ(placed->height, 68);
  EXPECT_NE(tester.page().app.find(R"(<div class="ml-slot" style="left:0px;top:38px">)"), std::string::npos)
      << tester.page().app;

  report(layout()->path, {400, 68});
  const auto& wider = layout()->node->payloadAs<MeasuredLayoutPayload>()->placement;
  EXPECT_EQ(wider->children, (std::vector<PlacedChild>{{{0, 0}}, {{58, 0}}, {{126, 0}}}));
  EXPECT_EQ(wider->height, 30);
}

}  // namespace
}  // namespace quorvel
