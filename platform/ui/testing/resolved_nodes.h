#pragma once
// A search of a rendered tree that also reaches views hidden from accessibility
// (avatars, glyphs, backdrops), for tests that check how a view is built.
//
//   const auto strokes = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::shape; });

#include <functional>
#include <vector>

#include "platform/ui/testing/view_tester.h"

namespace quorvel {

// Every node below `root` that `matches`, in document order, attached views after their owner.
inline std::vector<const ResolvedNode*> resolvedNodes(const ResolvedNode& root,
                                                      const std::function<bool(const Node&)>& matches) {
  std::vector<const ResolvedNode*> found;
  std::function<void(const ResolvedNode&)> visit = [&](const ResolvedNode& node) {
    if (matches(*node.node)) found.push_back(&node);
    for (const ResolvedNode& child : node.children) visit(child);
    for (const ResolvedNode& attached : node.attached) visit(attached);
  };
  visit(root);
  return found;
}

inline std::vector<const ResolvedNode*> resolvedNodes(ViewTester& tester,
                                                      const std::function<bool(const Node&)>& matches) {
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
