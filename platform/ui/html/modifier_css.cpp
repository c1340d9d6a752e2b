/*
 * Translates a view's Style into CSS declarations, classes and attributes on its Element, one
 * function for each group of modifiers. A value the style leaves unset mostly writes nothing,
 * which leaves the stylesheet or an ancestor in charge. The functions append, so where a property
 * is written twice the later declaration wins, and the order of statements matters. Decoration and
 * effects share one ShadowList: applyDecoration puts the border into it and applyEffects adds the
 * shadow and writes the single box-shadow property, so decoration has to run first.
 */
#include "platform/ui/html/modifier_css.h"

#include <cmath>

#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

std::string materialClass(Material material) {
  switch (material) {
    case Material::ultraThin: return "mat-ultrathin";
    case Material::thin: return "mat-thin";
    case Material::regular: return "mat-regular";
    case Material::thick: return "mat-thick";
    case Material::bar: return "mat-bar";
  }
  return "mat-regular";
}

}  // namespace

// Tells shapes whose outline a border-radius can express from free outlines; applyDecoration asks
// for a radius only for the former.
bool isBoxShape(const Shape& shape) { return shape.kind != Shape::Kind::path && shape.kind != Shape::Kind::drawing; }

void applyFrame(Element& element, const Style& style, FrameContent content, Axis parentAxis) {
  const PlacementStyle& frame = style.placement();
  // A fixed width is kept in a row and in a column alike, unlike the height below.
  if (frame.width) element.css("width:" + cssPixels(*frame.width) + ";flex-shrink:0;");
  // A fixed height keeps a view from shrinking in a column; in a row it may still narrow.
  if (frame.height)
    element.css("height:" + cssPixels(*frame.height) + (parentAxis == Axis::vertical ? ";flex-shrink:0;" : ";"));
  if (frame.minWidth) element.css("min-width:" + cssPixels(*frame.minWidth) + ";");
  if (frame.minHeight) element.css("min-height:" + cssPixels(*frame.minHeight) + ";");
  // An infinite maximum means taking all the width offered, so it adds only the class. A finite
  // one, say 320, also adds fwm and the limit: the view grows, but stops at 320.
  if (frame.maxWidth) {
    element.addClass("fw");
    if (std::isfinite(*frame.maxWidth)) {
      element.addClass("fwm");
      element.css("max-width:" + cssPixels(*frame.maxWidth) + ";");
    }
  }
  if (frame.maxHeight) {
    element.addClass("fh");
    if (std::isfinite(*frame.maxHeight)) element.css("max-height:" + cssPixels(*frame.maxHeight) + ";");
  }
  // The same alignment needs different properties by content. Text is not a flex container, so it
  // is aligned as lines. In a column the main axis is vertical, so justify-content takes the
  // vertical part; in the last case the element becomes a flex row and the two parts swap places.
  if (frame.frameAlignment) {
    const Alignment alignment = *frame.frameAlignment;
    if (content == FrameContent::text) {
      element.css(std::string("text-align:") + textAlign(alignment.horizontal) +
                  ";align-content:" + align(alignment.vertical) + ";");
    } else if (content == FrameContent::flexColumn) {
      element.css(std::string("justify-content:") + align(alignment.vertical) +
                  ";align-items:" + justify(alignment.horizontal) + ";");
    } else {
      element.css(std::string("display:flex;justify-content:") + justify(alignment.horizontal) +
                  ";align-items:" + align(alignment.vertical) + ";");
    }
  }
  if (style.rare().aspectRatio) element.css("aspect-ratio:" + cssNumber(*style.rare().aspectRatio) + ";");
  // A priority of zero or below changes nothing here; only a positive one stops the view from
  // giving way when room is short.
  if (style.fixedWidth || (style.rare().layoutPriority && *style.rare().layoutPriority > 0))
    element.css("flex-shrink:0;");
  // At its ideal width: never wrapped, never truncated, whatever room it is offered.
  if (style.fixedWidth)
    element.css(frame.maxWidth && std::isfinite(*frame.maxWidth) ? "white-space:nowrap;"
                                                                 : "white-space:nowrap;max-width:none;");
  if (style.fillsContainerHeight) element.addClass("fillh");
  // Runs last so that it overrides flex values set earlier. The min-width:0 is left out when the
  // frame has a minimum, because coming later it would cancel the min-width written above.
  if (parentAxis == Axis::horizontal && frame.width)
    element.css(frame.minWidth ? "flex:0 0 auto;" : "flex:0 0 auto;min-width:0;");
  else if (parentAxis == Axis::vertical && frame.height) element.css("flex-grow:0;");
}

void applyDecoration(Element& element, const Style& style, const Environment& environment, ShadowList& shadows) {
  if (style.background) {
    // The background is a variant: materials and glass become classes, and whatever else it holds
    // goes through cssBackground. Glass before system version 26 is drawn as the regular material.
    // A tint with zero alpha counts as none, so the variable is left unset.
    if (const auto* material = std::get_if<Material>(&*style.background)) {
      element.addClass(materialClass(*material));
    } else if (const auto* glass = std::get_if<Glass>(&*style.background)) {
      element.addClass(environment.systemVersion >= 26 ? "glass" : "mat-regular");
      if (glass->tint.alpha > 0) element.css("--glass-tint:" + cssColor(glass->tint) + ";");
    } else {
      element.css("background:" + cssBackground(*style.background, environment.colorTraits()) + ";");
    }
  }
  // The last assignment wins: a clip shape decides the corners over the background's shape. If the
  // clip is a path, no radius is written at all, even with a rounded background. The pointer
  // refers into the style, so nothing is copied.
  const Shape* radiusShape = nullptr;
  if (style.background || style.rare().borderFill) radiusShape = &style.outline().backgroundShape;
  if (style.rare().clipShape) radiusShape = &*style.rare().clipShape;
  if (radiusShape && isBoxShape(*radiusShape)) {
    const std::string radius = radiusShape->cssRadius();
    if (!radius.empty()) element.css("border-radius:" + radius + ";");
  }
  // An inset shadow without offset or blur, spread by the border width, looks like a border but
  // takes no room in the layout and follows the rounded corners.
  if (style.rare().borderFill)
    shadows.add("inset 0 0 0 " + cssPixels(style.outline().borderWidth) + " " +
                cssColor(*style.rare().borderFill, environment.colorTraits()));
  // Only a path needs clip-path; for a box shape, hiding the overflow cuts along the border-radius
  // written above.
  if (style.rare().clipShape) {
    if (style.rare().clipShape->kind == Shape::Kind::path)
      element.css("clip-path:path('" + style.rare().clipShape->svgOutline({}) + "');");
    else element.css("overflow:hidden;");
  }
  if (style.clipped) element.css("overflow:hidden;");
  if (style.rare().mask) {
    const std::string mask = cssBackground(*style.rare().mask, environment.colorTraits());
    element.css("-webkit-mask-image:" + mask + ";mask-image:" + mask + ";");
  }
  // This glass is separate from a glass background and may come on top of one. Its radius is
  // written last and so replaces the one chosen above.
  if (style.rare().glass) {
    element.addClass(environment.systemVersion >= 26 ? "glass" : "mat-regular");
    if (style.rare().glass->tint.alpha > 0) element.css("--glass-tint:" + cssColor(style.rare().glass->tint) + ";");
    const std::string radius = style.rare().glassShape.cssRadius();
    if (!radius.empty()) element.css("border-radius:" + radius + ";");
  }
}

void applyEffects(Element& element, const Style& style, ShadowList& shadows, bool hasBox) {
  const PlacementStyle& placement = style.placement();
  std::string filters;
  if (style.rare().shadow) {
    const Shadow& shadow = *style.rare().shadow;
    const std::string value =
        cssPixels(shadow.x) + " " + cssPixels(shadow.y) + " " + cssPixels(shadow.radius) + " " + cssColor(shadow.color);
    // A box-shadow follows the element's rectangle and corners. Without a box to cast it,
    // drop-shadow follows what is actually painted, such as the glyphs of a text.
    if (hasBox) shadows.add(value);
    else filters += "drop-shadow(" + value + ") ";
  }
  if (style.rare().blur) filters += "blur(" + cssPixels(*style.rare().blur) + ") ";
  if (style.rare().saturation) filters += "saturate(" + cssNumber(*style.rare().saturation) + ") ";
  if (!filters.empty()) element.css("filter:" + filters + ";");
  // Also reached without a shadow modifier, since the list may hold the border from
  // applyDecoration.
  if (!shadows.value.empty()) element.css("box-shadow:" + shadows.value + ";");
  if (style.opacity) element.css("opacity:" + cssNumber(*style.opacity) + ";");
  // CSS applies the rightmost function first, so the view is scaled, then rotated, then moved. The
  // offset is therefore not scaled: with scale 2 and offsetX 10 the view moves by 10, not 20.
  std::string transform;
  if (placement.offsetX != 0 || placement.offsetY != 0)
    transform += "translate(" + cssPixels(placement.offsetX) + "," + cssPixels(placement.offsetY) + ") ";
  // A larger perspective value brings the viewer closer: 1 gives a distance of 600, 0.5 gives
  // 1200. The floor of 0.01 prevents a division by zero and caps the distance at 60000.
  if (placement.rotation3DDegrees != 0)
    transform += "perspective(" + cssPixels(600 / std::max(placement.perspective, 0.01)) + ") rotateY(" +
                 cssNumber(placement.rotation3DDegrees) + "deg) ";
  if (placement.rotationDegrees != 0) transform += "rotate(" + cssNumber(placement.rotationDegrees) + "deg) ";
  if (placement.scale != 1) transform += "scale(" + cssNumber(placement.scale) + ") ";
  if (placement.horizontalScale != 1) transform += "scaleX(" + cssNumber(placement.horizontalScale) + ") ";
  // The position names the view's centre, while left and top place its corner, so it is pulled
  // back by half its own size. A 100 by 40 view at (200, 100) covers 150 to 250 across and 80 to
  // 120 down. The shift goes in front of the other functions so that scale and rotation do not
  // alter it.
  if (style.rare().position) {
    element.css("position:absolute;left:" + cssPixels(style.rare().position->x) +
                ";top:" + cssPixels(style.rare().position->y) + ";");
    transform = "translate(-50%,-50%) " + transform;
  }
  if (!transform.empty()) {
    element.css("transform:" + transform + ";");
    // The centre is the CSS default and needs no declaration. Unit points become percentages: (0,
    // 1) is 0% 100%.
    if (placement.transformAnchor != UnitPoint::center())
      element.css("transform-origin:" + cssNumber(placement.transformAnchor.x * 100) + "% " +
                  cssNumber(placement.transformAnchor.y * 100) + "%;");
  }
  if (style.rare().zIndex) element.css("z-index:" + cssNumber(*style.rare().zIndex) + ";position:relative;");
  if (!style.hitTesting) element.css("pointer-events:none;");
  if (style.compositingGroup) element.css("isolation:isolate;");
}

// These values pass on to the views inside through CSS inheritance. A field added here belongs in
// hasInheritedStyle too.
void applyInheritedStyle(Element& element, const Style& style, ColorTraits traits) {
  if (style.font) element.css(style.font->css());
  // Comes after the font, so an explicit weight wins over one in the font's own CSS.
  if (style.weight) element.css("font-weight:" + std::to_string(cssWeight(*style.weight)) + ";");
  if (style.foreground) element.css("color:" + cssColor(*style.foreground, traits) + ";");
  if (style.rare().tint) {
    const std::string tint = cssColor(style.rare().tint->resolved(traits));
    element.css("--tint:" + tint + ";accent-color:" + tint + ";");
  }
  if (style.rare().tracking) element.css("letter-spacing:" + cssPixels(*style.rare().tracking) + ";");
  if (style.textCase == TextCase::upper) element.css("text-transform:uppercase;");
  // Cancels an uppercase inherited from an ancestor; the automatic case writes nothing and lets it
  // through.
  if (style.textCase == TextCase::asWritten) element.css("text-transform:none;");
  if (style.monospacedDigits) element.css("font-variant-numeric:tabular-nums;");
  if (style.rare().selectable) element.css(*style.rare().selectable ? "user-select:text;" : "user-select:none;");
}

void applyAccessibility(Element& element, const Style& style) {
  if (!style.accessibilityLabel.empty()) attribute(element.attributes, "aria-label", style.accessibilityLabel);
  if (!style.rare().accessibilityHint.empty())
    attribute(element.attributes, "aria-description", style.rare().accessibilityHint);
  if (!style.rare().accessibilityValue.empty())
    attribute(element.attributes, "aria-valuetext", style.rare().accessibilityValue);
  if (style.accessibilityHidden) attribute(element.attributes, "aria-hidden", "true");
  // A combined view is one element: a control already is one and keeps its role, and a combined
  // header is a heading rather than a group.
  const std::string_view tag = element.tag;
  const bool control = tag == "button" || tag == "a";
  if (style.accessibilityHeader) attribute(element.attributes, "role", "heading");
  else if (style.accessibilityCombine && !control) attribute(element.attributes, "role", "group");
  // Three states: unset writes no attribute, while false states that the view can be selected but
  // is not.
  if (style.rare().accessibilitySelected)
    attribute(element.attributes, "aria-selected", *style.rare().accessibilitySelected ? "true" : "false");
  if (style.accessibilityLive) attribute(element.attributes, "aria-live", "polite");
  if (!style.rare().help.empty()) attribute(element.attributes, "title", style.rare().help);
}

// Tests the same fields that applyInheritedStyle writes. Optionals count as soon as they are set,
// so selectable set to false is a style as well.
bool hasInheritedStyle(const Style& style) {
  return style.font || style.weight || style.foreground || style.rare().tint || style.rare().tracking ||
         style.textCase != TextCase::automatic || style.monospacedDigits || style.rare().selectable;
}

}  // namespace quorvel
