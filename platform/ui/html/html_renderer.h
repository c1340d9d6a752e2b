#pragma once
// Renders a resolved view tree to the HTML the page patches in: flexbox and grid
// for layout, inline SVG for drawn shapes, `data-id` (the identity path) on every
// element the page sends events for or must keep across patches.
//
// A view with an explicit identity (a `ForEach` row) keeps the HTML it printed last
// time, with the fingerprint of what it printed it from; while the fingerprint stays
// the same the view is not printed again, so a change to one row prints one row. The
// page a browser is sent leaves such views as stubs (`writeDelta`), so it also parses
// and patches one row.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/ui/resolve/resolved_tree.h"

namespace quorvel {

struct RenderedPage {
  // The app's views, and the presentation layer drawn above them (sheets, alerts, covers).
  std::string app;
  std::string layer;
  // The appearance of the root, "light" or "dark"; views that force another mark themselves.
  std::string scheme;
  friend bool operator==(const RenderedPage&, const RenderedPage&) = default;
};

class HtmlRenderer {
public:
  // `animations`: views whose implicit animation is running this frame, by identity path.
  RenderedPage render(const ResolvedTree& tree, const std::unordered_map<std::string, Animation>& animations);
  // The same into `page`, reusing its buffers: a page of a few hundred kilobytes is not
  // allocated and given back on every render.
  void render(const ResolvedTree& tree, const std::unordered_map<std::string, Animation>& animations,
              RenderedPage& page);

  // Writes `page`, which the last render drew, into `delta` with each keyed view that
  // printed as one element the same as in the render before it left as a stub,
  // `<tag data-id="…" data-keep></tag>`; a browser showing the render before keeps
  // those elements as they are. Tab screens go the same way, with the class that shows
  // or parks them (`class="tab-page"`, `class="tab-parked"`). False when the page holds
  // a button in a button or a link in a link: a browser parses those into other trees,
  // where a stub could stand for less than the element it replaces. The views around each of
  // `sentInFull` (identity paths) print in full, so the browser sees what became of them.
  bool writeDelta(const RenderedPage& page, RenderedPage& delta, const std::vector<std::string>& sentInFull = {}) const;
  // Writes `page`, which the last render drew, into `whole` with the screens of the parked
  // tabs in full inside their hidden elements: a browser sent the whole page keeps them
  // parked, so a later delta still stands for them and a tab shown again needs no screen.
  void writeWhole(const RenderedPage& page, RenderedPage& whole) const;

  struct Inherited;

private:
  // The renderers of the node families print children through the renderer.
  friend struct NodeRendering;
  // The one element a view printed as, carrying its identity path; no tag when it printed
  // as none, or as more than one.
  struct PrintedElement {
    const char* tag = nullptr;
    bool isVoid = false;
  };
  void renderNode(std::string& out, const ResolvedNode& resolved, const Inherited& inherited);
  // What a subtree prints from where it prints, with what its parent passes down.
  std::optional<std::uint64_t> fingerprintIn(const ResolvedNode& resolved, const Inherited& inherited) const;
  // HTML put in again as printed before counts the buttons and links it opens, as printing it would.
  void countControlsOfReprinted(bool opensControls, int nestedInside);
  // A tab view's pages, one element per tab in tab order: the selected tab's screen, and the
  // other tabs' screens the browser still holds, which it keeps laid out but hidden ("parked")
  // while the host builds only the selected one. A screen shown again that prints as the
  // browser holds it goes as a stub, so switching back costs the page almost nothing.
  void renderTabPage(std::string& out, const ResolvedNode& screen, const Inherited& inherited,
                     const std::string& pagePath);
  void renderParkedTab(std::string& out, const std::string& pagePath);
  PrintedElement renderFresh(std::string& out, const ResolvedNode& resolved, const Inherited& inherited);
  void renderChildren(std::string& out, const ResolvedNode& resolved, const Inherited& inherited);
  void renderPresentation(const ResolvedNode& carrier, AttachedRole role, const Inherited& inherited);
  // A popover while it is shown (its carrier has the content); nothing while it is not.
  void renderPopover(std::string& out, const ResolvedNode& carrier, const Inherited& inherited);

  const std::unordered_map<std::string, Animation>* animations = nullptr;
  const std::string* app = nullptr;
  std::string layer;
  std::size_t lastAppSize = 0;
  struct CachedHtml {
    std::uint64_t fingerprint = 0;
    std::string html;
    std::uint64_t render = 0;
    PrintedElement element;
    bool inLayer = false;
    // Buttons and links it opens, and how many of them inside another.
    bool opensControls = false;
    int nestedControls = 0;
  };
  // By identity path; a view the last render did not print is dropped.
  std::unordered_map<std::string, CachedHtml> printed;
  std::uint64_t renders = 0;
  // The views the last render printed from the cache, where it wrote them.
  struct KeptView {
    bool inLayer = false;
    std::size_t offset = 0;
    std::size_t length = 0;
    const std::string* path = nullptr;
    // How much of `path` names the view the stub stands for: a tab page's stub is named
    // after the page, which holds the screen's views under the screen's own path.
    std::size_t namedBy = std::string::npos;
    PrintedElement element;
    // The class the stub gives the kept element: a tab page the page shows or hides.
    const char* stubClass = nullptr;
  };
  std::vector<KeptView> kept;
  // The tab pages the browser holds, shown or parked (a whole page carries the parked ones): what
  // it holds of each, the render that last printed it and whether that render parked it; one
  // the last render did not print is dropped.
  struct HeldTab {
    std::string html;
    // What it was printed from, where that is known (`subtreeFingerprint`).
    std::optional<std::uint64_t> fingerprint;
    std::uint64_t render = 0;
    bool parked = false;
    bool opensControls = false;
    int nestedControls = 0;
  };
  std::unordered_map<std::string, HeldTab> heldTabs;
  // The identity paths of the tab screens this render took whole from `heldTabs`.
  std::vector<const std::string*> reusedScreens;
  int openControls = 0;
  int controlsOpened = 0;
  int nestedControls = 0;
  // Presentations met while one is drawn, drawn after it, so each writes straight into the layer.
  bool presenting = false;
  std::vector<std::pair<const ResolvedNode*, AttachedRole>> metWhilePresenting;
  Log log{"app.quorvel", "ViewLayer"};
};

// Escapes text for HTML content and attribute values.
void appendEscaped(std::string& out, std::string_view text);

}  // namespace quorvel
