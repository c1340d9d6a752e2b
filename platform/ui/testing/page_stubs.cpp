/*
 * Indexes the keyed elements of a page in one pass over its tags, with a stack of the elements
 * still open, and uses that index to replace the stubs of a delta with the markup they stand for.
 * The index holds offsets and no text, so its ranges mean something only against the HTML it was
 * built from.
 */
#include "platform/ui/testing/page_stubs.h"

#include <algorithm>
#include <array>
#include <regex>

namespace quorvel {

namespace {

// The leading space keeps a longer attribute name that merely ends in `data-id` from matching.
constexpr std::string_view idAttribute = " data-id=\"";

bool isVoidElement(std::string_view name) {
  static constexpr std::array<std::string_view, 13> voids{"area",  "base", "br",   "col",    "embed", "hr", "img",
                                                          "input", "link", "meta", "source", "track", "wbr"};
  return std::find(voids.begin(), voids.end(), name) != voids.end();
}

bool isNameCharacter(char character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
         (character >= '0' && character <= '9') || character == '-';
}

}  // namespace

std::optional<MarkupIndex> MarkupIndex::of(std::string_view html) {
  MarkupIndex index;
  struct Open {
    std::string_view name;
    // The element's position in `index.keyed`, or -1 without an id; a position stays valid when
    // the vector grows.
    std::int64_t keyed;
  };
  std::vector<Open> open;
  // A browser closes an open button at the next button and an open link at the next link.
  int openButtons = 0;
  int openLinks = 0;
  const auto countOf = [&](std::string_view name) -> int* {
    if (name == "button") return &openButtons;
    if (name == "a") return &openLinks;
    return nullptr;
  };
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    const std::size_t tagStart = at;
    // Attribute values and texts are escaped, so the first '>' ends the tag.
    const std::size_t tagEnd = html.find('>', tagStart);
    if (tagEnd == std::string_view::npos) return std::nullopt;
    at = tagEnd + 1;
    if (html[tagStart + 1] == '/') {
      const std::string_view name = html.substr(tagStart + 2, tagEnd - tagStart - 2);
      if (open.empty() || open.back().name != name) return std::nullopt;
      // Until here `end` was only the end of the start tag. For `<p data-id="a">hi</p>` it goes
      // from 15 to 21.
      if (open.back().keyed >= 0) index.keyed[open.back().keyed].end = static_cast<std::uint32_t>(at);
      if (int* count = countOf(name)) --*count;
      open.pop_back();
      continue;
    }
    std::size_t nameEnd = tagStart + 1;
    while (nameEnd < tagEnd && isNameCharacter(html[nameEnd])) ++nameEnd;
    const std::string_view name = html.substr(tagStart + 1, nameEnd - tagStart - 1);
    if (name.empty()) return std::nullopt;
    const std::string_view tag = html.substr(tagStart, tagEnd - tagStart);
    // `tag` stops before the '>', so the last character of `<path/>` is the slash.
    const bool closesItself = isVoidElement(name) || tag.back() == '/';
    std::int64_t keyed = -1;
    if (const std::size_t idAt = tag.find(idAttribute); idAt != std::string_view::npos) {
      const std::size_t idStart = tagStart + idAt + idAttribute.size();
      const std::size_t idEnd = html.find('"', idStart);
      if (idEnd == std::string_view::npos || idEnd > tagEnd) return std::nullopt;
      // The id maps to the position the element is about to take, so the push below must follow
      // before anything else is added to `keyed`.
      const auto [entry, added] =
          index.byId.try_emplace(std::string(html.substr(idStart, idEnd - idStart)), index.keyed.size());
      if (!added) return std::nullopt;
      keyed = static_cast<std::int64_t>(index.keyed.size());
      index.keyed.push_back({.start = static_cast<std::uint32_t>(tagStart), .end = static_cast<std::uint32_t>(at)});
    }
    if (closesItself) continue;
    if (int* count = countOf(name)) {
      // The count covers all open ancestors, so a button is refused inside another however deep it
      // lies.
      if (*count > 0) return std::nullopt;
      ++*count;
    }
    open.push_back({name, keyed});
  }
  if (!open.empty()) return std::nullopt;
  return index;
}

const MarkupIndex::Element* MarkupIndex::find(std::string_view id) const {
  const auto found = byId.find(std::string(id));
  return found == byId.end() ? nullptr : &keyed[found->second];
}

std::string filledIn(std::string_view delta, std::string_view shown) {
  const std::optional<MarkupIndex> index = MarkupIndex::of(shown);
  if (!index) return "(the shown page cannot be read)";
  // The end tag is optional so that a stub of a void element matches too; `\1` accepts only the
  // end tag of the same name.
  static const std::regex stub(R"re(<([a-z0-9-]+) data-id="([^"]*)" data-keep>(</\1>)?)re");
  // The matches hold iterators into this string, so it must outlive the loop.
  const std::string text(delta);
  std::string page;
  // How far `text` has been carried over; what lies between two stubs is copied unchanged.
  std::size_t copied = 0;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), stub); match != std::sregex_iterator(); ++match) {
    page.append(text, copied, match->position() - copied);
    const MarkupIndex::Element* element = index->find((*match)[2].str());
    if (!element) return "(a stub for \"" + (*match)[2].str() + "\", which the shown page does not have)";
    // The copied range includes the element's own tags and all its descendants, and is not
    // searched for stubs again.
    page.append(shown.substr(element->start, element->end - element->start));
    copied = match->position() + match->length();
  }
  return page + text.substr(copied);
}

}  // namespace quorvel
