// Texts, system symbols and bitmaps.

#include <mutex>
#include <set>

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/html/symbol_table.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

void logUnknownSymbol(Log& log, const std::string& name) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  std::lock_guard lock(mutex);
  if (logged.insert(name).second) log.error("no icon for the system symbol \"" + name + "\"; drawing a placeholder");
}

void open(NodeRendering& rendering) {
  Element& element = rendering.element;
  switch (rendering.node.kind) {
    case NodeKind::text: element.tag = "span"; element.addClass("t"); break;
    case NodeKind::symbol: element.tag = "span"; break;
    case NodeKind::image: element.tag = "img"; rendering.isVoid = true; break;
    default: break;
  }
}

void text(NodeRendering& rendering) {
  if (rendering.node.kind != NodeKind::text) return;
  const HtmlRenderer::Inherited& inherited = rendering.inherited;
  Element& element = rendering.element;
  std::string decoration;
  if (inherited.strikethrough) decoration += " line-through";
  if (inherited.underline) decoration += " underline";
  if (!decoration.empty()) {
    element.css("text-decoration:" + decoration + ";");
    if (inherited.strikethroughColor) element.css("text-decoration-color:" + cssColor(*inherited.strikethroughColor) + ";");
  }
  if (inherited.lineLimit > 0) {
    element.addClass("clamp");
    element.css("-webkit-line-clamp:" + std::to_string(inherited.lineLimit) + ";");
  }
  if (inherited.textAlignment) element.css(std::string("text-align:") + textAlign(*inherited.textAlignment) + ";");
  if (inherited.minimumScaleFactor) {
    attribute(element.attributes, "data-fit", cssNumber(*inherited.minimumScaleFactor));
    // A text of a few lines wraps first and shrinks only when its lines still overflow.
    if (inherited.lineLimit <= 1) element.css("white-space:nowrap;");
  }
}

void paint(NodeRendering& rendering) {
  const Node& node = rendering.node;
  Element& element = rendering.element;
  if (node.kind == NodeKind::image) {
    const auto* image = node.payloadAs<ImagePayload>();
    attribute(element.attributes, "src", image->url);
    attribute(element.attributes, "alt", node.style.accessibilityLabel);
    static constexpr const char* fits[] = {"contain", "cover", "fill"};
    element.css(std::string("object-fit:") + fits[static_cast<int>(image->mode)] + ";");
    if (!image->interpolation) element.css("image-rendering:pixelated;");
  }
  if (node.kind == NodeKind::symbol) {
    if (auto glyph = symbolGlyph(node.text)) {
      element.addClass("sym");
      attribute(element.attributes, "aria-hidden", "true");
    } else {
      element.addClass("sym sym-missing");
      attribute(element.attributes, "title", node.text);
      logUnknownSymbol(rendering.log, node.text);
    }
  }
}

void printRuns(std::string& out, const std::vector<TextRun>& runs) {
  for (const TextRun& run : runs) {
    std::string runStyle;
    if (run.weight) runStyle += "font-weight:" + std::to_string(cssWeight(*run.weight)) + ";";
    if (run.color) runStyle += "color:" + cssColor(*run.color) + ";";
    if (run.italic) runStyle += "font-style:italic;";
    if (run.strikethrough || run.underline)
      runStyle += std::string("text-decoration:") + (run.strikethrough ? "line-through " : "") + (run.underline ? "underline" : "") + ";";
    if (!run.link.empty()) {
      out += "<a class=\"lnk\"";
      attribute(out, "href", run.link);
      out += " target=\"_blank\" rel=\"noopener\"";
    } else {
      out += "<span";
    }
    if (!runStyle.empty()) attribute(out, "style", runStyle);
    out += '>';
    appendEscaped(out, run.text);
    out += run.link.empty() ? "</span>" : "</a>";
  }
}

void content(NodeRendering& rendering) {
  const Node& node = rendering.node;
  std::string& out = rendering.out;
  if (node.kind == NodeKind::text) {
    if (const auto* text = node.payloadAs<TextPayload>()) printRuns(out, text->runs);
    else appendEscaped(out, node.text);
  } else if (node.kind == NodeKind::symbol) {
    if (auto glyph = symbolGlyph(node.text)) out += *glyph;
    else out += '?';
  }
}

}  // namespace

const NodeRenderer textRenderer{.open = open, .text = text, .paint = paint, .content = content};

}  // namespace quorvel
