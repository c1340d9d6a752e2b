// Stacks, boxes, grids and measured layouts: flexbox and grid containers.

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

std::string gridColumns(const GridPayload& grid) {
  std::string columns;
  for (const GridColumn& column : grid.columns) {
    if (!columns.empty()) columns += ' ';
    const std::string maximum = std::isfinite(column.maximum) ? cssPixels(column.maximum) : "1fr";
    switch (column.kind) {
      case GridColumn::Kind::fixed: columns += cssPixels(column.minimum); break;
      case GridColumn::Kind::flexible: columns += "minmax(" + cssPixels(column.minimum) + "," + maximum + ")"; break;
      case GridColumn::Kind::adaptive:
        columns += "repeat(auto-fill,minmax(" + cssPixels(column.minimum) + "," + maximum + "))";
        break;
    }
  }
  return columns;
}

bool isStack(NodeKind kind) {
  return kind == NodeKind::vstack || kind == NodeKind::lazyVStack || kind == NodeKind::hstack ||
         kind == NodeKind::zstack;
}

// Whether the view is drawn at a width of its own, also through the components and groups
// that only lay it out in their parent.
bool hasFixedWidth(const ResolvedNode& resolved) {
  const ResolvedNode* view = &resolved;
  while ((view->node->kind == NodeKind::component || view->node->kind == NodeKind::group) &&
         view->children.size() == 1 && !view->node->style.placement().width)
    view = &view->children.front();
  return view->node->style.placement().width.has_value();
}

// The width a view in a row is drawn at whatever room the row has: its frame's, with the
// padding of the boxes, components and groups that hold only it. None for a view that gives way.
std::optional<double> fixedWidthOf(const ResolvedNode& resolved) {
  const ResolvedNode* view = &resolved;
  double padding = 0;
  while (!view->node->style.placement().width) {
    const NodeKind kind = view->node->kind;
    if ((kind != NodeKind::component && kind != NodeKind::group && kind != NodeKind::box) || view->children.size() != 1)
      return std::nullopt;
    padding += view->node->style.padding.leading + view->node->style.padding.trailing;
    view = &view->children.front();
  }
  return *view->node->style.placement().width + padding;
}

// CSS has no negative gap: children that overlap (stacked avatars, lines drawn a point
// into each other) pull each one after the first back by the overlap instead.
void stackSpacing(Element& element, double spacing, const char* gapProperty) {
  if (spacing >= 0) {
    element.css(gapProperty + cssPixels(spacing) + ";");
    return;
  }
  element.addClass("ovl");
  element.css("--overlap:" + cssPixels(spacing) + ";");
}

void open(NodeRendering& rendering) {
  const Node& node = rendering.node;
  Element& element = rendering.element;
  const auto* stack = node.payloadAs<StackPayload>();
  if (isStack(node.kind) && !node.style.placement().maxWidth && growsAlong(rendering.resolved, Axis::horizontal))
    element.addClass("fw");
  if (node.kind == NodeKind::zstack && !node.style.placement().maxHeight &&
      growsAlong(rendering.resolved, Axis::vertical))
    element.addClass("fh");
  switch (node.kind) {
    case NodeKind::vstack:
    case NodeKind::lazyVStack:
      element.addClass("v");
      rendering.columnContainer = true;
      if (stack) {
        if (!std::isnan(stack->spacing)) stackSpacing(element, stack->spacing, "gap:");
        if (stack->horizontal != HorizontalAlignment::center)
          element.css(std::string("align-items:") + justify(stack->horizontal) + ";");
        rendering.childInherited.pinnedHeaders = stack->pinnedHeaders;
      }
      rendering.childInherited.parentAxis = Axis::vertical;
      break;
    case NodeKind::hstack:
      element.addClass("h");
      if (stack) {
        if (stack->wraps) element.css("flex-wrap:wrap;row-gap:" + cssPixels(stack->lineSpacing) + ";");
        if (!std::isnan(stack->spacing)) stackSpacing(element, stack->spacing, stack->wraps ? "column-gap:" : "gap:");
        if (stack->vertical != VerticalAlignment::center)
          element.css(std::string("align-items:") + align(stack->vertical) + ";");
        // The views of a row keep their ideal width up to an equal share of the row, so a long
        // one gives way before the short ones beside it do, as the platform offers the least
        // flexible views their room first. Views of a fixed width are offered theirs first,
        // and the others share what is left.
        const auto& children = rendering.resolved.children;
        if (!stack->wraps && children.size() > 1) {
          double fixed = (std::isnan(stack->spacing) ? 8 : stack->spacing) * double(children.size() - 1);
          double sharing = 0;
          for (const ResolvedNode& child : children) {
            if (auto width = fixedWidthOf(child)) fixed += *width;
            else ++sharing;
          }
          element.css("--share:calc((100% - " + cssPixels(fixed) + ") / " + cssNumber(std::max(sharing, 1.0)) + ");");
        }
      }
      rendering.childInherited.parentAxis = Axis::horizontal;
      break;
    case NodeKind::zstack:
      element.addClass("z");
      if (stack && stack->alignment != Alignment::center())
        element.css(std::string("justify-items:") + justify(stack->alignment.horizontal) +
                    ";align-items:" + align(stack->alignment.vertical) + ";");
      break;
    case NodeKind::box: {
      element.addClass("b");
      const Style& style = node.style;
      const auto& children = rendering.resolved.children;
      if (children.size() == 1 && !style.placement().width && !style.placement().maxWidth &&
          growsAlong(children.front(), Axis::horizontal))
        element.addClass("fw");
      if (children.size() == 1 && !style.placement().height && !style.placement().maxHeight &&
          growsAlong(children.front(), Axis::vertical))
        element.addClass("fh");
      // Around a view of a fixed width the box is that wide, whatever greedy view that one holds.
      if (children.size() == 1 && !style.placement().maxWidth && hasFixedWidth(children.front()))
        element.addClass("fxw");
      rendering.columnContainer = true;
      rendering.childInherited.parentAxis = Axis::vertical;
      break;
    }
    case NodeKind::viewThatFits:
      element.addClass(stack && stack->axis == Axis::vertical ? "vtf vtf-v" : "vtf vtf-h");
      break;
    case NodeKind::grid: {
      const auto* grid = node.payloadAs<GridPayload>();
      element.addClass("grid");
      element.css("grid-template-columns:" + gridColumns(*grid) + ";column-gap:" + cssPixels(grid->horizontalSpacing) +
                  ";row-gap:" + cssPixels(grid->verticalSpacing) + ";align-items:" + align(grid->cellAlignment) + ";");
      break;
    }
    case NodeKind::measuredLayout: {
      const auto* layout = node.payloadAs<MeasuredLayoutPayload>();
      element.addClass(layout->placement ? "ml placed" : "ml");
      if (layout->placement)
        element.css("height:" + cssPixels(layout->placement->height) + ";--ml-ideal:" + cssPixels(layout->idealWidth) +
                    ";");
      break;
    }
    default: break;
  }
}

void content(NodeRendering& rendering) {
  const ResolvedNode& resolved = rendering.resolved;
  if (rendering.node.kind != NodeKind::measuredLayout) return rendering.renderChildren(resolved);
  std::string& out = rendering.out;
  const auto& placement = rendering.node.payloadAs<MeasuredLayoutPayload>()->placement;
  for (std::size_t index = 0; index < resolved.children.size(); ++index) {
    if (!placement) {
      out += "<div class=\"ml-slot\">";
    } else if (index < placement->children.size()) {
      const PlacedChild& placed = placement->children[index];
      out += "<div class=\"ml-slot\"";
      attribute(out, "style",
                "left:" + cssPixels(placed.origin.x) + ";top:" + cssPixels(placed.origin.y) +
                    (placed.maxWidth ? ";max-width:" + cssPixels(*placed.maxWidth) : ""));
      out += '>';
    } else {
      out += "<div class=\"ml-slot ml-unplaced\">";
    }
    rendering.renderChild(resolved.children[index]);
    out += "</div>";
  }
}

}  // namespace

const NodeRenderer layoutRenderer{.open = open, .content = content};

// Whether the view takes all the width (height) it is offered: a modifier's box around such a
// view (its padding, say) does too, as it does on the platform. So does a stack with such a
// child, or a row with a spacer, across: a column holding a row of spread swatches is as wide
// as its parent lets it be.
bool growsAlong(const ResolvedNode& resolved, Axis axis) {
  const Style& style = resolved.node->style;
  const NodeKind kind = resolved.node->kind;
  const bool horizontal = axis == Axis::horizontal;
  if (horizontal ? style.placement().width : style.placement().height) return false;
  if ((horizontal ? style.placement().maxWidth : style.placement().maxHeight) || kind == NodeKind::shape) return true;
  // A grid's columns share the width it is offered, and a text field takes all it is offered.
  if (horizontal && (kind == NodeKind::grid || kind == NodeKind::textField)) return true;
  // A component or group lays its views out in its parent, so it grows as they do; a button
  // is as wide as its label.
  const bool transparent = kind == NodeKind::component || kind == NodeKind::group;
  const bool labelled = kind == NodeKind::button || kind == NodeKind::link;
  if (kind == NodeKind::box || labelled || (transparent && resolved.children.size() == 1))
    return resolved.children.size() == 1 && growsAlong(resolved.children.front(), axis);
  // Up and down only a z-stack's layers pass it on: a screen's background that fills the window
  // fills it through the layers around it.
  const bool passesOn = transparent || (horizontal ? isStack(kind) : kind == NodeKind::zstack);
  if (!passesOn) return false;
  for (const ResolvedNode& child : resolved.children)
    if ((kind == NodeKind::hstack && child.node->kind == NodeKind::spacer) || growsAlong(child, axis)) return true;
  return false;
}

}  // namespace quorvel
