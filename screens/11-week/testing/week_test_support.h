#pragma once
// What the week tests share: classes made in one line, the screen under test with the
// model and the layout it is shown in, the page's measurements of frames, and where a
// class's block ended up.

#include <functional>
#include <string>

#include "app/model/app_model_key.h"
#include "model/class_item.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_node.h"

namespace quorvel::testing {

inline ClassItem lesson(std::string id, std::string subject, int day, std::string start, std::string end,
                        std::string room = {}) {
  ClassItem item;
  item.id = std::move(id);
  item.subject = std::move(subject);
  item.day = day;
  item.start = std::move(start);
  item.end = std::move(end);
  item.room = std::move(room);
  return item;
}

// Renders again after a test changed what the root reads without observation.
inline void rerender(ViewTester& tester) {
  tester.viewSession().render();
  tester.settle();
}

enum class Layout { compact, wide };

// `view` with the app model in its environment, in the wide or the compact layout.
inline View shownWith(View view, AppModel& model, Layout layout) {
  view.environment<AppModelKey>(&model).environment(
      [layout](Environment& environment) { environment.isWide = layout == Layout::wide; });
  return view;
}

inline const ResolvedNode* findNode(const ResolvedNode& node, const std::function<bool(const ResolvedNode&)>& matches) {
  if (matches(node)) return &node;
  for (const ResolvedNode& child : node.children)
    if (const ResolvedNode* found = findNode(child, matches)) return found;
  for (const ResolvedNode& attached : node.attached)
    if (const ResolvedNode* found = findNode(attached, matches)) return found;
  return nullptr;
}

// The page measured the frame of every view under `within` that follows its frame.
inline void reportFrames(ViewTester& tester, const ResolvedNode& within, Rect frame) {
  std::vector<std::string> paths;
  std::function<void(const ResolvedNode&)> walk = [&](const ResolvedNode& node) {
    if (node.node->handlers && node.node->handlers->frame) paths.push_back(node.path);
    for (const ResolvedNode& child : node.children) walk(child);
  };
  walk(within);
  static std::uint64_t sequence = 1'000'000;
  for (const std::string& path : paths) {
    UiEvent event;
    event.sequence = ++sequence;
    event.kind = UiEventKind::frame;
    event.target = path;
    event.origin = frame.origin;
    event.size = frame.size;
    tester.viewSession().handle(event);
  }
  tester.settle();
}

inline void reportFrames(ViewTester& tester, Rect frame) {
  reportFrames(tester, *tester.viewSession().tree().root, frame);
}

// The title of the navigation bar on screen, empty without one.
inline std::string barTitle(ViewTester& tester) {
  const ResolvedNode* stack = findNode(*tester.viewSession().tree().root, [](const ResolvedNode& node) {
    return node.node->kind == NodeKind::navigationStack;
  });
  return stack ? stack->barTitle : std::string();
}

// Where a block is drawn: its offset in its column and the frame its card is given.
struct Block {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::string path;
};

inline Block blockOf(const ViewTester& tester, const std::string& id) {
  const ResolvedNode& block = tester.find(ViewTester::identity(id));
  Block found{
      .x = block.node->style.placement().offsetX, .y = block.node->style.placement().offsetY, .path = block.path};
  const ResolvedNode* framed =
      findNode(block, [](const ResolvedNode& node) { return node.node->style.placement().width.has_value(); });
  if (framed) {
    found.width = *framed->node->style.placement().width;
    found.height = framed->node->style.placement().height.value_or(0);
  }
  return found;
}

// The hour and minute boxes of the time field titled `title`.
inline std::vector<std::string> timeBoxes(const ResolvedNode& node, const std::string& title, bool& titled) {
  std::vector<std::string> boxes;
  bool hasTitle = node.node->kind == NodeKind::text && node.node->text == title;
  for (const ResolvedNode& child : node.children) {
    bool childTitled = false;
    std::vector<std::string> found = timeBoxes(child, title, childTitled);
    if (childTitled && found.size() == 2) {
      titled = true;
      return found;
    }
    hasTitle = hasTitle || childTitled;
    boxes.insert(boxes.end(), found.begin(), found.end());
  }
  if (node.node->kind == NodeKind::textField) boxes.push_back(node.path);
  titled = hasTitle;
  return boxes;
}

// Types "HH:mm" into the time field titled `title`, box by box, as a person would.
inline void typeTime(ViewTester& tester, const std::string& title, const std::string& time) {
  bool titled = false;
  const std::vector<std::string> boxes = timeBoxes(*tester.viewSession().tree().root, title, titled);
  if (!titled || boxes.size() != 2) throw ViewNotFound("no time field \"" + title + "\"");
  static std::uint64_t sequence = 2'000'000;
  const auto send = [&](UiEventKind kind, const std::string& path, std::string value = {}) {
    UiEvent event;
    event.sequence = ++sequence;
    event.kind = kind;
    event.target = path;
    event.value = std::move(value);
    tester.viewSession().handle(event);
    tester.settle();
  };
  send(UiEventKind::focus, boxes[0]);
  send(UiEventKind::input, boxes[0], time.substr(0, 2));
  send(UiEventKind::blur, boxes[0]);
  send(UiEventKind::focus, boxes[1]);
  send(UiEventKind::input, boxes[1], time.substr(3, 2));
  send(UiEventKind::blur, boxes[1]);
}

}  // namespace quorvel::testing
