// A measured layout placed from the sizes the page reports: a child held to a narrower
// width than its ideal keeps its ideal, and the placed layout still asks for its ideal
// width, so neither shrinks at each report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

const ResolvedNode* findKind(const ResolvedNode& node, NodeKind kind) {
  if (node.node->kind == kind) return &node;
  for (const ResolvedNode& child : node.children)
    if (const ResolvedNode* found = findKind(child, kind)) return found;
  return nullptr;
}

// Two children side by side; the second gets what the first leaves of the width.
struct SideBySide {
  std::vector<std::vector<Size>> offered;

  View body() {
    return MeasuredLayout(
        [this](double width, const std::vector<Size>& sizes) {
          offered.push_back(sizes);
          LayoutPlacement placement;
          placement.height = 20;
          placement.children.push_back({{0, 0}});
          placement.children.push_back({{sizes[0].width, 0}, std::max(0.0, width - sizes[0].width)});
          return placement;
        },
        {Text("Leading"), Text("Title")});
  }
};

TEST(MeasuredLayoutTest, AChildHeldNarrowerThanItsIdealKeepsItsIdeal) {
  struct Case {
    const char* name;
    double reported;
    double seen;
  };
  // The second child's ideal is 80; the layout holds it to 50.
  const Case cases[] = {
      {"the width it is held to", 50, 80},
      {"a rounding above that width", 50.4, 80},
      {"narrower than it is held to: its content shrank", 40, 40},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    SideBySide screen;
    ViewTester tester([&](ViewContext&) { return screen.body(); });
    const auto layout = [&] { return findKind(*tester.viewSession().tree().root, NodeKind::measuredLayout); };
    const auto report = [&](const std::string& path, Size size) {
      UiEvent event;
      event.kind = UiEventKind::geometry;
      event.target = path;
      event.size = size;
      ASSERT_TRUE(tester.viewSession().handle(event).accepted);
      tester.settle();
    };
    report(layout()->children[0].path, {100, 20});
    report(layout()->children[1].path, {80, 20});
    report(layout()->path, {150, 20});
    const auto& placement = layout()->node->payloadAs<MeasuredLayoutPayload>()->placement;
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->children[1].maxWidth, 50);
    // The two ideals side by side, though the page shows the layout 150 wide.
    EXPECT_NE(tester.page().app.find("--ml-ideal:180px"), std::string::npos) << tester.page().app;

    report(layout()->children[1].path, {testCase.reported, 20});
    EXPECT_EQ(screen.offered.back()[1].width, testCase.seen);
    // Offered more room, the child is given what it needs again.
    report(layout()->path, {400, 20});
    EXPECT_EQ(screen.offered.back()[1].width, testCase.seen);
    EXPECT_EQ(layout()->node->payloadAs<MeasuredLayoutPayload>()->placement->children[1].maxWidth, 300);
  }
}

}  // namespace
}  // namespace quorvel
