/*
 * Plays the part of the page for a view session: a query picks a node of the resolved tree, the
 * node's path becomes the target of a `UiEvent`, and `send` delivers it. `send` then settles, so
 * an action returns with queued work run and the tree rendered. Each settle ends by rebuilding the
 * child-to-parent index that `nearest` climbs, since it is keyed by node address. Queries see only
 * the shown part of the tree, from the topmost presentation down.
 */
#include "platform/ui/testing/view_tester.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/runtime/main_queue.h"
#include "platform/runtime/worker_pool.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

// A round runs the ready work and renders at most once, so this also bounds the renders of one
// settle. A view whose every render changes what it reads ends here instead of looping for ever.
constexpr int settleLimit = 1000;
// The error text in `awaitWorkers` spells this limit out, so the two change together.
constexpr auto workerLimit = std::chrono::seconds(120);

// Only an opacity of exactly 0 hides: an unset one or 0.01 still counts as shown. The callers skip
// everything below such a node too.
bool isHiddenSubtree(const ResolvedNode& node) {
  const Style& style = node.node->style;
  return (style.opacity && *style.opacity == 0) || style.accessibilityHidden;
}

// Comparisons are exact, so "Reset" does not match "RESET".
bool matches(const ResolvedNode& node, const ViewTester::Query& query) {
  const Node& content = *node.node;
  switch (query.by) {
    case ViewTester::Query::By::text: return content.kind == NodeKind::text && content.text == query.value;
    case ViewTester::Query::By::label:
      // A different accessibility label does not end the search: a field labelled "Pin" with the
      // placeholder "Code" answers to both.
      if (content.style.accessibilityLabel == query.value) return true;
      if (const auto* field = content.payloadAs<TextFieldPayload>()) return field->placeholder == query.value;
      if (const auto* picker = content.payloadAs<PickerPayload>()) return picker->title == query.value;
      if (const auto* date = content.payloadAs<DatePickerPayload>()) return date->title == query.value;
      return false;
    case ViewTester::Query::By::identity: return content.identity == query.value;
  }
  return false;
}

// Visits the shown part of the tree in document order: presentations after their owner.
template <class Visit>
void visitShown(const ResolvedNode& node, const Visit& visit) {
  // Returning before `visit` leaves out the node, its children and its presentations alike.
  if (isHiddenSubtree(node)) return;
  visit(node);
  // The first child alone stands for the whole view, so a text repeated in each alternative is
  // found once.
  if (node.node->kind == NodeKind::viewThatFits) {
    if (!node.children.empty()) visitShown(node.children.front(), visit);
  } else if (node.node->kind == NodeKind::navigationStack && node.pushedPage) {
    // The pushed page takes the place of the stack's own children, which can't be found until it
    // is gone.
    visitShown(*node.pushedPage, visit);
  } else {
    for (const ResolvedNode& child : node.children) visitShown(child, visit);
  }
  // Roles are looked up by index, hence the counted loop. Destinations are left out here because a
  // pushed page is walked through `pushedPage` above.
  for (std::size_t index = 0; index < node.attached.size(); ++index) {
    if (node.roleOf(index) == AttachedRole::destination) continue;
    visitShown(node.attached[index], visit);
  }
}

UiEvent event(UiEventKind kind, const std::string& target) {
  UiEvent made;
  made.kind = kind;
  made.target = target;
  return made;
}

}  // namespace

std::string ViewTester::Query::describe() const {
  switch (by) {
    case By::text: return "text \"" + value + "\"";
    case By::label: return "label \"" + value + "\"";
    case By::identity: return "id \"" + value + "\"";
  }
  return value;
}

// The frame hook is set before the first settle, or the commands of the first render would be
// lost. It captures `this`, so the tester has to stay where it was built.
ViewTester::ViewTester(ViewSession::RootBody root, Environment environment)
    : session(std::move(root), std::move(environment)) {
  session.onFrame = [this](const ViewFrame& frame) {
    sentCommands.insert(sentCommands.end(), frame.commands.begin(), frame.commands.end());
  };
  settle();
}

// A round that ran work or rendered is followed by another. If round 1 runs one task that changes
// a value, it renders as well; round 2 finds nothing to do, and with no worker busy it returns.
void ViewTester::settle() {
  for (int round = 0; round < settleLimit; ++round) {
    // Queued work runs before the render check, so what it changes is drawn in the same round.
    const std::size_t ran = MainQueue::shared().runReady();
    if (session.needsRender()) {
      const MainQueue::WorkScope rendering;
      session.render();
    } else if (ran == 0) {
      if (awaitsWorkerPool && WorkerPool::shared().workInFlight() > 0) {
        awaitWorkers();
        continue;
      }
      // Done only once the tree is at rest, because a render can replace the nodes whose addresses
      // are the keys.
      indexParents();
      return;
    }
  }
  throw std::runtime_error("the views did not settle: every render changed what the next one reads");
}

void ViewTester::awaitWorkers() {
  // Pictures and pages prepared on the worker pool come back as work of the main queue.
  const auto deadline = std::chrono::steady_clock::now() + workerLimit;
  // The condition itself runs the queue, and stops once something ran. If the pool empties first,
  // whatever it posted is picked up by `runReady` in the next round of `settle`.
  while (WorkerPool::shared().workInFlight() > 0 && MainQueue::shared().runReady() == 0) {
    // The deadline holds for one wait; the next call starts a new one.
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("work on the worker pool did not end within 120 s");
    std::this_thread::yield();
  }
}

// Walks hidden nodes as well, unlike `visitShown`. The root gets no entry, so `parentOf` returns
// null for it and ends the climb in `nearest`.
void ViewTester::indexParents() {
  parents.clear();
  std::function<void(const ResolvedNode&)> walk = [&](const ResolvedNode& node) {
    for (const ResolvedNode& child : node.children) {
      parents[&child] = &node;
      walk(child);
    }
    for (const ResolvedNode& attached : node.attached) {
      parents[&attached] = &node;
      walk(attached);
    }
  };
  walk(*session.tree().root);
}

const ResolvedNode* ViewTester::parentOf(const ResolvedNode* node) const {
  auto found = parents.find(node);
  return found == parents.end() ? nullptr : found->second;
}

std::vector<const ResolvedNode*> ViewTester::findAll(const Query& query) const {
  // A modal presentation on top is all a person can reach.
  const ResolvedNode* reachable = session.tree().root.get();
  // Later nodes overwrite earlier ones, so the last presentation in document order wins, and one
  // opened from inside a sheet beats the sheet. A presentation without children is not counted as
  // open.
  visitShown(*session.tree().root, [&](const ResolvedNode& node) {
    if (node.node->payloadAs<PresentationPayload>() && !node.children.empty()) reachable = &node;
  });
  std::vector<const ResolvedNode*> found;
  // The second walk starts at that presentation: with a sheet open, a button behind it is not
  // found.
  visitShown(*reachable, [&](const ResolvedNode& node) {
    if (matches(node, query)) found.push_back(&node);
  });
  return found;
}

bool ViewTester::exists(const Query& query) const { return !findAll(query).empty(); }

// With several matches the first in document order is returned. The reference points into the
// session's tree, so look the view up again after an action.
const ResolvedNode& ViewTester::find(const Query& query) const {
  auto found = findAll(query);
  if (found.empty()) throw ViewNotFound("no shown view has the " + query.describe());
  return *found.front();
}

// Events are numbered from 1. A refused event uses up its number too, and throws before anything
// settles.
ViewSession::Outcome ViewTester::send(UiEvent event) {
  event.sequence = ++sequence;
  // The lambda ends the work scope as soon as the event is handled, before `settle` runs the
  // queue.
  ViewSession::Outcome outcome = [&] {
    // The page's events reach the views as work of the main queue.
    const MainQueue::WorkScope delivering;
    return session.handle(event);
  }();
  if (!outcome.accepted) throw std::logic_error(outcome.refusal);
  settle();
  return outcome;
}

// Starts with the match itself and then climbs: a tap on a button's title reaches the button.
// `what` completes the error, as in: nothing around the text "Nothing" is a switch.
const ResolvedNode& ViewTester::nearest(const Query& query, const std::function<bool(const Node&)>& accepts,
                                        const char* what) const {
  const ResolvedNode* node = &find(query);
  while (node && !accepts(*node->node)) node = parentOf(node);
  if (!node) throw ViewNotFound("nothing around the " + query.describe() + " " + what);
  return *node;
}

// Picks by the same rule as `findAll`; null when no presentation is open.
const ResolvedNode* ViewTester::topPresentation() const {
  const ResolvedNode* top = nullptr;
  visitShown(*session.tree().root, [&](const ResolvedNode& node) {
    if (node.node->payloadAs<PresentationPayload>() && !node.children.empty()) top = &node;
  });
  return top;
}

void ViewTester::tap(const Query& query) {
  // A link counts only if its address opens in the app; for other links the climb goes on to the
  // views around them.
  const auto takesTaps = [](const Node& node) {
    return (node.handlers && node.handlers->tap) || !node.style.rare().widgetURL.empty() ||
           (node.kind == NodeKind::link && views::opensInApp(node.payloadAs<LinkPayload>()->url));
  };
  send(event(UiEventKind::tap, nearest(query, takesTaps, "takes taps").path));
  // The page hides a shown context menu on any click, and says so after the tap it carried.
  if (!shownMenuOwner.empty()) {
    // The owner is cleared while the event is built, so the closing is reported once. If the tap
    // was refused, `send` has thrown already and the menu stays recorded as shown.
    UiEvent closed = event(UiEventKind::contextMenu, std::exchange(shownMenuOwner, std::string()));
    closed.flag = false;
    send(std::move(closed));
  }
}

void ViewTester::type(const Query& query, const std::string& text) {
  UiEvent made = event(UiEventKind::input, find(query).path);
  made.value = text;
  send(made);
}

void ViewTester::submit(const Query& query) { send(event(UiEventKind::submit, find(query).path)); }

void ViewTester::setFocus(const Query& query, bool focused) {
  send(event(focused ? UiEventKind::focus : UiEventKind::blur, find(query).path));
}

void ViewTester::toggle(const Query& query, SwitchTo state) {
  const auto isSwitch = [](const Node& node) { return node.kind == NodeKind::toggle; };
  UiEvent made = event(UiEventKind::toggle, nearest(query, isSwitch, "is a switch").path);
  // The event carries the wanted state, not a flip: asking for `on` twice sends `on` twice.
  made.flag = state == SwitchTo::on;
  send(made);
}

void ViewTester::select(const Query& query, const std::string& value) {
  UiEvent made = event(UiEventKind::select, find(query).path);
  made.value = value;
  send(made);
}

// A dismissal aimed at the tab view itself, not at a presentation, is what brings up the list.
void ViewTester::openMoreList(const Query& tabView) { send(event(UiEventKind::dismiss, find(tabView).path)); }

void ViewTester::hover(const Query& query, PointerMoves moves) {
  // The pointer over a view is over what it holds too: a button's label may be what follows it.
  const ResolvedNode* follower = nullptr;
  // Looks inward, where `nearest` looks outward. The view itself is visited first, and the walk
  // can't stop early, so the `!follower` test keeps the first hit.
  visitShown(find(query), [&](const ResolvedNode& node) {
    if (!follower && node.node->handlers && node.node->handlers->hover) follower = &node;
  });
  if (!follower) throw ViewNotFound("nothing in the " + query.describe() + " follows the pointer");
  UiEvent made = event(UiEventKind::hover, follower->path);
  made.flag = moves == PointerMoves::in;
  send(made);
}

void ViewTester::drag(const Query& query, Point translation, GesturePhase phase) {
  UiEvent made = event(UiEventKind::drag, find(query).path);
  made.translation = translation;
  made.ended = phase == GesturePhase::ended;
  send(made);
}

void ViewTester::magnify(const Query& query, double magnification, GesturePhase phase) {
  UiEvent made = event(UiEventKind::magnify, find(query).path);
  made.scale = magnification;
  made.ended = phase == GesturePhase::ended;
  send(made);
}

namespace {
bool takesDrops(const Node& node) { return node.handlers && node.handlers->drop; }
bool isCamera(const Node& node) { return node.kind == NodeKind::camera; }
}  // namespace

void ViewTester::dragFilesOver(const Query& query, PointerMoves moves) {
  UiEvent made = event(UiEventKind::dropTarget, nearest(query, takesDrops, "takes drops").path);
  made.flag = moves == PointerMoves::in;
  send(made);
}

// Sends only the files; a test that needs the hovering state before the drop calls `dragFilesOver`
// first.
void ViewTester::dropFiles(const Query& query, std::vector<UploadedFile> files) {
  UiEvent made = event(UiEventKind::files, nearest(query, takesDrops, "takes drops").path);
  made.files = std::move(files);
  send(made);
}

void ViewTester::chooseFiles(std::vector<UploadedFile> files) {
  const ResolvedNode* top = topPresentation();
  // `onImport` tells a file importer from other presentations. The payload needs no null check, as
  // `topPresentation` returns only nodes that have one.
  if (!top || !top->node->payloadAs<PresentationPayload>()->onImport) throw ViewNotFound("no file importer is shown");
  UiEvent made = event(UiEventKind::files, top->path);
  made.files = std::move(files);
  send(made);
}

void ViewTester::takePhoto(const Query& query, UploadedFile photo) {
  UiEvent made = event(UiEventKind::files, nearest(query, isCamera, "is a camera").path);
  made.files.push_back(std::move(photo));
  send(made);
}

void ViewTester::cancelCamera(const Query& query) {
  send(event(UiEventKind::dismiss, nearest(query, isCamera, "is a camera").path));
}

void ViewTester::openContextMenu(const Query& query) {
  const auto hasMenu = [](const Node& node) {
    return std::any_of(node.attached.begin(), node.attached.end(),
                       [](const Node::Attached& attached) { return attached.role == AttachedRole::contextMenu; });
  };
  UiEvent opened = event(UiEventKind::contextMenu, nearest(query, hasMenu, "has a context menu").path);
  opened.flag = true;
  send(opened);
  // The page hides the menu it showed before, and says so only after asking for this one.
  const std::string hidden = std::exchange(shownMenuOwner, opened.target);
  // Opening menu A and then B sends A open, B open, A closed. Opening B again sends no closing,
  // which would hide the menu just asked for.
  if (!hidden.empty() && hidden != opened.target) {
    UiEvent closed = event(UiEventKind::contextMenu, hidden);
    closed.flag = false;
    send(std::move(closed));
  }
}

void ViewTester::pullToRefresh(const Query& query) { send(event(UiEventKind::refresh, find(query).path)); }

void ViewTester::scrollIntoView(const Query& query) { send(event(UiEventKind::visible, find(query).path)); }

void ViewTester::measure(const Query& query, Size size) {
  UiEvent made = event(UiEventKind::geometry, find(query).path);
  made.size = size;
  send(made);
}

void ViewTester::measureFrame(const Query& query, Rect frame) {
  UiEvent made = event(UiEventKind::frame, find(query).path);
  made.origin = frame.origin;
  made.size = frame.size;
  send(made);
}

void ViewTester::pressKey(const std::string& key) {
  // The target is empty because a key press is aimed at no particular view.
  UiEvent made = event(UiEventKind::key, std::string());
  made.value = key;
  send(made);
}

void ViewTester::dismissPresentation() {
  // A pushed destination counts as a presentation here, so this also goes back in a navigation
  // stack.
  const ResolvedNode* top = topPresentation();
  if (!top) throw ViewNotFound("no presentation is shown");
  send(event(UiEventKind::dismiss, top->path));
}

void ViewTester::resize(Size windowSize, InputKind input) {
  UiEvent made = event(UiEventKind::device, std::string());
  made.size = windowSize;
  made.hasPointer = input == InputKind::pointer;
  send(made);
}

std::vector<std::string> ViewTester::shownTexts() const {
  std::vector<std::string> texts;
  // Starts at the root, not at the top presentation: texts behind an open sheet are listed though
  // `find` does not reach them. A field adds its current value, even when empty, but not its
  // placeholder.
  visitShown(*session.tree().root, [&](const ResolvedNode& node) {
    const Node& content = *node.node;
    if (content.kind == NodeKind::text) texts.push_back(content.text);
    if (const auto* field = content.payloadAs<TextFieldPayload>()) texts.push_back(field->text.get());
  });
  return texts;
}

// Compares whole texts: "Tapped" is not shown when the view reads "Tapped 2".
bool ViewTester::shows(const std::string& text) const {
  for (const std::string& shown : shownTexts())
    if (shown == text) return true;
  return false;
}

}  // namespace quorvel
