/*
 * Supplies reusable elements and writes them as tags. PooledElements work as a stack for each
 * thread: a view takes the element at the current depth, holds it while its children take deeper
 * ones, and gives it back on leaving its scope.
 */
#include "platform/ui/html/html_element.h"

#include <memory>
#include <vector>

#include "platform/ui/html/html_renderer.h"

namespace quorvel {

namespace {

// Held by pointer so that an element stays where it is when the vector grows, since outer views
// still point at theirs.
thread_local std::vector<std::unique_ptr<Element>> elementPool;
thread_local std::size_t elementDepth = 0;

}  // namespace

PooledElement::PooledElement() {
  if (elementPool.size() <= elementDepth) elementPool.push_back(std::make_unique<Element>());
  element = elementPool[elementDepth++].get();
  // Each field is reset by hand, and clear() leaves the strings their capacity. A field added to
  // Element needs its reset here, or it carries over from the last view at this depth.
  element->tag = "div";
  element->classes.clear();
  element->style.clear();
  element->attributes.clear();
  element->keyed = false;
}

PooledElement::~PooledElement() { --elementDepth; }

void attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendEscaped(out, value);
  out += '"';
}

void openTag(std::string& out, const Element& element) {
  out += '<';
  out += element.tag;
  if (!element.classes.empty()) attribute(out, "class", element.classes);
  if (!element.style.empty()) attribute(out, "style", element.style);
  // Already written and escaped by attribute(), so it goes in as it is, while classes and style
  // are escaped above.
  out += element.attributes;
  out += '>';
}

void closeTag(std::string& out, const Element& element) {
  out += "</";
  out += element.tag;
  out += '>';
}

const char* justify(HorizontalAlignment alignment) {
  switch (alignment) {
    case HorizontalAlignment::leading: return "flex-start";
    case HorizontalAlignment::center: return "center";
    case HorizontalAlignment::trailing: return "flex-end";
  }
  return "center";
}

const char* align(VerticalAlignment alignment) {
  switch (alignment) {
    case VerticalAlignment::top: return "flex-start";
    case VerticalAlignment::center: return "center";
    case VerticalAlignment::bottom: return "flex-end";
    case VerticalAlignment::firstTextBaseline: return "baseline";
  }
  return "center";
}

const char* textAlign(HorizontalAlignment alignment) {
  switch (alignment) {
    case HorizontalAlignment::leading: return "left";
    case HorizontalAlignment::center: return "center";
    case HorizontalAlignment::trailing: return "right";
  }
  return "left";
}

}  // namespace quorvel
