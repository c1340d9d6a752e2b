#pragma once
// What a render benchmark reports beside its time: the nodes of the tree it resolved
// (presentations shown included) and the bytes of the page's HTML it printed.
//
//   reportRenderSize(state, session.tree(), bytes);

#include <benchmark/benchmark.h>

#include <cstddef>

#include "platform/ui/resolve/resolved_tree.h"

namespace quorvel {

inline std::size_t nodeCount(const ResolvedNode& node) {
  std::size_t count = 1;
  for (const ResolvedNode& child : node.children) count += nodeCount(child);
  for (const ResolvedNode& attached : node.attached) count += nodeCount(attached);
  return count;
}

inline void reportRenderSize(benchmark::State& state, const ResolvedTree& tree, std::size_t htmlBytes) {
  state.counters["nodes"] = static_cast<double>(nodeCount(*tree.root));
  state.counters["html_bytes"] = static_cast<double>(htmlBytes);
}

}  // namespace quorvel
