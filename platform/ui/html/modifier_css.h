#pragma once
// The modifiers every element takes, as CSS and attributes on its element, in the
// order one element can apply them: inherited text style, padding, frame,
// decoration, effects; then accessibility.

#include "platform/ui/html/html_element.h"
#include "platform/ui/view/view_node.h"

namespace quorvel {

// Box shadows gathered from the border and the shadow modifier, written as one declaration.
struct ShadowList {
  std::string value;
  void add(const std::string& shadow) {
    if (!value.empty()) value += ',';
    value += shadow;
  }
};

// How a frame's alignment places what the element holds: the items of a flex column, the one
// child of an element that becomes a flex row, or the lines of a text, which keeps its own box
// so its line limit, truncation and shrinking still apply.
enum class FrameContent : std::uint8_t { flexColumn, flexRow, text };

// `parentAxis` is the axis of the stack the view stands in: a fixed length along it is the
// view's length there, which no flexible content inside it stretches.
void applyFrame(Element& element, const Style& style, FrameContent content, Axis parentAxis);
void applyDecoration(Element& element, const Style& style, const Environment& environment, ShadowList& shadows);
// `hasBox`: a shadow falls from the element's box rather than from what it draws.
void applyEffects(Element& element, const Style& style, ShadowList& shadows, bool hasBox);
void applyInheritedStyle(Element& element, const Style& style, ColorTraits traits);
void applyAccessibility(Element& element, const Style& style);
bool hasInheritedStyle(const Style& style);
bool isBoxShape(const Shape& shape);

}  // namespace quorvel
