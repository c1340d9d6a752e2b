#pragma once
// Resolves a view tree for one render: runs the bodies of stateful views with
// their context, expands the presentations that are shown, and gives every node
// its identity path ("r/v0/#item-4/t1": kind and position, or the explicit id).

#include <memory>

#include "platform/runtime/log.h"
#include "platform/ui/resolve/resolved_tree.h"
#include "platform/ui/view/view_commands.h"
#include "platform/ui/view/view_state.h"

namespace quorvel {

class Resolver {
public:
  Resolver(ViewStateStore& store, std::shared_ptr<ViewCommands> commands) : store(store), commands(std::move(commands)) {}

  ResolvedTree resolve(const View& root, const Environment& environment);

private:
  struct Scope;
  void resolveNode(ResolvedNode& out, const View& view, const std::string& path, const Scope& scope, ResolvedTree& tree);
  void resolveChildren(ResolvedNode& out, const Node& node, const Scope& scope, ResolvedTree& tree);
  void resolveAttached(ResolvedNode& out, const Node& node, const Scope& scope, ResolvedTree& tree);
  void resolvePresentation(ResolvedNode& carrier, const Node::Attached& attached, const std::string& path,
                           const Scope& scope, ResolvedTree& tree);

  ViewStateStore& store;
  std::shared_ptr<ViewCommands> commands;
  Log log{"app.quorvel", "ViewLayer"};
};

}  // namespace quorvel
