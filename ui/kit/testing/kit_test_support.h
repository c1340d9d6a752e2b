#pragma once
// What the kit's tests share: a fixture with a private app-group container and the
// shared theme back at its first-launch state, and a search of a rendered tree that
// also reaches views hidden from accessibility (avatars, previews).
//
//   const auto strokes = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::shape; });

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/container/testing/temporary_container.h"
#include "platform/ui/testing/view_tester.h"
#include "ui/theme/theme.h"

namespace quorvel {

class KitTest : public ::testing::Test {
protected:
  KitTest() { resetSharedTheme(); }
  ~KitTest() override { resetSharedTheme(); }

  // The shared theme outlives each test's container.
  static void resetSharedTheme() {
    Theme& shared = Theme::shared();
    shared.setSyncing(true);
    shared.setColorTheme(ColorTheme::standard);
    shared.setSyncing(false);
    shared.setAccent(AccentID::coral);
    shared.setCustomHex(std::nullopt);
  }

  TemporaryContainer container;
};

// Every node below `root` that `matches`, in document order, attached views after their owner.
inline std::vector<const ResolvedNode*> resolvedNodes(const ResolvedNode& root, const std::function<bool(const Node&)>& matches) {
  std::vector<const ResolvedNode*> found;
  std::function<void(const ResolvedNode&)> visit = [&](const ResolvedNode& node) {
    if (matches(*node.node)) found.push_back(&node);
    for (const ResolvedNode& child : node.children) visit(child);
    for (const ResolvedNode& attached : node.attached) visit(attached);
  };
  visit(root);
  return found;
}

inline std::vector<const ResolvedNode*> resolvedNodes(ViewTester& tester, const std::function<bool(const Node&)>& matches) {
  return resolvedNodes(*tester.viewSession().tree().root, matches);
}

// The stroke of the first outlined shape below `root`.
inline const ShapePayload& firstStroke(const ResolvedNode& root) {
  const auto strokes = resolvedNodes(root, [](const Node& node) {
    const auto* shape = node.payloadAs<ShapePayload>();
    return shape && shape->strokeFill;
  });
  if (strokes.empty()) throw ViewNotFound("no outlined shape");
  return *strokes.front()->node->payloadAs<ShapePayload>();
}

}  // namespace quorvel
