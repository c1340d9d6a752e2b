#pragma once
// A view tree after resolution: stateful bodies evaluated, presentations that are
// shown expanded, every node given its identity path and environment. The HTML
// renderer draws it, events find their closures in it, and the test API queries it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/observation/kept_reads.h"
#include "platform/ui/view/view.h"
#include "platform/ui/view/view_node.h"
#include "platform/ui/view/view_state.h"

namespace quorvel {

struct ResolvedNode;

// What an equatable component's body was resolved from, and what its subtree entered in
// the tree, so that a render finding all of it the same keeps the subtree as it is.
struct KeptBody {
  std::string path;
  std::shared_ptr<const void> inputs;
  bool (*sameInputs)(const void*, const void*) = nullptr;
  // The body's environment: a copy of the one around it, which the subtree points to.
  std::shared_ptr<const Environment> environment;
  // The environments views inside wrote.
  std::vector<std::shared_ptr<const Environment>> environments;
  KeptReads reads;
  std::vector<const ResolvedNode*> targets;
  std::vector<const ResolvedNode*> lifecycleNodes;
  std::vector<const ResolvedNode*> focusFields;
  std::vector<const ResolvedNode*> shortcuts;
  std::vector<ViewStateStore::Reached> stateSlots;
  std::uint64_t deviceSettings = 0;
  // The context menu open then, and whether it was one of the subtree's.
  std::string openMenuOwner;
  bool drewOpenMenu = false;
};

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
  // a subtree that draws into the presentation layer, holds a tab view or a pushed
  // navigation page does not print in place and has none.
  std::uint64_t fingerprint = 0;
  bool printsInPlace = false;
  // Equatable components: what their body was made from.
  std::shared_ptr<KeptBody> kept;
  // The flags sit together at the end, with no padding between them.
  bool enabled = true;
  // Navigation stacks: the page on top hides the bar.
  bool barHidden = false;
  // Tab views: the list behind the bar's "More" item shows in place of a tab's screen.
  bool showsMoreList = false;

  AttachedRole roleOf(std::size_t attachedIndex) const { return node->attached[attachedIndex].role; }
};

// What a tab view with a "More" item remembers of it: the selection over which its list was
// opened, none when a tab's screen shows. A selection that moves on leaves the list.
inline std::shared_ptr<TypedStateSlot<std::optional<std::string>>> moreListSlot(ViewStateStore& store,
                                                                                const std::string& tabViewPath) {
  return store.slot(tabViewPath, "more", std::optional<std::string>());
}

// Whether the sheet `presentation` shows refuses to be closed by hand: its options say so,
// or a view of its content does (presentations above it do not count).
bool interactiveDismissDisabled(const ResolvedNode& presentation);

// A kept subtree's nodes are pointed to from the tree, so moving a node must not copy them.
static_assert(std::is_nothrow_move_constructible_v<ResolvedNode>);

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
