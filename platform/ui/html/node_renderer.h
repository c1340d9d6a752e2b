#pragma once
// The renderers of the node families (layout containers, text and images, shapes and
// drawing, controls, pickers, scroll and list containers, navigation), which the HTML
// renderer picks by node kind. Every element goes through the same stages, and a
// family fills in the ones its kinds need:
//
//   open     the tag, classes and attributes of the kind, before the marks every element takes
//   size     sizes of its own, before the inherited text style
//   text     text decoration, after the inherited text style
//   paint    paint of its own, after every modifier
//   content  what goes between the tags; the children when a family leaves it out

#include <optional>
#include <string>

#include "platform/runtime/log.h"
#include "platform/ui/html/html_element.h"
#include "platform/ui/html/html_renderer.h"

namespace quorvel {

// Text attributes the platform passes down to every text below a view, which CSS
// does not inherit through flex items on its own.
struct HtmlRenderer::Inherited {
  int lineLimit = 0;
  bool strikethrough = false;
  std::optional<Color> strikethroughColor;
  bool underline = false;
  std::optional<HorizontalAlignment> textAlignment;
  std::optional<double> minimumScaleFactor;
  Axis parentAxis = Axis::vertical;
  bool pinnedHeaders = false;
  // The appearance and widget rendering mode the nearest element above says (presentations
  // are drawn in a layer of their own, outside the elements that mark them).
  std::optional<ColorScheme> scheme;
  std::optional<WidgetRenderingMode> renderingMode;
};

// One node while it prints.
struct NodeRendering {
  HtmlRenderer& renderer;
  std::string& out;
  const ResolvedNode& resolved;
  const Node& node;
  // What the parent passed down, with this node's own text attributes.
  const HtmlRenderer::Inherited& inherited;
  // What this node passes to the views inside its element.
  HtmlRenderer::Inherited& childInherited;
  Element& element;
  Log& log;
  // The frame aligns along the element's own column (stacks and boxes that lay out vertically).
  bool columnContainer = false;
  // A shadow falls from the element's box, not from what it draws.
  bool hasBox = false;
  // A void element: nothing inside, no closing tag.
  bool isVoid = false;

  const Style& style() const { return node.style; }
  void renderChild(const ResolvedNode& child) { renderer.renderNode(out, child, childInherited); }
  void renderChildren(const ResolvedNode& parent) { renderer.renderChildren(out, parent, childInherited); }
  void renderTabPage(const ResolvedNode& screen, const std::string& pagePath) {
    renderer.renderTabPage(out, screen, childInherited, pagePath);
  }
  void renderParkedTab(const std::string& pagePath) { renderer.renderParkedTab(out, pagePath); }
};

struct NodeRenderer {
  void (*open)(NodeRendering&) = nullptr;
  void (*size)(NodeRendering&) = nullptr;
  void (*text)(NodeRendering&) = nullptr;
  void (*paint)(NodeRendering&) = nullptr;
  void (*content)(NodeRendering&) = nullptr;
};

// Whether the view takes all the width (height) it is offered, through the modifiers, stacks
// and labels around such a view.
bool growsAlong(const ResolvedNode& resolved, Axis axis);

extern const NodeRenderer layoutRenderer;
extern const NodeRenderer textRenderer;
extern const NodeRenderer shapeRenderer;
extern const NodeRenderer controlRenderer;
extern const NodeRenderer pickerRenderer;
extern const NodeRenderer listRenderer;
extern const NodeRenderer navigationRenderer;

}  // namespace quorvel
