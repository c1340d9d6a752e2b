// Tab views and navigation stacks, with their bars.

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/html/symbol_table.h"

namespace quorvel {

namespace {

// An empty symbol writes nothing, so a tab without one gets no blank span. A symbol with no glyph
// shows as "?". `aria-hidden` keeps the glyph out of what a screen reader speaks, and `className`
// goes in unescaped, so pass only plain class names.
void appendSymbol(std::string& out, const std::string& symbol, std::string_view className = "sym") {
  if (symbol.empty()) return;
  out += "<span class=\"";
  out += className;
  out += "\" aria-hidden=\"true\">";
  out += symbolGlyph(symbol).value_or("?");
  out += "</span>";
}

// A tab's symbol, title and badge, on the bar and in the "More" list alike.
void appendTabLabel(std::string& out, const Tab& tab) {
  appendSymbol(out, tab.symbol);
  out += "<span class=\"tab-title\">";
  appendEscaped(out, tab.title);
  out += "</span>";
  if (!tab.badge.empty()) {
    out += "<span class=\"badge\">";
    appendEscaped(out, tab.badge);
    out += "</span>";
  }
}

// `data-value` stands before `aria-selected`, and the value is how a press names its tab. An
// unselected item says "false" outright rather than leaving the attribute out.
void appendBarItem(std::string& bar, const Tab& tab, bool selected) {
  bar += "<button type=\"button\" role=\"tab\" class=\"tab-item\"";
  attribute(bar, "data-value", tab.value);
  attribute(bar, "aria-selected", selected ? "true" : "false");
  bar += '>';
  appendTabLabel(bar, tab);
  bar += "</button>";
}

// Pressed, it dismisses at the tab view, as the way back from a tab of the list does: both show the list.
void appendMoreItem(std::string& bar, bool selected) {
  bar += "<button type=\"button\" role=\"tab\" class=\"tab-item tab-more\" data-dismiss";
  attribute(bar, "aria-selected", selected ? "true" : "false");
  bar += '>';
  appendSymbol(bar, "ellipsis");
  bar += "<span class=\"tab-title\">More</span></button>";
}

// Shown above a tab that the list holds. Unlike the back button of a navigation stack, this one
// carries no `data-id` of its own.
void appendMoreBack(std::string& out) {
  out += "<header class=\"bar more-back\"><div class=\"bar-lead\">";
  out += "<button type=\"button\" class=\"btn btn-plain bar-back\" data-dismiss>";
  appendSymbol(out, "chevron.left");
  out += "More</button></div></header>";
}

// Each row selects its tab, as its item on the bar would.
void appendMoreList(std::string& out, std::span<const Tab> tabs) {
  out += "<div class=\"more-list\"><header class=\"bar\"><div class=\"bar-lead\"></div>";
  out += "<div class=\"bar-title\" role=\"heading\">More</div><div class=\"bar-trail\"></div></header>";
  out += "<div class=\"more-rows\">";
  for (const Tab& tab : tabs) {
    out += "<button type=\"button\" class=\"more-row\"";
    attribute(out, "data-value", tab.value);
    out += '>';
    appendTabLabel(out, tab);
    appendSymbol(out, "chevron.right", "sym more-chevron");
    out += "</button>";
  }
  out += "</div></div>";
}

// Reads the same `isWide` as `content`, so the class and the side on which the bar is written
// agree.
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
      // Read once, so the bar, the "More" item and the way back all go by one value.
      const std::string selected = tabs->selection.get();
      const bool wide = resolved.environment->isWide;
      const std::size_t onBar = tabs->tabsOnBar(wide);
      const auto selectedTab = std::ranges::find(tabs->tabs, selected, &Tab::value);
      // Positions from `onBar` on belong to the list. With nine compact tabs the bar holds four,
      // so "t6" at position 6 is in the list and "t1" is not. A selection that names no tab finds
      // the end and counts as not in the list.
      const bool selectedInMore =
          selectedTab != tabs->tabs.end() && static_cast<std::size_t>(selectedTab - tabs->tabs.begin()) >= onBar;
      // Built apart from `out` because a sidebar goes before the pages and a tab bar after them.
      // The closing tag is left off, so the sidebar's foot can still go inside.
      std::string bar = wide ? "<nav class=\"sidebar\" role=\"tablist\">" : "<nav class=\"tabbar\" role=\"tablist\">";
      for (std::size_t index = 0; index < onBar; ++index) {
        const Tab& tab = tabs->tabs[index];
        // While the list shows, no tab is marked, not even the selected one: the "More" item takes
        // the mark.
        appendBarItem(bar, tab, tab.value == selected && !resolved.showsMoreList);
      }
      if (tabs->hasMoreItem(wide)) appendMoreItem(bar, resolved.showsMoreList || selectedInMore);
      // The foot is the last child and no page. Leaving it out of `pages` keeps a sidebar whose
      // only child is the foot from taking it for a tab's screen.
      const bool foot = wide && tabs->hasSidebarBottomBar() && !resolved.children.empty();
      const std::size_t pages = resolved.children.size() - (foot ? 1 : 0);
      if (wide) {
        out += bar;
        if (foot) {
          out += "<div class=\"sidebar-foot\" style=\"margin-top:auto\">";
          rendering.renderChild(resolved.children.back());
          out += "</div>";
        }
        out += "</nav>";
      }
      // Outside the pages, so showing it or not moves none of them.
      if (selectedInMore && !resolved.showsMoreList) appendMoreBack(out);
      // In tab order, so the page never moves a parked screen, which would lay it out anew.
      out += "<div class=\"tab-pages\">";
      for (const Tab& tab : tabs->tabs) {
        // The resolved screen is matched to its tab by path, and `pages` is tested first because
        // `children` can be empty. Every tab whose path does not match is written as parked, so
        // each tab has its place in the pages on every render.
        const std::string pagePath = resolved.path + "/tab:" + tab.value;
        if (pages > 0 && resolved.children[0].path == pagePath)
          rendering.renderTabPage(resolved.children[0], pagePath + "/page");
        else rendering.renderParkedTab(pagePath + "/page");
      }
      // Starts where the bar stopped: with four of nine tabs on the bar, the rows are positions 4
      // to 8.
      if (resolved.showsMoreList) appendMoreList(out, std::span(tabs->tabs).subspan(onBar));
      out += "</div>";
      if (!wide) out += bar + "</nav>";
      break;
    }
    case NodeKind::navigationStack: {
      // A page that hides its bar loses the back button with it. The toolbar items are walked once
      // for each of the three places, so items of one role keep their order among themselves. The
      // principal ones follow the title.
      auto renderBar = [&](const ResolvedNode& page, const ResolvedNode* backTarget) {
        if (page.barHidden) return;
        out += "<header class=\"bar\"><div class=\"bar-lead\">";
        if (backTarget) {
          out += "<button type=\"button\" class=\"btn btn-plain bar-back\" data-dismiss";
          // The plain path, while the pushed page's element below takes the path with "/page"
          // added. The two must differ, since `MarkupIndex::of` refuses HTML that names one id
          // twice.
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
      // The root page is still rendered in full under a pushed one, only hidden, so its markup
      // stays in place when the pushed page goes away.
      out += resolved.pushedPage ? "<div class=\"nav-page\" hidden>" : "<div class=\"nav-page\">";
      renderBar(resolved, nullptr);
      out += "<div class=\"nav-body v\">";
      rendering.renderChildren(resolved);
      out += "</div></div>";
      if (resolved.pushedPage) {
        out += "<div class=\"nav-page pushed\"";
        attribute(out, "data-id", resolved.pushedPage->path + "/page");
        out += " data-enter=\"m:trailing\" data-exit=\"m:trailing\">";
        // The pushed page is its own back target: its button names the page to dismiss, not the
        // one to return to.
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

// The other stages stay null, as tab views and stacks have no sizes, text decoration or paint of
// their own.
const NodeRenderer navigationRenderer{.open = open, .content = content};

}  // namespace quorvel
