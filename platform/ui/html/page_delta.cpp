/*
 * Indexes the keyed elements of rendered HTML in one forward pass, then uses the indexes of two
 * renders to shorten the second. `MarkupIndex::of` tracks open tags on a stack and gives up on
 * markup whose tree it cannot vouch for. `stubUnchanged` walks the later index in document order,
 * looks each id up in the earlier one and compares the two texts. An index holds offsets, not
 * text, so it must be used with the very HTML it was built from.
 */
#include "platform/ui/html/page_delta.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace quorvel {

namespace {

// The leading space keeps it from matching the tail of a longer attribute name, and the closing
// quote puts the id right after it.
constexpr std::string_view idAttribute = " data-id=\"";

// Reads the first letter unchecked, so `name` must not be empty; `of` turns empty names away
// first. `source` is the one void name starting with "s" and goes on to the search.
bool isVoidElement(std::string_view name) {
  static constexpr std::array<std::string_view, 13> voids{"area", "base", "br",   "col",   "embed", "hr",  "img",
                                                          "input", "link", "meta", "source", "track", "wbr"};
  // Most elements are divs and spans, which no void element's name shares a first letter with.
  if (name[0] == 'd' || (name[0] == 's' && name != "source")) return false;
  return std::find(voids.begin(), voids.end(), name) != voids.end();
}

bool isNameCharacter(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9') || character == '-';
}

// Only narrows a lookup: ids with equal hashes are still compared as text.
std::uint64_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

std::string_view idOf(std::string_view html, const MarkupIndex::Element& element) {
  return html.substr(element.idStart, element.idLength);
}

std::string_view textOf(std::string_view html, const MarkupIndex::Element& element) {
  return html.substr(element.start, element.end - element.start);
}

}  // namespace

std::optional<MarkupIndex> MarkupIndex::of(std::string_view html) {
  MarkupIndex index;
  // `keyed` is the element's position in `index.keyed`, or -1 without an id. A position stays good
  // when the vector grows, where a pointer would not.
  struct Open {
    std::string_view name;
    std::int64_t keyed;
  };
  std::vector<Open> open;
  // The parser closes an open button at the next button and an open link at the next link,
  // so such markup does not nest in the page as it does here.
  int openButtons = 0;
  int openLinks = 0;
  // Null for a name whose nesting does not matter.
  const auto countOf = [&](std::string_view name) -> int* {
    if (name == "button") return &openButtons;
    if (name == "a") return &openLinks;
    return nullptr;
  };
  // Where the next id is written: found once per id over the whole HTML, not per tag.
  const auto idAfter = [html](std::size_t from) -> std::size_t {
    if (from >= html.size()) return std::string_view::npos;
    const void* found = memmem(html.data() + from, html.size() - from, idAttribute.data(), idAttribute.size());
    return found ? static_cast<const char*>(found) - html.data() : std::string_view::npos;
  };
  std::size_t nextId = idAfter(0);
  std::size_t at = 0;
  while (at < html.size()) {
    const void* found = std::memchr(html.data() + at, '<', html.size() - at);
    if (!found) break;
    const std::size_t tagStart = static_cast<const char*>(found) - html.data();
    // Attribute values and texts are escaped, so the first '>' ends the tag.
    const std::size_t tagEnd = html.find('>', tagStart);
    if (tagEnd == std::string_view::npos) return std::nullopt;
    at = tagEnd + 1;
    if (html[tagStart + 1] == '/') {
      const std::string_view name = html.substr(tagStart + 2, tagEnd - tagStart - 2);
      // An end tag must match the innermost open element: in `<div><span></div>` that is the span,
      // so the HTML is refused.
      if (open.empty() || open.back().name != name) return std::nullopt;
      // Replaces the provisional end set at the start tag, now that the whole element is known.
      if (open.back().keyed >= 0) index.keyed[open.back().keyed].end = static_cast<std::uint32_t>(at);
      if (int* count = countOf(name)) --*count;
      open.pop_back();
      continue;
    }
    std::size_t nameEnd = tagStart + 1;
    while (nameEnd < tagEnd && isNameCharacter(html[nameEnd])) ++nameEnd;
    const std::string_view name = html.substr(tagStart + 1, nameEnd - tagStart - 1);
    if (name.empty()) return std::nullopt;
    // Covers `<path d="M0"/>` as well as the void elements; neither goes on the stack, as no end
    // tag will follow.
    const bool closesItself = isVoidElement(name) || html[tagEnd - 1] == '/';
    std::int64_t keyed = -1;
    if (nextId < tagEnd) {
      // An id found before this tag began lies outside any start tag read so far, so the scan and
      // the markup disagree.
      if (nextId < tagStart) return std::nullopt;
      const std::size_t idStart = nextId + idAttribute.size();
      const std::size_t idEnd = html.find('"', idStart);
      // The quote must close inside the tag; otherwise the id would take in markup that follows
      // it.
      if (idEnd == std::string_view::npos || idEnd > tagEnd) return std::nullopt;
      nextId = idAfter(idEnd);
      keyed = static_cast<std::int64_t>(index.keyed.size());
      index.keyed.push_back({.start = static_cast<std::uint32_t>(tagStart),
                             .end = static_cast<std::uint32_t>(at),
                             .idStart = static_cast<std::uint32_t>(idStart),
                             .idLength = static_cast<std::uint32_t>(idEnd - idStart),
                             .nameLength = static_cast<std::uint32_t>(name.size()),
                             .isVoid = closesItself});
    }
    if (closesItself) continue;
    if (int* count = countOf(name)) {
      // Counts every open ancestor, not just the parent, so a link deep inside another link is
      // refused too.
      if (*count > 0) return std::nullopt;
      ++*count;
    }
    open.push_back({name, keyed});
  }
  if (!open.empty()) return std::nullopt;

  index.byIdHash.reserve(index.keyed.size());
  for (std::uint32_t position = 0; position < index.keyed.size(); ++position)
    index.byIdHash.emplace_back(hashOf(idOf(html, index.keyed[position])), position);
  std::sort(index.byIdHash.begin(), index.byIdHash.end());
  // Equal ids have equal hashes and so are neighbours after the sort. Each entry is compared with
  // all the earlier ones of its hash, so two different ids that collide are accepted and a real
  // duplicate is still found.
  for (std::size_t position = 1; position < index.byIdHash.size(); ++position) {
    const auto& [hash, element] = index.byIdHash[position];
    for (std::size_t earlier = position; earlier-- > 0 && index.byIdHash[earlier].first == hash;)
      if (idOf(html, index.keyed[index.byIdHash[earlier].second]) == idOf(html, index.keyed[element])) return std::nullopt;
  }
  return index;
}

const MarkupIndex::Element* MarkupIndex::find(std::string_view html, std::string_view id) const {
  const std::uint64_t hash = hashOf(id);
  // Pairs compare by hash first, and 0 is the lowest position, so this lands on the first entry
  // with the hash.
  auto candidate = std::lower_bound(byIdHash.begin(), byIdHash.end(), std::pair<std::uint64_t, std::uint32_t>{hash, 0});
  for (; candidate != byIdHash.end() && candidate->first == hash; ++candidate)
    if (idOf(html, keyed[candidate->second]) == id) return &keyed[candidate->second];
  return nullptr;
}

std::size_t stubUnchanged(const MarkupIndex& before, std::string_view beforeHtml, const MarkupIndex& after,
                          std::string_view afterHtml, std::string& out) {
  // Cleared before the HTML is read, so neither view may point into `out`. `copied` below is how
  // far `afterHtml` has been dealt with, as text or as stubs.
  out.clear();
  std::size_t stubs = 0;
  std::size_t copied = 0;
  const auto& elements = after.elements();
  for (std::size_t position = 0; position < elements.size();) {
    const MarkupIndex::Element& element = elements[position];
    const std::string_view id = idOf(afterHtml, element);
    const MarkupIndex::Element* earlier = before.find(beforeHtml, id);
    // The text compared includes all descendants, so a change deep inside makes each keyed
    // ancestor differ. Moving on by one then reaches the children, which can still become stubs.
    if (!earlier || textOf(beforeHtml, *earlier) != textOf(afterHtml, element)) {
      ++position;
      continue;
    }
    const std::string_view name = afterHtml.substr(element.start + 1, element.nameLength);
    out.append(afterHtml.substr(copied, element.start - copied));
    out += '<';
    out += name;
    out += idAttribute;
    // Copied as written, still escaped, so it stays equal to the id in the page.
    out += id;
    out += "\" data-keep>";
    if (!element.isVoid) {
      out += "</";
      out += name;
      out += '>';
    }
    copied = element.end;
    ++stubs;
    // Its descendants went with it.
    while (position < elements.size() && elements[position].start < element.end) ++position;
  }
  // The rest after the last stub; with no stubs, this is the whole of `afterHtml`.
  out.append(afterHtml.substr(copied));
  return stubs;
}

}  // namespace quorvel
