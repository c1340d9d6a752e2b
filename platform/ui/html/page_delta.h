#pragma once
// What a page that shows one render's HTML needs to show the next: the next HTML
// with every keyed element (one with a `data-id`) whose HTML did not change left as
// a stub, `<tag data-id="…" data-keep></tag>`, which the page keeps as it is. A
// change to one row of a long list then sends, parses and patches that row, not the
// whole page.
//
//   std::optional<MarkupIndex> before = MarkupIndex::of(lastHtml);
//   std::optional<MarkupIndex> after = MarkupIndex::of(nextHtml);
//   if (before && after) stubUnchanged(*before, lastHtml, *after, nextHtml, delta);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// The keyed elements of a piece of the renderer's HTML, by offset into it.
class MarkupIndex {
public:
  struct Element {
    std::uint32_t start = 0;
    // Just past the element's end tag (or its start tag, for a void element).
    std::uint32_t end = 0;
    std::uint32_t idStart = 0;
    std::uint32_t idLength = 0;
    std::uint32_t nameLength = 0;
    bool isVoid = false;
  };

  // Absent when the HTML is not one the page parses into the same tree (unbalanced tags,
  // a button inside a button, a link inside a link) or names one id twice: a stub of such
  // markup could stand for something else in the page.
  static std::optional<MarkupIndex> of(std::string_view html);

  // In document order, so an element's descendants follow it.
  const std::vector<Element>& elements() const { return keyed; }
  // The element with the id `id`, as written (escaped) in `html`.
  const Element* find(std::string_view html, std::string_view id) const;

private:
  std::vector<Element> keyed;
  // Hash of each id with the element's position, sorted for lookup.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> byIdHash;
};

// Writes `afterHtml` into `out` with each keyed element whose HTML is the same in
// `beforeHtml` written as a stub; returns how many elements were left as stubs.
std::size_t stubUnchanged(const MarkupIndex& before, std::string_view beforeHtml, const MarkupIndex& after,
                          std::string_view afterHtml, std::string& out);

}  // namespace quorvel
