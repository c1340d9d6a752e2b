#pragma once
// Renders a resolved view tree to the HTML the page patches in: flexbox and grid
// for layout, inline SVG for drawn shapes, `data-id` (the identity path) on every
// element the page sends events for or must keep across patches.
//
// A view with an explicit identity (a `ForEach` row) keeps the HTML it printed last
// time, with the fingerprint of what it printed it from; while the fingerprint stays
// the same the view is not printed again, so a change to one row prints one row.

#include <cstdint>
#include <string>
#include <unordered_map>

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
  void render(const ResolvedTree& tree, const std::unordered_map<std::string, Animation>& animations, RenderedPage& page);

  struct Inherited;

private:
  // The renderers of the node families print children through the renderer.
  friend struct NodeRendering;
  void renderNode(std::string& out, const ResolvedNode& resolved, const Inherited& inherited);
  void renderFresh(std::string& out, const ResolvedNode& resolved, const Inherited& inherited);
  void renderChildren(std::string& out, const ResolvedNode& resolved, const Inherited& inherited);
  void renderPresentation(const ResolvedNode& carrier, AttachedRole role, const Inherited& inherited);
  // A popover while it is shown (its carrier has the content); nothing while it is not.
  void renderPopover(std::string& out, const ResolvedNode& carrier, const Inherited& inherited);

  const std::unordered_map<std::string, Animation>* animations = nullptr;
  std::string layer;
  std::size_t lastAppSize = 0;
  struct CachedHtml {
    std::uint64_t fingerprint = 0;
    std::string html;
    std::uint64_t render = 0;
  };
  // By identity path; a view the last render did not print is dropped.
  std::unordered_map<std::string, CachedHtml> printed;
  std::uint64_t renders = 0;
  Log log{"app.quorvel", "ViewLayer"};
};

// Escapes text for HTML content and attribute values.
void appendEscaped(std::string& out, std::string_view text);

}  // namespace quorvel
