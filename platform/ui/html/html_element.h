#pragma once
// The element a view draws as: its tag, classes, inline style and attributes,
// gathered while the node's renderer and the modifiers run, then written at once.
//
//   PooledElement pooled;
//   (*pooled).addClass("v");
//   openTag(out, *pooled);

#include <string>
#include <string_view>

#include "platform/ui/view/view.h"

namespace quorvel {

struct Element {
  const char* tag = "div";
  std::string classes;
  std::string style;
  std::string attributes;
  bool keyed = false;

  void addClass(std::string_view name) {
    if (!classes.empty()) classes += ' ';
    classes += name;
  }
  void css(std::string_view declaration) { style += declaration; }
};

// An element reused by depth from one render to the next, so its strings keep their capacity.
class PooledElement {
public:
  PooledElement();
  ~PooledElement();
  PooledElement(const PooledElement&) = delete;
  PooledElement& operator=(const PooledElement&) = delete;
  Element& operator*() { return *element; }

private:
  Element* element;
};

// ` name="value"`, the value escaped.
void attribute(std::string& out, std::string_view name, std::string_view value);
void openTag(std::string& out, const Element& element);
void closeTag(std::string& out, const Element& element);

// Flexbox and text words for the platform's alignments.
const char* justify(HorizontalAlignment alignment);
const char* align(VerticalAlignment alignment);
const char* textAlign(HorizontalAlignment alignment);

}  // namespace quorvel
