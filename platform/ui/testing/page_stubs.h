#pragma once
// Reads a page the renderer drew, and the stubs of a delta, as a browser does: tests
// check with it that a delta filled in from the page before is the page after.
//
//   std::string page = filledIn(delta.app, before.app);
//   EXPECT_EQ(page, after.app);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

// The keyed elements (those with a `data-id`) of a piece of HTML, by offset into it.
class MarkupIndex {
public:
  struct Element {
    std::uint32_t start = 0;
    // Just past the element's end tag (or its start tag, for a void element).
    std::uint32_t end = 0;
  };

  // Absent when the HTML is not one a browser parses into the tree it is written as
  // (unbalanced tags, a button inside a button, a link inside a link) or names one id twice.
  static std::optional<MarkupIndex> of(std::string_view html);

  // The element with the id `id`, as written (escaped) in the HTML.
  const Element* find(std::string_view id) const;

private:
  std::vector<Element> keyed;
  std::unordered_map<std::string, std::size_t> byId;
};

// The HTML a browser showing `shown` builds from `delta`: each stub,
// `<tag data-id="…" data-keep></tag>`, stands for the element of that id in `shown`. A
// stub with no such element, or a `shown` the index cannot read, is named in the result.
std::string filledIn(std::string_view delta, std::string_view shown);

}  // namespace quorvel
