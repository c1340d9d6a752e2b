/*
 * Turns a drawing's tree of layers into one inline SVG string. drawingSvg puts the top layers in a
 * group and has a Writer walk it: nested groups recurse, painted layers append a path, and a
 * cut-out wraps what its group holds so far in a mask. Mask definitions gather in the Writer's
 * defs during that walk, so the content has to be built before the defs can be placed ahead of it.
 * A Writer serves one drawing, and nothing is kept between calls.
 */
#include "platform/ui/html/drawing_svg.h"

#include <cstdio>
#include <functional>

#include "platform/ui/html/html_element.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

// Each attribute begins with its own space, so the result can follow directly after another
// attribute. The word tables are indexed by enumerator number and must keep the order of their
// enums.
std::string strokeAttributes(const StrokeStyle& stroke) {
  static constexpr const char* caps[] = {"butt", "round", "square"};
  static constexpr const char* joins[] = {"miter", "round", "bevel"};
  std::string out;
  attribute(out, "stroke-width", cssNumber(stroke.width));
  attribute(out, "stroke-linecap", caps[static_cast<int>(stroke.cap)]);
  attribute(out, "stroke-linejoin", joins[static_cast<int>(stroke.join)]);
  attribute(out, "stroke-miterlimit", cssNumber(stroke.miterLimit));
  if (!stroke.dash.empty()) {
    std::string dash;
    // Lengths are parted by spaces: 4 and 2 become "4 2".
    for (double length : stroke.dash) dash += (dash.empty() ? "" : " ") + cssNumber(length);
    attribute(out, "stroke-dasharray", dash);
  }
  return out;
}

// A turn of 30 about the pivot (5, 5) gives rotate(30 5 5); no rotation gives an empty string, so
// no attribute is written.
std::string transformOf(const DrawingLayer& layer) {
  if (layer.rotation == 0) return "";
  return " transform=\"rotate(" + cssNumber(layer.rotation) + " " + cssNumber(layer.pivot.x) + " " +
         cssNumber(layer.pivot.y) + ")\"";
}

// One path painted in `color`: the foreground for the picture, black or white in a mask.
std::string pathElement(const DrawingLayer& layer, const std::string& color, double opacity) {
  std::string out = "<path d=\"" + layer.path.svgData() + "\"" + transformOf(layer);
  // A cut-out line goes the same way as a painted one, so it clears exactly the shape that the
  // same line would paint.
  const bool stroked = layer.paint == DrawingPaint::stroke || layer.paint == DrawingPaint::cutOutStroke;
  if (stroked) {
    out += " fill=\"none\" stroke=\"" + color + "\"" + strokeAttributes(layer.stroke);
    // SVG's default opacity is 1, so it is left out.
    if (opacity != 1) attribute(out, "stroke-opacity", cssNumber(opacity));
  } else {
    out += " fill=\"" + color + "\"";
    if (layer.rule == FillRule::evenOdd) out += " fill-rule=\"evenodd\"";
    if (opacity != 1) attribute(out, "fill-opacity", cssNumber(opacity));
  }
  return out + "/>";
}

struct Writer {
  Size box;
  std::string defs;

  // A group's layers in order; each cut-out masks everything of the group drawn before it.
  std::string group(const DrawingLayer& group) {
    std::string content;
    for (const DrawingLayer& layer : group.layers) {
      switch (layer.paint) {
        case DrawingPaint::fill:
        case DrawingPaint::stroke: content += pathElement(layer, "currentColor", layer.opacity); break;
        case DrawingPaint::group: content += this->group(layer); break;
        case DrawingPaint::cutOut:
        // Layers that come later are appended outside this wrapper and stay whole until the next
        // cut-out. For fill A, cut-out B, line C, cut-out D, the result is D's mask around both
        // B's masked A and C.
        case DrawingPaint::cutOutStroke: content = "<g mask=\"url(#" + mask(layer) + ")\">" + content + "</g>"; break;
      }
    }
    return "<g" + transformOf(group) + ">" + content + "</g>";
  }

  // Opaque over the box and well beyond it (lines reach past the box), clear where the cut-out paints.
  std::string mask(const DrawingLayer& cutOut) {
    // The white area reaches one box beyond each side: a box 10 wide gives x = -10 and width 30,
    // so it runs from -10 to 20.
    const std::string x = cssNumber(-box.width), y = cssNumber(-box.height);
    const std::string width = cssNumber(3 * box.width), height = cssNumber(3 * box.height);
    const std::string body = "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + width + "\" height=\"" + height +
                             "\" fill=\"white\"/>" + pathElement(cutOut, "black", 1);
    // Named by what it holds: two pictures on one page that share a mask share its name harmlessly.
    char name[24];
    // Two letters, at most 16 hex digits of a 64-bit hash and the terminator make 19 characters,
    // which fit in the 24.
    std::snprintf(name, sizeof name, "dm%zx", std::hash<std::string>{}(body));
    // The closing quote is part of the search, so a name that is the beginning of a longer one is
    // not mistaken for it.
    if (defs.find(std::string("id=\"") + name + "\"") == std::string::npos)
      defs += "<mask id=\"" + std::string(name) + "\" maskUnits=\"userSpaceOnUse\" x=\"" + x + "\" y=\"" + y +
              "\" width=\"" + width + "\" height=\"" + height + "\">" + body + "</mask>";
    return name;
  }
};

}  // namespace

std::string drawingSvg(const Drawing& drawing) {
  Writer writer{.box = drawing.box, .defs = {}};
  const std::string content = writer.group(DrawingLayer::group(drawing.layers));
  return "<svg class=\"shp-svg\" viewBox=\"0 0 " + cssNumber(drawing.box.width) + " " + cssNumber(drawing.box.height) +
         "\" preserveAspectRatio=\"xMidYMid meet\" aria-hidden=\"true\">" +
         (writer.defs.empty() ? "" : "<defs>" + writer.defs + "</defs>") + content + "</svg>";
}

}  // namespace quorvel
