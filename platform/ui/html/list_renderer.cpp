// Scroll views, lists, forms and their sections.

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

void open(NodeRendering& rendering) {
  const Node& node = rendering.node;
  const Style& style = node.style;
  Element& element = rendering.element;
  switch (node.kind) {
    case NodeKind::scroll: {
      // The payload is read without a null check, so a scroll node has to carry a ScrollPayload;
      // content relies on the same.
      const auto* scroll = node.payloadAs<ScrollPayload>();
      element.addClass(scroll->axis == Axis::vertical ? "sc sc-v" : "sc sc-h");
      if (style.scrollIndicatorsHidden) element.addClass("sc-hide");
      // Scrolling that reaches the end here is not handed on to a scroll container further out.
      if (style.bounceBasedOnSize) element.css("overscroll-behavior:contain;");
      if (style.anchorBottom) attribute(element.attributes, "data-anchor", "bottom");
      if (style.dismissesKeyboardOnScroll) attribute(element.attributes, "data-dismiss-keyboard", "");
      element.keyed = true;
      break;
    }
    case NodeKind::list: element.addClass(style.contentBackgroundHidden ? "list bg-hidden" : "list"); break;
    case NodeKind::form: element.addClass(style.contentBackgroundHidden ? "list form bg-hidden" : "list form"); break;
    // The flag is handed down rather than read from the section: the stack case in the layout
    // renderer copies pinnedHeaders from its payload into childInherited.
    case NodeKind::section: element.addClass(rendering.inherited.pinnedHeaders ? "sect pinned" : "sect"); break;
    default: break;
  }
}

void content(NodeRendering& rendering) {
  const Node& node = rendering.node;
  const ResolvedNode& resolved = rendering.resolved;
  const Style& style = node.style;
  std::string& out = rendering.out;
  switch (node.kind) {
    case NodeKind::scroll:
      // The element itself is the viewport and this inner div holds the children along the scroll
      // axis. Its start tag stays open until the margins had a chance to add a style attribute.
      out += node.payloadAs<ScrollPayload>()->axis == Axis::vertical ? "<div class=\"scc v\"" : "<div class=\"scc h\"";
      if (style.rare().contentMargins) {
        const EdgeInsets& margins = *style.rare().contentMargins;
        // CSS padding runs top, right, bottom, left, so trailing comes second and leading last:
        // top 8, leading 16, bottom 4, trailing 12 is written as 8 12 4 16.
        attribute(out, "style",
                  "padding:" + cssPixels(margins.top) + " " + cssPixels(margins.trailing) + " " +
                      cssPixels(margins.bottom) + " " + cssPixels(margins.leading));
      }
      out += '>';
      // Has to be set before the children are rendered, since it tells them the axis they are laid
      // out along.
      rendering.childInherited.parentAxis = node.payloadAs<ScrollPayload>()->axis;
      rendering.renderChildren(resolved);
      out += "</div>";
      break;
    case NodeKind::list:
    case NodeKind::form:
      // Insets, background and separator are set on the child's style but drawn by the row div
      // around it, so they apply to the whole row.
      for (const ResolvedNode& row : resolved.children) {
        const Style& rowStyle = row.node->style;
        std::string rowCss;
        if (rowStyle.rare().rowInsets)
          rowCss += "padding:" + cssPixels(rowStyle.rare().rowInsets->top) + " " +
                    cssPixels(rowStyle.rare().rowInsets->trailing) + " " +
                    cssPixels(rowStyle.rare().rowInsets->bottom) + " " + cssPixels(rowStyle.rare().rowInsets->leading) +
                    ";";
        // The colour is resolved with the row's own environment, not the list's, so traits that
        // differ for this row count.
        if (rowStyle.rare().rowBackground)
          rowCss += "background:" + cssBackground(*rowStyle.rare().rowBackground, row.environment->colorTraits()) + ";";
        // A section gets no row div: its own content wraps each of its children in one, and a
        // second would nest rows.
        if (row.node->kind == NodeKind::section) {
          rendering.renderChild(row);
          continue;
        }
        out += rowStyle.rowSeparatorHidden ? "<div class=\"row no-sep\"" : "<div class=\"row\"";
        if (!rowCss.empty()) attribute(out, "style", rowCss);
        out += '>';
        rendering.renderChild(row);
        out += "</div>";
      }
      break;
    case NodeKind::section:
      // Headers and footers share the attached list, so it is walked twice, picking one role each
      // time. The output is then header, body, footer, even if the footer was attached first.
      for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
        if (resolved.roleOf(index) != AttachedRole::header) continue;
        out += "<div class=\"sect-h\">";
        rendering.renderChild(resolved.attached[index]);
        out += "</div>";
      }
      // The body div is written for a section without children too.
      out += "<div class=\"sect-b\">";
      for (const ResolvedNode& row : resolved.children) {
        out += row.node->style.rowSeparatorHidden ? "<div class=\"row no-sep\">" : "<div class=\"row\">";
        rendering.renderChild(row);
        out += "</div>";
      }
      out += "</div>";
      for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
        if (resolved.roleOf(index) != AttachedRole::footer) continue;
        out += "<div class=\"sect-f\">";
        rendering.renderChild(resolved.attached[index]);
        out += "</div>";
      }
      break;
    default: break;
  }
}

}  // namespace

const NodeRenderer listRenderer{.open = open, .content = content};

}  // namespace quorvel
