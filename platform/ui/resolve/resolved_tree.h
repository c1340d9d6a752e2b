#pragma once
// A view tree after resolution: stateful bodies evaluated, presentations that are
// shown expanded, every node given its identity path and environment. The HTML
// renderer draws it, events find their closures in it, and the test API queries it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/view/view.h"
#include "platform/ui/view/view_node.h"

namespace quorvel {

struct ResolvedNode {
  const Node* node = nullptr;
  // Keeps alive the views this resolution made (bodies, presentation contents); empty elsewhere.
  View keep{nullptr};
  std::string path;
  // Owned by the tree (`ResolvedTree::environments`).
  const Environment* environment = nullptr;
  std::vector<ResolvedNode> children;
  // One entry per `node->attached`, in the same order; presentations not shown have no children.
  std::vector<ResolvedNode> attached;
  // Focus binding and submit action a wrapping view gave the text field inside it.
  const Handlers* fieldHandlers = nullptr;
  // Navigation stacks: the title and toolbar items of the page on top.
  std::string barTitle;
  std::vector<std::pair<AttachedRole, const ResolvedNode*>> toolbarItems;
  // The destination pushed onto this stack, if one is shown.
  const ResolvedNode* pushedPage = nullptr;
  // What the subtree's HTML is printed from, set as it is resolved (`subtree_hash.h`);
  // a subtree that draws into the presentation layer or gathers a navigation bar does
  // not print in place and has none.
  std::uint64_t fingerprint = 0;
  bool printsInPlace = false;
  // The flags sit together at the end, with no padding between them.
  bool enabled = true;
  // Navigation stacks: the page on top hides the bar.
  bool barHidden = false;

  AttachedRole roleOf(std::size_t attachedIndex) const { return node->attached[attachedIndex].role; }
};

struct ResolvedTree {
  std::unique_ptr<ResolvedNode> root;
  // Every environment the nodes point to: the root's and the ones views wrote.
  std::vector<std::shared_ptr<const Environment>> environments;
  // Every node with closures, by identity path.
  std::unordered_map<std::string, const ResolvedNode*> byPath;
  std::vector<const ResolvedNode*> lifecycleNodes;
  std::vector<const ResolvedNode*> focusFields;
  std::vector<const ResolvedNode*> shortcuts;
};

}  // namespace quorvel
