#pragma once
// Resolves a view tree for one render: runs the bodies of stateful views with
// their context, expands the presentations that are shown, and gives every node
// its identity path ("r/v0/#item-4/t1": kind and position, or the explicit id).

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/ui/resolve/resolved_tree.h"
#include "platform/ui/view/view_commands.h"
#include "platform/ui/view/view_state.h"

namespace quorvel {

class Resolver {
public:
  Resolver(ViewStateStore& store, std::shared_ptr<ViewCommands> commands)
      : store(store), commands(std::move(commands)) {}

  ResolvedTree resolve(const View& root, const Environment& environment);
  // The same into `tree`, reusing the nodes, paths and lists of the render it holds: a
  // screen of thousands of views is not allocated and given back on every render. The
  // nodes of the old tree are drawn over, so no pointer into it stays valid.
  void resolve(const View& root, const Environment& environment, ResolvedTree& tree);

  // `owner` shows its context menu: the renders from now on build its items. One menu is open
  // at a time; the others build none. A render without the owner (or without its menu) closes
  // it, so a view that comes back later does not come back with it open. False, changing
  // nothing, when `owner` has no context menu.
  bool openContextMenu(const ResolvedNode& owner);
  // The page hid the menu of `ownerPath`. A late word about a menu another has replaced since
  // changes nothing. Says whether a menu closed.
  bool closeContextMenu(const std::string& ownerPath);

private:
  struct Scope;
  // `out.path` is set already.
  void resolveNode(ResolvedNode& out, const View& view, const Scope& scope, ResolvedTree& tree);
  void resolveBody(ResolvedNode& out, const ComponentPayload& component, const Scope& scope, ResolvedTree& tree);
  // An equatable component: keeps the subtree its body made last time, or makes it afresh
  // and notes what it was made from.
  void resolveEquatable(ResolvedNode& out, const ComponentPayload& component, const Scope& scope, ResolvedTree& tree);
  bool canKeep(const ResolvedNode& out, const ComponentPayload& component, const Scope& scope) const;
  // Enters the kept subtree of `out` in `tree` again, as resolving it would have.
  void keep(const ResolvedNode& out, ResolvedTree& tree);
  void resolveChildren(ResolvedNode& out, const Node& node, const Scope& scope, ResolvedTree& tree);
  void resolveAttached(ResolvedNode& out, const Node& node, const Scope& scope, ResolvedTree& tree);
  void resolvePresentation(ResolvedNode& carrier, const Node::Attached& attached, const Scope& scope,
                           ResolvedTree& tree);
  // Enters `resolved` in `tree.byPath`, in an entry the last render gave back when there is one.
  void addTarget(ResolvedTree& tree, const ResolvedNode& resolved);
  // Whether two children of `node` have the same explicit id.
  bool idsRepeat(const Node& node);
  void resolveContextMenu(ResolvedNode& owner, ResolvedNode& menu, const Node::Attached& attached, const Scope& scope,
                          ResolvedTree& tree);

  ViewStateStore& store;
  std::shared_ptr<ViewCommands> commands;
  // The entries of the last render's `byPath`, with the memory of their paths.
  std::vector<std::unordered_map<std::string, const ResolvedNode*>::node_type> spareTargets;
  std::vector<std::size_t> idHashes;
  // The movable identities this render drew so far.
  std::unordered_set<std::string> movableKeys;
  // The targets this render entered, in order, and how many times a view wrote to the
  // navigation page around it (its title, bar or toolbar), which a kept subtree would not.
  std::vector<const ResolvedNode*> targetLog;
  std::uint64_t pageWrites = 0;
  std::string openMenuOwner;
  // Whether this render met the open menu's owner.
  bool openMenuDrawn = false;
  Log log{"app.quorvel", "ViewLayer"};
};

}  // namespace quorvel
