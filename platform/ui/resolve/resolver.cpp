/*
 * Turns a view tree into a ResolvedTree: walks the views depth first, evaluates component bodies,
 * gives each node its identity path and environment, and gathers nodes that take events, hooks,
 * focus or shortcuts into the tree's lists. The tree of the last render is drawn over in place, so
 * node storage and kept component bodies can be used again. An equatable component whose inputs,
 * reads and surroundings are unchanged skips its body and enters its recorded nodes into the lists
 * instead. What a subtree hands to the navigation page around it is counted in `pageWrites`,
 * because such a subtree cannot be kept.
 */
#include "platform/ui/resolve/resolver.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "platform/time/device_settings.h"
#include "platform/ui/resolve/subtree_hash.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

// Walks `children` and not `attached`, where sheets opened from this content hang. A node not yet
// resolved has a null `node` and counts as no refusal.
bool contentRefusesDismissal(const ResolvedNode& node) {
  if (node.node && node.node->style.interactiveDismissDisabled) return true;
  return std::any_of(node.children.begin(), node.children.end(), contentRefusesDismissal);
}

}  // namespace

// For a presentation that is not shown, the carrier has no children, so its own options decide
// alone.
bool interactiveDismissDisabled(const ResolvedNode& presentation) {
  const auto* payload = presentation.node->payloadAs<PresentationPayload>();
  return (payload && payload->sheet.interactiveDismissDisabled) || contentRefusesDismissal(presentation);
}

// What a node passes down to its subtree. It is copied at each node, so a change reaches the views
// below and not the siblings. The pointers own nothing: environments are held by the tree or by a
// kept body, page and stack are nodes of the tree.
struct Resolver::Scope {
  const Environment* environment = nullptr;
  bool enabled = true;
  // Set by the nearest wrapping view with a focus binding or submit action; a text field below
  // picks it up.
  const Handlers* fieldHandlers = nullptr;
  // The navigation page that collects titles and toolbar items of the views inside it.
  ResolvedNode* page = nullptr;
  // The stack a navigation destination pushes onto.
  ResolvedNode* stack = nullptr;
};

namespace {

// The codes become part of identity paths, so two kinds must not share one, and changing a code
// changes the identity of the views that use it.
const char* kindCode(NodeKind kind) {
  static constexpr const char* codes[] = {"e",  "g",  "b",  "c",  "v",  "h",  "z",  "lv", "gr", "f",  "t",  "i",
                                          "im", "s",  "sp", "d",  "sc", "bt", "ln", "tg", "tf", "pk", "dp", "cp",
                                          "pr", "ls", "se", "fm", "tv", "ns", "mn", "fx", "ml", "cam"};
  // Catches a kind added without a code. It compares the count, not the order, so a new code must
  // also stand at its kind's position.
  static_assert(std::size(codes) == static_cast<std::size_t>(NodeKind::camera) + 1);
  return codes[static_cast<int>(kind)];
}

// Path segment for an attached view; `resolveAttached` adds the index, so two overlays on one node
// still get different paths.
const char* roleSegment(AttachedRole role) {
  switch (role) {
    case AttachedRole::background: return "bg";
    case AttachedRole::overlay: return "ov";
    case AttachedRole::safeAreaTop: return "st";
    case AttachedRole::safeAreaBottom: return "sb";
    case AttachedRole::header: return "hd";
    case AttachedRole::footer: return "ft";
    case AttachedRole::label: return "lb";
    case AttachedRole::toolbarLeading: return "tl";
    case AttachedRole::toolbarTrailing: return "tt";
    case AttachedRole::toolbarPrincipal: return "tp";
    case AttachedRole::sheet: return "sheet";
    case AttachedRole::fullScreenCover: return "cover";
    case AttachedRole::popover: return "pop";
    case AttachedRole::alert: return "alert";
    case AttachedRole::confirmationDialog: return "dialog";
    case AttachedRole::destination: return "dest";
    case AttachedRole::mask: return "mask";
    case AttachedRole::contextMenu: return "cm";
    case AttachedRole::fileImporter: return "files";
  }
  return "a";
}

// These roles are built only while their binding says they are shown. Context menus are not among
// them: they open through `openContextMenu` and have no binding.
bool isPresentation(AttachedRole role) {
  switch (role) {
    case AttachedRole::sheet:
    case AttachedRole::fullScreenCover:
    case AttachedRole::popover:
    case AttachedRole::alert:
    case AttachedRole::confirmationDialog:
    case AttachedRole::destination:
    case AttachedRole::fileImporter: return true;
    default: return false;
  }
}

bool hasContextMenu(const Node& node) {
  for (const Node::Attached& attached : node.attached)
    if (attached.role == AttachedRole::contextMenu) return true;
  return false;
}

bool isToolbar(AttachedRole role) {
  return role == AttachedRole::toolbarLeading || role == AttachedRole::toolbarTrailing ||
         role == AttachedRole::toolbarPrincipal;
}

// Decides which nodes enter `byPath`, where an event coming from the page finds its closures. A
// node left out here cannot be reached by path.
bool takesEvents(const Node& node) {
  if (hasContextMenu(node)) return true;
  switch (node.kind) {
    case NodeKind::textField:
    case NodeKind::toggle:
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::colorPicker:
    case NodeKind::tabView:
    case NodeKind::camera: return true;
    // A link counts as a target if its URL is one the app opens itself.
    case NodeKind::link: return views::opensInApp(node.payloadAs<LinkPayload>()->url);
    default:
      return node.handlers != nullptr || (node.lifecycleHooks && node.lifecycleHooks->refresh) ||
             (node.style.rareStyle && !node.style.rareStyle->widgetURL.empty());
  }
}

// The buttons of an alert or dialog: each closes the presentation, then runs its action.
View dialogContent(const PresentationPayload& presentation, AttachedRole kind) {
  using namespace views;
  Views rows;
  if (!presentation.title.empty())
    rows.push_back(Text(presentation.title).font(Font::system(TextStyle::headline)).accessibilityHeader());
  if (!presentation.message.empty()) rows.push_back(Text(presentation.message).font(Font::system(TextStyle::footnote)));
  if (presentation.field) {
    const View::AlertField& field = *presentation.field;
    rows.push_back(field.secure
                       ? SecureField(field.placeholder, field.text)
                       : TextField(field.placeholder, field.text,
                                   {.capitalization = field.capitalization, .autocorrection = field.autocorrection}));
  }
  Views buttons;
  bool hasCancel = false;
  for (const View::DialogButton& button : presentation.buttons) {
    hasCancel = hasCancel || button.role == View::DialogButton::Role::cancel;
    auto role = button.role == View::DialogButton::Role::destructive ? ButtonRole::destructive
                : button.role == View::DialogButton::Role::cancel    ? ButtonRole::cancel
                                                                     : ButtonRole::standard;
    // The closures copy the binding and the action, so they do not depend on the presentation's
    // payload staying alive.
    buttons.push_back(Button(
                          button.title,
                          [isPresented = presentation.isPresented, action = button.action] {
                            // Closing comes first: an action that presents something again through
                            // the same binding would be undone if the closing followed it.
                            isPresented.set(false);
                            if (action) action();
                          },
                          role)
                          .disabled(button.disabled));
  }
  // There is always a way out: no buttons at all gives an "OK", and a dialog that has buttons but
  // no cancel gets a "Cancel". An alert with one "Delete" button stays as it is.
  if (buttons.empty())
    buttons.push_back(Button("OK", [isPresented = presentation.isPresented] { isPresented.set(false); }));
  else if (kind != AttachedRole::alert && !hasCancel)
    buttons.push_back(
        Button("Cancel", [isPresented = presentation.isPresented] { isPresented.set(false); }, ButtonRole::cancel));
  rows.push_back(VStack(8, HorizontalAlignment::center, std::move(buttons)));
  return VStack(10, HorizontalAlignment::center, std::move(rows));
}

}  // namespace

// For a caller without an earlier tree. The root sits behind a unique_ptr, so pointers between
// nodes stay valid when the tree is returned.
ResolvedTree Resolver::resolve(const View& root, const Environment& environment) {
  ResolvedTree tree;
  resolve(root, environment, tree);
  return tree;
}

// Draws over the last render's tree. Lists and environments are emptied, while the nodes stay,
// since their paths, child vectors and kept bodies are reused. Pointers into the old lists or
// environments are invalid after this call.
void Resolver::resolve(const View& root, const Environment& environment, ResolvedTree& tree) {
  if (!tree.root) tree.root = std::make_unique<ResolvedNode>();
  tree.environments.clear();
  while (!tree.byPath.empty()) spareTargets.push_back(tree.byPath.extract(tree.byPath.begin()));
  tree.lifecycleNodes.clear();
  tree.focusFields.clear();
  tree.shortcuts.clear();
  // Holds the targets in the order they were entered, which the `byPath` map cannot tell;
  // `resolveEquatable` cuts its subtree's share out of it.
  targetLog.clear();
  Scope scope;
  // The tree takes its own copy, so the caller's environment need not outlive the call.
  tree.environments.push_back(std::make_shared<const Environment>(environment));
  scope.environment = tree.environments.back().get();
  scope.enabled = environment.isEnabled;
  tree.root->keep = root;
  tree.root->path.assign("r");
  openMenuDrawn = false;
  // Movable identities must be unique within one render, so the set starts empty each time.
  movableKeys.clear();
  resolveNode(*tree.root, root, scope, tree);
  // The owner of the open menu was not drawn in this render. Forgetting it keeps the menu from
  // opening by itself if a view comes back at that path.
  if (!openMenuDrawn) openMenuOwner.clear();
}

// Only notes the owner; the items are built by the next resolve. One menu is open at a time, so
// this replaces a menu opened elsewhere.
bool Resolver::openContextMenu(const ResolvedNode& owner) {
  if (!hasContextMenu(*owner.node)) return false;
  openMenuOwner = owner.path;
  return true;
}

bool Resolver::closeContextMenu(const std::string& ownerPath) {
  // A close meant for an earlier menu does not shut the one that is open now.
  if (openMenuOwner.empty() || openMenuOwner != ownerPath) return false;
  openMenuOwner.clear();
  return true;
}

namespace {

// A node of the last render's tree is drawn again: what only some kinds set starts empty.
void clearForReuse(ResolvedNode& out) {
  // `kept`, `children` and `attached` are left alone on purpose, since reuse between renders rests
  // on them.
  out.fieldHandlers = nullptr;
  out.barTitle.clear();
  out.barHidden = false;
  out.toolbarItems.clear();
  out.pushedPage = nullptr;
  out.showsMoreList = false;
}

// The child slots of `out`, each emptied of the view the last render kept in it.
void resizeChildren(std::vector<ResolvedNode>& children, std::size_t count) {
  // Done once, before pointers to the elements are handed out, because growing moves the nodes. A
  // moved node hands its child buffer over, so nodes further down keep their addresses, and with
  // them the pointers held by kept bodies.
  children.resize(count);
  for (ResolvedNode& child : children) child.keep = View(nullptr);
}

}  // namespace

// Expects `out.path` to be set by the caller and `view` to stay alive as long as the node, which
// points into it. The steps go from the node's own data over the tree's lists to the children,
// then the attached views, and last the fingerprint.
void Resolver::resolveNode(ResolvedNode& out, const View& view, const Scope& parentScope, ResolvedTree& tree) {
  const Node& node = view.content();
  if (const std::string& movable = node.style.rare().movableIdentity; !movable.empty()) {
    if (movableKeys.insert(movable).second) {
      // Replaces the path built from position: a view with the key "counter" is "@counter" in
      // whichever container it sits. Paths below it build on this one, so state and tasks inside
      // move along.
      out.path.assign("@");
      out.path += movable;
    } else {
      log.error("two views of one render share the movable identity \"" + movable +
                "\"; the second keeps its position instead");
    }
  }
  const std::string& path = out.path;
  out.node = &node;
  clearForReuse(out);
  // The slot held an equatable component in the last render and now holds another kind, so the
  // record no longer fits.
  if (out.kept && node.kind != NodeKind::component) out.kept.reset();

  Scope scope = parentScope;
  // The environment is copied only where a view changes it; other nodes share the pointer of their
  // parent.
  if (!node.environmentWrites.empty() || node.enabled == false || node.controlSize) {
    auto environment = std::make_shared<Environment>(*parentScope.environment);
    for (const auto& write : node.environmentWrites) write(*environment);
    // Applied after the writes, so a disabled view stays disabled even if one of them set the
    // flag.
    if (node.enabled == false) environment->isEnabled = false;
    if (node.controlSize) environment->controlSize = *node.controlSize;
    // Taken before the move below; the tree then owns the object and its address does not change.
    scope.environment = environment.get();
    tree.environments.push_back(std::move(environment));
  }
  scope.enabled = scope.environment->isEnabled;
  out.environment = scope.environment;
  out.enabled = scope.enabled;

  if (node.handlers && (node.handlers->focusBinding || node.handlers->submit) && node.kind != NodeKind::textField)
    scope.fieldHandlers = node.handlers.get();
  // Reads the parent's scope: a field's own handlers are found on its node, these are the ones
  // from around it.
  if (node.kind == NodeKind::textField) out.fieldHandlers = parentScope.fieldHandlers;

  if (scope.page && !node.style.rare().navigationTitle.empty()) {
    // Counted even when the title is not taken. Whether it lands depends on views outside, so an
    // equatable component around this view must not be kept.
    ++pageWrites;
    // The first title met wins, and a view is visited before the views inside it.
    if (scope.page->barTitle.empty()) scope.page->barTitle = node.style.rare().navigationTitle;
  }
  if (scope.page && node.style.navigationBarHidden) {
    ++pageWrites;
    scope.page->barHidden = true;
  }

  if (takesEvents(node)) addTarget(tree, out);
  // A view with just an animation value is listed as well, because the tracker has to compare that
  // value between renders.
  if (node.lifecycleHooks || !node.style.rare().animationValue.empty()) tree.lifecycleNodes.push_back(&out);
  if (node.kind == NodeKind::textField &&
      ((node.handlers && node.handlers->focusBinding) || (out.fieldHandlers && out.fieldHandlers->focusBinding)))
    tree.focusFields.push_back(&out);
  if (node.handlers && node.handlers->shortcutAction) tree.shortcuts.push_back(&out);

  switch (node.kind) {
    case NodeKind::component: {
      const auto* component = node.payloadAs<ComponentPayload>();
      if (component->inputs) {
        resolveEquatable(out, *component, scope, tree);
      } else {
        // Without inputs there is nothing to compare, so the body is built at each render.
        out.kept.reset();
        resolveBody(out, *component, scope, tree);
      }
      break;
    }
    case NodeKind::tabView: {
      const auto* tabs = node.payloadAs<TabViewPayload>();
      const std::string selected = tabs->selection.get();
      if (tabs->hasMoreItem(scope.environment->isWide)) {
        const auto more = moreListSlot(store, path);
        const std::optional<std::string> over = more->value.get();
        // The list opened over "home" shows while "home" is selected; once the selection is
        // "search" the two differ and the tab's screen returns.
        out.showsMoreList = over == selected;
        // A selection the app moved while the list showed shows its tab, now and when it comes back.
        if (over && !out.showsMoreList) more->value.set(std::nullopt);
      }
      // Drawn over the last render's screen like any child, so a render that leaves the
      // selected tab as it was keeps what its equatable views kept.
      const Tab* shown = nullptr;
      // The other tabs' screens are not built, but they keep their state for their return.
      for (const Tab& tab : tabs->tabs) {
        if (tab.value == selected && !out.showsMoreList) shown = &tab;
        else store.keepUnder(path + "/tab:" + tab.value);
      }
      // The selected tab's screen, then the sidebar's bottom bar where a sidebar shows.
      const bool foot = scope.environment->isWide && tabs->hasSidebarBottomBar();
      // Between zero and two children. With the "More" list showing, the sidebar bar is the only
      // one, which is why it is taken from the back and not by index.
      resizeChildren(out.children, (shown ? 1 : 0) + (foot ? 1 : 0));
      if (shown) {
        // The path uses the tab's value and not its index, so reordering tabs keeps the state of
        // each.
        out.children[0].path.assign(path);
        out.children[0].path += "/tab:";
        out.children[0].path += shown->value;
        resolveNode(out.children[0], shown->content, scope, tree);
      }
      if (foot) {
        ResolvedNode& bar = out.children.back();
        bar.path.assign(path);
        bar.path += "/sidebar-foot";
        resolveNode(bar, tabs->sidebarBottomBar, scope, tree);
      }
      break;
    }
    case NodeKind::navigationStack: {
      // Titles and toolbar items from inside go to this stack. Its attached views are resolved
      // below with the outer scope, so a toolbar item on the stack itself goes to the page around
      // it.
      Scope stackScope = scope;
      stackScope.page = &out;
      stackScope.stack = &out;
      resolveChildren(out, node, stackScope, tree);
      break;
    }
    default: resolveChildren(out, node, scope, tree);
  }
  resolveAttached(out, node, scope, tree);
  // Comes last because the fingerprint covers the children and attached views resolved above.
  fingerprintSubtree(out, parentScope.environment);
}

// Calls the body and resolves its view as the single child of the component. The context gets the
// component's path, under which the body finds its state again.
void Resolver::resolveBody(ResolvedNode& out, const ComponentPayload& component, const Scope& scope,
                           ResolvedTree& tree) {
  ViewContext context(*scope.environment, out.path, store, commands);
  out.children.resize(1);
  ResolvedNode& body = out.children[0];
  body.keep = component.body(context);
  // A body with an id of its own is a new view, with fresh state, whenever the id changes.
  const std::string& identity = body.keep.content().identity;
  body.path.assign(out.path);
  // A body without an id under "r" gets "r/b"; with the id "42" it gets "r/#42".
  body.path += identity.empty() ? "/b" : "/#";
  body.path += identity;
  resolveNode(body, body.keep, scope, tree);
}

// Tells whether the subtree of the last render can stand as it is. It needs a record, the same
// path, equal inputs, the same device settings, the same open menu, unchanged reads and an
// environment with the same values. One difference is enough to build the body again.
bool Resolver::canKeep(const ResolvedNode& out, const ComponentPayload& component, const Scope& scope) const {
  // Field handlers point into this render's views, so a kept text field would hold on to old ones.
  if (!out.kept || out.children.size() != 1 || scope.fieldHandlers) return false;
  const KeptBody& kept = *out.kept;
  // The two function pointers are compared first, because the inputs are untyped and may only be
  // handed to a comparison that knows them both.
  if (kept.path != out.path || kept.sameInputs != component.sameInputs ||
      !kept.sameInputs(kept.inputs.get(), component.inputs.get()))
    return false;
  if (kept.deviceSettings != deviceSettingsGeneration() || kept.openMenuOwner != openMenuOwner) return false;
  return !kept.reads.changed() && kept.environment->sameValues(*scope.environment);
}

// Enters into the tree what resolving the body would have entered, since `resolve` has emptied the
// lists. The order within the subtree stays as it was.
void Resolver::keep(const ResolvedNode& out, ResolvedTree& tree) {
  const KeptBody& kept = *out.kept;
  tree.environments.push_back(kept.environment);
  tree.environments.insert(tree.environments.end(), kept.environments.begin(), kept.environments.end());
  // Goes through `addTarget`, which also writes the log, so an equatable component further out
  // records these targets as its own.
  for (const ResolvedNode* target : kept.targets) addTarget(tree, *target);
  tree.lifecycleNodes.insert(tree.lifecycleNodes.end(), kept.lifecycleNodes.begin(), kept.lifecycleNodes.end());
  tree.focusFields.insert(tree.focusFields.end(), kept.focusFields.begin(), kept.focusFields.end());
  tree.shortcuts.insert(tree.shortcuts.end(), kept.shortcuts.begin(), kept.shortcuts.end());
  // The body does not run, so its state slots are marked as reached here.
  store.reachAgain(kept.stateSlots);
  // Otherwise `resolve` would take the open menu's owner for gone and close it.
  if (kept.drewOpenMenu) openMenuDrawn = true;
  // Whoever reads this render still depends on what the subtree was made from.
  kept.reads.recordInto(TrackingScope::current());
}

void Resolver::resolveEquatable(ResolvedNode& out, const ComponentPayload& component, const Scope& scope,
                                ResolvedTree& tree) {
  if (canKeep(out, component, scope)) {
    keep(out, tree);
    return;
  }
  // Moves the old record out to use its buffers again; it is put back at the end, if at all.
  std::shared_ptr<KeptBody> kept = out.kept ? std::move(out.kept) : std::make_shared<KeptBody>();
  kept->path = out.path;
  kept->inputs = component.inputs;
  kept->sameInputs = component.sameInputs;
  // A copy, because the environment in `scope` may go with this render's tree, while kept nodes
  // point to theirs for longer.
  kept->environment = std::make_shared<const Environment>(*scope.environment);
  // The lists only grow while the body is resolved, so what the subtree adds is all that comes
  // after these sizes.
  const std::size_t environments = tree.environments.size(), targets = targetLog.size(),
                    lifecycleNodes = tree.lifecycleNodes.size(), focusFields = tree.focusFields.size(),
                    shortcuts = tree.shortcuts.size(), stateSlots = store.reached().size();
  const std::uint64_t pageWritesBefore = pageWrites;
  const bool menuDrawnBefore = openMenuDrawn;
  Scope bodyScope = scope;
  bodyScope.environment = kept->environment.get();

  TrackingScope reads;
  resolveBody(out, component, bodyScope, tree);
  reads.end();

  kept->reads.take(reads);
  // The reads were gathered in a scope of their own; the one around must learn of them too, or a
  // change to them would not cause a render.
  kept->reads.recordInto(TrackingScope::current());
  // Copies the tail: with 3 entries before and 5 after, the entries at 3 and 4 belong to this
  // subtree.
  const auto since = [](const auto& all, std::size_t first, auto& into) {
    into.assign(all.begin() + first, all.end());
  };
  // Taken before the body's own environment is added to the tree below, because `keep` enters that
  // one separately.
  since(tree.environments, environments, kept->environments);
  since(targetLog, targets, kept->targets);
  since(tree.lifecycleNodes, lifecycleNodes, kept->lifecycleNodes);
  since(tree.focusFields, focusFields, kept->focusFields);
  since(tree.shortcuts, shortcuts, kept->shortcuts);
  since(store.reached(), stateSlots, kept->stateSlots);
  kept->deviceSettings = deviceSettingsGeneration();
  kept->openMenuOwner = openMenuOwner;
  // A menu already drawn before this body is not one of its own.
  kept->drewOpenMenu = openMenuDrawn && !menuDrawnBefore;
  // What a subtree gave the page around it, a render that keeps it would not give again;
  // and the field handlers it was given belong to this render's views.
  tree.environments.push_back(kept->environment);
  // Dropping the record here leaves the nodes' environment alive, since the tree has just been
  // given a share of it.
  if (pageWrites != pageWritesBefore || scope.fieldHandlers) kept.reset();
  out.kept = std::move(kept);
}

// The first node at a path wins, and only nodes that got in are logged. Map entries of the last
// render are used again, which saves allocating an entry for each target.
void Resolver::addTarget(ResolvedTree& tree, const ResolvedNode& resolved) {
  if (spareTargets.empty()) {
    if (tree.byPath.emplace(resolved.path, &resolved).second) targetLog.push_back(&resolved);
    return;
  }
  auto entry = std::move(spareTargets.back());
  spareTargets.pop_back();
  entry.key() = resolved.path;
  entry.mapped() = &resolved;
  // A path already present hands the entry back, and it returns to the spares.
  auto inserted = tree.byPath.insert(std::move(entry));
  if (inserted.inserted) targetLog.push_back(&resolved);
  else spareTargets.push_back(std::move(inserted.node));
}

// Equal ids have equal hashes, so no duplicate is missed. Two different ids with one hash merely
// cause the exact check to run.
bool Resolver::idsRepeat(const Node& node) {
  idHashes.clear();
  for (const View& child : node.children)
    if (const std::string& identity = child.content().identity; !identity.empty())
      idHashes.push_back(std::hash<std::string_view>{}(identity));
  if (idHashes.size() < 2) return false;
  std::sort(idHashes.begin(), idHashes.end());
  return std::adjacent_find(idHashes.begin(), idHashes.end()) != idHashes.end();
}

void Resolver::resolveChildren(ResolvedNode& out, const Node& node, const Scope& scope, ResolvedTree& tree) {
  resizeChildren(out.children, node.children.size());
  // Only containers whose ids' hashes repeat pay for the exact duplicate check.
  const bool checksIds = idsRepeat(node);
  // The views point into the ids of the child nodes, which outlive this loop.
  std::unordered_set<std::string_view> seenIds;
  for (std::size_t index = 0; index < node.children.size(); ++index) {
    const View& child = node.children[index];
    const std::string& identity = child.content().identity;
    std::string& path = out.children[index].path;
    path.assign(out.path);
    path += '/';
    // A unique id makes the path independent of position: the id "a" under "r" is "r/#a" at any
    // index.
    if (!identity.empty() && (!checksIds || seenIds.insert(identity).second)) {
      path += '#';
      path += identity;
    } else {
      if (!identity.empty())
        log.error("two views in one container share the id \"" + identity +
                  "\"; the second keeps its position instead");
      // Without a usable id the path is kind and index: code "t" at index 2 gives "r/t2".
      // Inserting a view before it changes that path, and so its identity.
      path += kindCode(child.kind());
      char digits[24];
      // 24 characters hold any index, as the largest 64-bit value has 20 digits.
      auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
      path.append(digits, end);
    }
    resolveNode(out.children[index], child, scope, tree);
  }
}

void Resolver::resolveAttached(ResolvedNode& out, const Node& node, const Scope& scope, ResolvedTree& tree) {
  // Sized once, so the pointers to these elements given to the page's toolbar list below stay
  // valid.
  resizeChildren(out.attached, node.attached.size());
  for (std::size_t index = 0; index < node.attached.size(); ++index) {
    const Node::Attached& attached = node.attached[index];
    ResolvedNode& view = out.attached[index];
    view.path.assign(out.path);
    view.path += '/';
    view.path += roleSegment(attached.role);
    // The index is that within `node.attached`: a background first and an overlay second give
    // "bg0" and "ov1".
    view.path += std::to_string(index);
    if (isPresentation(attached.role)) {
      resolvePresentation(view, attached, scope, tree);
    } else if (attached.role == AttachedRole::contextMenu) {
      resolveContextMenu(out, view, attached, scope, tree);
    } else {
      resolveNode(view, attached.view, scope, tree);
      if (isToolbar(attached.role) && scope.page) {
        ++pageWrites;
        scope.page->toolbarItems.emplace_back(attached.role, &view);
      }
    }
  }
}

// Builds the items only for the menu that is open; `menu` has its path from the caller.
void Resolver::resolveContextMenu(ResolvedNode& owner, ResolvedNode& menu, const Node::Attached& attached,
                                  const Scope& scope, ResolvedTree& tree) {
  const auto* items = attached.view.content().payloadAs<ContextMenuPayload>();
  if (owner.path != openMenuOwner || !items || !items->items) {
    // A closed menu: a carrier without items, which draws nothing.
    menu.node = &attached.view.content();
    clearForReuse(menu);
    menu.environment = scope.environment;
    menu.enabled = scope.enabled;
    menu.children.clear();
    menu.attached.clear();
    // Fingerprinted as well: the one left from when it was open (or none, on a first render)
    // would keep the owner printing its old popup, or printing afresh at every render.
    fingerprintSubtree(menu, scope.environment);
    return;
  }
  openMenuDrawn = true;
  // The items' views are made here and belong to no other view, so the node keeps them alive
  // itself.
  menu.keep = views::Group(items->items());
  resolveNode(menu, menu.keep, scope, tree);
}

void Resolver::resolvePresentation(ResolvedNode& carrier, const Node::Attached& attached, const Scope& scope,
                                   ResolvedTree& tree) {
  const Node& node = attached.view.content();
  const auto* presentation = node.payloadAs<PresentationPayload>();
  carrier.node = &node;
  clearForReuse(carrier);
  carrier.environment = scope.environment;
  carrier.enabled = scope.enabled;
  // What a presentation shows is printed into the layer, and its carrier nowhere.
  carrier.printsInPlace = false;
  // Read even when nothing is shown, so that the render depends on the binding and runs again when
  // it turns true.
  if (!presentation->isPresented.get()) {
    carrier.children.clear();
    return;
  }
  // Showing another item changes the path, "sheet0:1" to "sheet0:2", so its content starts with
  // fresh state.
  if (!presentation->sheet.id.empty()) carrier.path += ":" + presentation->sheet.id;
  addTarget(tree, carrier);

  auto environment = std::make_shared<Environment>(*scope.environment);
  // Views of the content close the presentation around them through this; a presentation nested
  // inside sets its own.
  environment->dismiss = [isPresented = presentation->isPresented] { isPresented.set(false); };
  Scope inner = scope;
  inner.environment = environment.get();
  tree.environments.push_back(std::move(environment));
  inner.enabled = true;
  // Handlers wrapped around the presenting view do not reach text fields in what it presents.
  inner.fieldHandlers = nullptr;

  View content;
  switch (attached.role) {
    case AttachedRole::alert: content = dialogContent(*presentation, AttachedRole::alert); break;
    case AttachedRole::confirmationDialog:
      content = dialogContent(*presentation, AttachedRole::confirmationDialog);
      break;
    case AttachedRole::fileImporter: content = views::EmptyView(); break;
    case AttachedRole::destination:
      // The pushed page collects its own title and toolbar items, and the stack below keeps its
      // own.
      inner.page = &carrier;
      if (scope.stack) {
        ++pageWrites;
        // Set before the content is resolved: a destination shown inside this page finds the same
        // stack and overwrites the pointer, so the deepest page ends up on top.
        scope.stack->pushedPage = &carrier;
      }
      content = presentation->content();
      break;
    default:
      // Sheets, covers and popovers stand outside the navigation they were opened from, so their
      // titles and destinations do not reach it.
      inner.page = nullptr;
      inner.stack = nullptr;
      content = presentation->content();
  }
  carrier.children.resize(1);
  ResolvedNode& shown = carrier.children[0];
  // The content was made for this render, so the node has to own it before `resolveNode` points
  // into it.
  shown.keep = std::move(content);
  shown.path.assign(carrier.path);
  shown.path += "/c";
  resolveNode(shown, shown.keep, inner, tree);
}

}  // namespace quorvel
