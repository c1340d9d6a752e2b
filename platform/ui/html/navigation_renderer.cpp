// Tab views and navigation stacks, with their bars.

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/html/symbol_table.h"

namespace quorvel {

namespace {

void open(NodeRendering& rendering) {
  Element& element = rendering.element;
  if (rendering.node.kind == NodeKind::tabView)
    element.addClass(rendering.resolved.environment->isWide ? "tabs tabs-side" : "tabs tabs-bar");
  else element.addClass("nav");
}

void content(NodeRendering& rendering) {
  const Node& node = rendering.node;
  const ResolvedNode& resolved = rendering.resolved;
  std::string& out = rendering.out;
  switch (node.kind) {
    case NodeKind::tabView: {
      const auto* tabs = node.payloadAs<TabViewPayload>();
      const std::string selected = tabs->selection.get();
      std::string bar = resolved.environment->isWide ? "<nav class=\"sidebar\" role=\"tablist\">"
                                                     : "<nav class=\"tabbar\" role=\"tablist\">";
      for (const Tab& tab : tabs->tabs) {
        bar += "<button type=\"button\" role=\"tab\" class=\"tab-item\"";
        attribute(bar, "data-value", tab.value);
        attribute(bar, "aria-selected", tab.value == selected ? "true" : "false");
        bar += '>';
        if (!tab.symbol.empty()) {
          bar += "<span class=\"sym\" aria-hidden=\"true\">";
          bar += symbolGlyph(tab.symbol).value_or("?");
          bar += "</span>";
        }
        bar += "<span class=\"tab-title\">";
        appendEscaped(bar, tab.title);
        bar += "</span>";
        if (!tab.badge.empty()) {
          bar += "<span class=\"badge\">";
          appendEscaped(bar, tab.badge);
          bar += "</span>";
        }
        bar += "</button>";
      }
      const bool foot = resolved.environment->isWide && tabs->hasSidebarBottomBar() && !resolved.children.empty();
      const std::size_t pages = resolved.children.size() - (foot ? 1 : 0);
      if (resolved.environment->isWide) {
        out += bar;
        if (foot) {
          out += "<div class=\"sidebar-foot\" style=\"margin-top:auto\">";
          rendering.renderChild(resolved.children.back());
          out += "</div>";
        }
        out += "</nav>";
      }
      // In tab order, so the page never moves a parked screen, which would lay it out anew.
      out += "<div class=\"tab-pages\">";
      for (const Tab& tab : tabs->tabs) {
        const std::string pagePath = resolved.path + "/tab:" + tab.value;
        if (pages > 0 && resolved.children[0].path == pagePath)
          rendering.renderTabPage(resolved.children[0], pagePath + "/page");
        else rendering.renderParkedTab(pagePath + "/page");
      }
      out += "</div>";
      if (!resolved.environment->isWide) out += bar + "</nav>";
      break;
    }
    case NodeKind::navigationStack: {
      auto renderBar = [&](const ResolvedNode& page, const ResolvedNode* backTarget) {
        if (page.barHidden) return;
        out += "<header class=\"bar\"><div class=\"bar-lead\">";
        if (backTarget) {
          out += "<button type=\"button\" class=\"btn btn-plain bar-back\" data-dismiss";
          attribute(out, "data-id", backTarget->path);
          out += "><span class=\"sym\" aria-hidden=\"true\">chevron_left</span>Back</button>";
        }
        for (const auto& [role, item] : page.toolbarItems)
          if (role == AttachedRole::toolbarLeading) rendering.renderChild(*item);
        out += "</div><div class=\"bar-title\" role=\"heading\">";
        appendEscaped(out, page.barTitle);
        for (const auto& [role, item] : page.toolbarItems)
          if (role == AttachedRole::toolbarPrincipal) rendering.renderChild(*item);
        out += "</div><div class=\"bar-trail\">";
        for (const auto& [role, item] : page.toolbarItems)
          if (role == AttachedRole::toolbarTrailing) rendering.renderChild(*item);
        out += "</div></header>";
      };
      out += resolved.pushedPage ? "<div class=\"nav-page\" hidden>" : "<div class=\"nav-page\">";
      renderBar(resolved, nullptr);
      out += "<div class=\"nav-body v\">";
      rendering.renderChildren(resolved);
      out += "</div></div>";
      if (resolved.pushedPage) {
        out += "<div class=\"nav-page pushed\"";
        attribute(out, "data-id", resolved.pushedPage->path + "/page");
        out += " data-enter=\"m:trailing\" data-exit=\"m:trailing\">";
        renderBar(*resolved.pushedPage, resolved.pushedPage);
        out += "<div class=\"nav-body v\">";
        rendering.renderChildren(*resolved.pushedPage);
        out += "</div></div>";
      }
      break;
    }
    default: break;
  }
}

}  // namespace

const NodeRenderer navigationRenderer{.open = open, .content = content};

}  // namespace quorvel
