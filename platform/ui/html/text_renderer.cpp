// Texts, system symbols and bitmaps.

#include <mutex>
#include <set>

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/html/symbol_table.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

// Logs a missing name once for the life of the process, since the same symbol is drawn again by
// later renders. The set is shared by all callers, so the mutex covers both the lookup and the log
// call.
void logUnknownSymbol(Log& log, const std::string& name) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  std::lock_guard lock(mutex);
  if (logged.insert(name).second) log.error("no icon for the system symbol \"" + name + "\"; drawing a placeholder");
}

void open(NodeRendering& rendering) {
  Element& element = rendering.element;
  switch (rendering.node.kind) {
    case NodeKind::text:
      element.tag = "span";
      element.addClass("t");
      break;
    case NodeKind::symbol: element.tag = "span"; break;
    case NodeKind::image:
      element.tag = "img";
      // `img` has no content and no closing tag.
      rendering.isVoid = true;
      break;
    default: break;
  }
}

void text(NodeRendering& rendering) {
  if (rendering.node.kind != NodeKind::text) return;
  const HtmlRenderer::Inherited& inherited = rendering.inherited;
  Element& element = rendering.element;
  // Both lines can be on at once, which gives " line-through underline"; CSS ignores the leading
  // space.
  std::string decoration;
  if (inherited.strikethrough) decoration += " line-through";
  if (inherited.underline) decoration += " underline";
  if (!decoration.empty()) {
    // The shorthand resets the line colour, so the colour declaration has to come after it.
    element.css("text-decoration:" + decoration + ";");
    if (inherited.strikethroughColor)
      element.css("text-decoration-color:" + cssColor(*inherited.strikethroughColor) + ";");
  }
  // One line ends in an ellipsis; more lines are clamped, the last one ending in an ellipsis.
  if (inherited.lineLimit == 1) {
    // A limit of 1 takes this class, 2 and more take the clamp below, and 0 or less leaves the
    // text without a limit.
    element.addClass("l1");
  } else if (inherited.lineLimit > 1) {
    element.addClass("clamp");
    element.css("-webkit-line-clamp:" + std::to_string(inherited.lineLimit) + ";");
  }
  // The page shrinks the text within its lines, down to this factor, before it truncates.
  if (inherited.minimumScaleFactor) attribute(element.attributes, "data-fit", cssNumber(*inherited.minimumScaleFactor));
}

void paint(NodeRendering& rendering) {
  const Node& node = rendering.node;
  Element& element = rendering.element;
  // How a text aligns its lines wins over where its frame places a line narrower than the frame.
  if (node.kind == NodeKind::text && rendering.inherited.textAlignment)
    element.css(std::string("text-align:") + textAlign(*rendering.inherited.textAlignment) + ";");
  if (node.kind == NodeKind::image) {
    // Precondition: an image node carries an ImagePayload.
    const auto* image = node.payloadAs<ImagePayload>();
    attribute(element.attributes, "src", image->url);
    attribute(element.attributes, "alt", node.style.accessibilityLabel);
    // Indexed by the numeric value of `mode`, so the order must follow the enum, and a new mode
    // needs an entry here.
    static constexpr const char* fits[] = {"contain", "cover", "fill"};
    element.css(std::string("object-fit:") + fits[static_cast<int>(image->mode)] + ";");
    if (!image->interpolation) element.css("image-rendering:pixelated;");
  }
  if (node.kind == NodeKind::symbol) {
    // `content` makes the same lookup, so the class set here and the printed text agree on whether
    // the symbol is known.
    if (auto glyph = symbolGlyph(node.text)) {
      element.addClass("sym");
      // The element's text is the glyph's ligature name, which a screen reader would otherwise
      // read out as a word.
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
    // One declaration has to carry both lines, because a second `text-decoration` would replace
    // the first.
    if (run.strikethrough || run.underline)
      runStyle += std::string("text-decoration:") + (run.strikethrough ? "line-through " : "") +
                  (run.underline ? "underline" : "") + ";";
    if (!run.link.empty()) {
      out += "<a class=\"lnk\"";
      attribute(out, "href", run.link);
      out += " target=\"_blank\" rel=\"noopener\"";
    } else {
      out += "<span";
    }
    // A run without a style of its own prints a bare tag and looks like the text around it.
    if (!runStyle.empty()) attribute(out, "style", runStyle);
    out += '>';
    appendEscaped(out, run.text);
    // Has to make the same choice as the opening tag above.
    out += run.link.empty() ? "</span>" : "</a>";
  }
}

void content(NodeRendering& rendering) {
  const Node& node = rendering.node;
  std::string& out = rendering.out;
  if (node.kind == NodeKind::text) {
    // Without a payload the text is one plain string, printed without a span per run.
    if (const auto* text = node.payloadAs<TextPayload>()) printRuns(out, text->runs);
    else appendEscaped(out, node.text);
  } else if (node.kind == NodeKind::symbol) {
    // The font draws the ligature name as the icon; '?' is the placeholder that goes with the
    // `sym-missing` class.
    if (auto glyph = symbolGlyph(node.text)) out += *glyph;
    else out += '?';
  }
}

}  // namespace

// Each function tests the node's kind itself and leaves nodes of other kinds as they are, so the
// table can be applied to a node of any kind.
const NodeRenderer textRenderer{.open = open, .text = text, .paint = paint, .content = content};

}  // namespace quorvel
