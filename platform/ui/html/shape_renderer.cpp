// Shapes as CSS boxes where CSS can draw them and as inline SVG elsewhere, spacers,
// dividers and the page's client drawings.

#include <algorithm>

#include "platform/ui/html/drawing_svg.h"
#include "platform/ui/html/modifier_css.h"
#include "platform/ui/html/node_renderer.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

// Collects the paint attributes and the trim style first, then writes the one SVG element that
// suits the outline's kind. The attributes go on the drawn element, while the trim joins its
// inline style.
void renderShapeSvg(std::string& out, const ShapePayload& shape, const Style& style, ColorTraits traits) {
  const Shape& outline = shape.shape;
  const double strokeWidth = shape.strokeFill ? shape.stroke.width : 0;
  // SVG centres a stroke on the outline, so an inside stroke needs the outline moved in by half
  // its width. A width of 4 gives an inset of 2, and a circle's radius becomes 50% less 2 pixels.
  const double inset = shape.strokeInside ? strokeWidth / 2 : 0;
  std::string paint;
  paint += " fill=\"";
  // A stroke takes precedence: a shape with both a stroke and a fill is drawn as an outline with
  // no fill.
  if (shape.fill && !shape.strokeFill) appendEscaped(paint, cssColor(*shape.fill, traits));
  else paint += "none";
  paint += '"';
  if (shape.fillRule == FillRule::evenOdd) paint += " fill-rule=\"evenodd\"";
  if (shape.strokeFill) {
    attribute(paint, "stroke", cssColor(*shape.strokeFill, traits));
    attribute(paint, "stroke-width", cssNumber(strokeWidth));
    // Both tables are indexed by the enum's numeric value, so their order must follow the
    // enumerators, and a new enumerator needs an entry here.
    static constexpr const char* caps[] = {"butt", "round", "square"};
    static constexpr const char* joins[] = {"miter", "round", "bevel"};
    attribute(paint, "stroke-linecap", caps[static_cast<int>(shape.stroke.cap)]);
    attribute(paint, "stroke-linejoin", joins[static_cast<int>(shape.stroke.join)]);
    attribute(paint, "stroke-miterlimit", cssNumber(shape.stroke.miterLimit));
  }
  // A trim is inline style, so the page animates it like any other changed property; an
  // empty one is hidden, since a round cap would still draw a dot.
  std::string trim;
  if (shape.trimmed) {
    // With a path length of 1, dash lengths become fractions of the outline. A trim from 0.25 to
    // 0.75 gives a dash of 0.5 and an offset of -0.25, so half the outline shows, starting a
    // quarter of the way along. The gap of 1 keeps the dash from repeating. A trim replaces any
    // dash pattern.
    paint += " pathLength=\"1\"";
    trim = "stroke-dasharray:" + cssNumber(std::max(0.0, shape.trimTo - shape.trimFrom)) +
           " 1;stroke-dashoffset:" + cssNumber(-shape.trimFrom) + ";";
    if (shape.trimTo <= shape.trimFrom) trim += "visibility:hidden;";
  } else if (!shape.stroke.dash.empty()) {
    std::string dash;
    for (double length : shape.stroke.dash) dash += (dash.empty() ? "" : " ") + cssNumber(length);
    attribute(paint, "stroke-dasharray", dash);
    if (shape.stroke.dashPhase != 0) attribute(paint, "stroke-dashoffset", cssNumber(shape.stroke.dashPhase));
  }
  const std::string in = cssPixels(inset);
  const std::string shrink = "calc(100% - " + cssPixels(2 * inset) + ")";
  switch (outline.kind) {
    case Shape::Kind::drawing:
      // A drawing brings its own markup, so none of the paint or trim gathered above applies to
      // it.
      if (outline.drawing) out += drawingSvg(*outline.drawing);
      return;
    case Shape::Kind::path: {
      // A missing path is drawn as an empty one, so the element still gets its SVG.
      const Path empty;
      const Path& path = outline.path ? *outline.path : empty;
      const Size box = path.boxSize();
      // The view box is stretched to the element on both axes without keeping proportions. The
      // non-scaling stroke holds the line at its given width despite that stretch.
      out += "<svg class=\"shp-svg\" viewBox=\"0 0 " + cssNumber(box.width) + " " + cssNumber(box.height) +
             "\" preserveAspectRatio=\"none\"><path vector-effect=\"non-scaling-stroke\" d=\"" + path.svgData() + "\"" +
             paint + (trim.empty() ? "" : " style=\"" + trim + "\"") + "/></svg>";
      return;
    }
    case Shape::Kind::circle:
      out += "<svg class=\"shp-svg\"><circle style=\"cx:50%;cy:50%;r:calc(50% - " + in + ");" + trim + "\"" + paint +
             "/></svg>";
      return;
    case Shape::Kind::ellipse:
      out += "<svg class=\"shp-svg\"><ellipse style=\"cx:50%;cy:50%;rx:calc(50% - " + in + ");ry:calc(50% - " + in +
             ");" + trim + "\"" + paint + "/></svg>";
      return;
    default: {
      double radius = outline.cornerRadius;
      // With a set height, a capsule's radius is half of it: 40 gives 20. An inside stroke of
      // width 4 then takes off its inset of 2, leaving 18. The floor of 0 below covers a radius
      // smaller than the inset.
      if (outline.kind == Shape::Kind::capsule)
        radius = style.placement().height ? *style.placement().height / 2 : 9999;
      out += "<svg class=\"shp-svg\"><rect style=\"x:" + in + ";y:" + in + ";width:" + shrink + ";height:" + shrink +
             ";rx:" + cssPixels(std::max(0.0, radius - inset)) + ";" + trim + "\"" + paint + "/></svg>";
    }
  }
}

// A plain box with a solid outline is a styled element; trims, dashes, paths and gradient strokes are SVG.
bool drawsWithCss(const ShapePayload& shape) {
  // Both paint() and content() ask this, so that a given shape is drawn by one of them and not by
  // both. A gradient stroke fails the test because a box shadow takes a single colour.
  return isBoxShape(shape.shape) && !shape.trimmed && shape.stroke.dash.empty() &&
         (!shape.strokeFill || isPlainColor(*shape.strokeFill));
}

void open(NodeRendering& rendering) {
  Element& element = rendering.element;
  switch (rendering.node.kind) {
    case NodeKind::shape:
      element.addClass("shp");
      rendering.hasBox = true;
      break;
    case NodeKind::spacer: element.addClass("sp"); break;
    case NodeKind::divider: element.addClass("dv"); break;
    // An effect emits no drawing of its own here: its name and parameters travel as data
    // attributes for the page to read.
    case NodeKind::effect: {
      const auto* effect = rendering.node.payloadAs<EffectPayload>();
      element.addClass("fx");
      attribute(element.attributes, "data-fx", effect->component);
      attribute(element.attributes, "data-params", effect->parameters);
      element.keyed = true;
      break;
    }
    default: break;
  }
}

void size(NodeRendering& rendering) {
  const Node& node = rendering.node;
  const Style& style = node.style;
  Element& element = rendering.element;
  // The minimum length applies along the parent's axis: width in a horizontal parent, height in
  // any other. A minimum of 0 or less writes no style.
  if (rendering.inherited.parentAxis == Axis::horizontal && node.kind == NodeKind::spacer) {
    const double minimum = node.payloadAs<SpacerPayload>()->minLength;
    if (minimum > 0) element.css("min-width:" + cssPixels(minimum) + ";");
  } else if (node.kind == NodeKind::spacer) {
    const double minimum = node.payloadAs<SpacerPayload>()->minLength;
    if (minimum > 0) element.css("min-height:" + cssPixels(minimum) + ";");
  }
  if (node.kind == NodeKind::shape) {
    // Each axis is judged by itself. A shape with a width of 40 and no height limits gets the
    // height class alone, and a maximum counts as a limit just as a fixed length does.
    if (!style.placement().width && !(style.placement().maxWidth)) element.addClass("fw");
    if (!style.placement().height && !(style.placement().maxHeight)) element.addClass("fh");
  }
}

// A shape CSS can draw is the element's own box, filled or outlined.
void paintBox(Element& element, const ShapePayload& shape, const ColorTraits& traits) {
  const std::string radius = shape.shape.cssRadius();
  if (!radius.empty()) element.css("border-radius:" + radius + ";");
  if (shape.shape.kind == Shape::Kind::circle) element.css("aspect-ratio:1;");
  if (shape.strokeFill) {
    const double width = shape.stroke.width;
    const std::string color = cssColor(*shape.strokeFill, traits);
    // Shadows take no room in the layout, so the outline leaves the box's size alone. An inside
    // stroke of 4 is one inset shadow of 4 pixels; a centred one is 2 pixels outside and 2 inside.
    element.css(shape.strokeInside ? "box-shadow:inset 0 0 0 " + cssPixels(width) + " " + color + ";"
                                   : "box-shadow:0 0 0 " + cssPixels(width / 2) + " " + color + ",inset 0 0 0 " +
                                         cssPixels(width / 2) + " " + color + ";");
  } else if (shape.fill) {
    element.css("background:" + cssBackground(*shape.fill, traits) + ";");
  }
}

void paint(NodeRendering& rendering) {
  if (rendering.node.kind != NodeKind::shape) return;
  const auto* shape = rendering.node.payloadAs<ShapePayload>();
  Element& element = rendering.element;
  if (drawsWithCss(*shape)) paintBox(element, *shape, rendering.resolved.environment->colorTraits());
  // The accented widget look recolours shapes painted with a background, its own or a modifier's;
  // the page tells them by this class.
  if (element.style.find("background:") != std::string::npos) element.addClass("bg");
}

void content(NodeRendering& rendering) {
  if (rendering.node.kind != NodeKind::shape) return rendering.renderChildren(rendering.resolved);
  const auto* shape = rendering.node.payloadAs<ShapePayload>();
  // For a shape drawn as a CSS box nothing is written here, since paint() has already styled the
  // element itself.
  if (!drawsWithCss(*shape))
    renderShapeSvg(rendering.out, *shape, rendering.node.style, rendering.resolved.environment->colorTraits());
}

}  // namespace

const NodeRenderer shapeRenderer{.open = open, .size = size, .paint = paint, .content = content};

}  // namespace quorvel
