/*
 * Wraps Boost.URL around a stored string. A Url keeps only its text, and each accessor parses that
 * text again and copies its part out, so no view outlives the call. This rests on one rule: the
 * text is a valid reference, which parse checks and build gets from the library's own URL object.
 */
#include "platform/url/url.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <boost/url/url_view.hpp>

namespace quorvel {

namespace urls = boost::urls;

namespace {

// Parsing succeeded once already, when the Url was made.
urls::url_view viewOf(const std::string& text) { return urls::parse_uri_reference(text).value(); }

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
  if (!urls::parse_uri_reference(text)) return std::nullopt;
  return Url(std::string(text));
}

// An empty item list still writes "?", while an absent one writes nothing.
Url Url::build(const UrlComponents& components) {
  urls::url built;
  if (!components.scheme.empty()) built.set_scheme(components.scheme);
  if (components.host) built.set_host_address(*components.host);
  if (!components.path.empty()) built.set_path(components.path);
  if (components.queryItems && components.queryItems->empty()) built.set_encoded_query("");
  if (components.queryItems)
    for (const QueryItem& item : *components.queryItems) {
      // The false option turns off plus-for-space, so a space becomes %20 and queryItems reads
      // back what was written.
      if (item.value) built.params(urls::encoding_opts(false)).append({item.name, *item.value});
      else built.params(urls::encoding_opts(false)).append({item.name, urls::no_value});
    }
  return Url(std::string(built.buffer()));
}

std::optional<std::string> Url::scheme() const {
  const urls::url_view view = viewOf(text);
  if (!view.has_scheme()) return std::nullopt;
  return std::string(view.scheme());
}

std::optional<std::string> Url::host() const {
  const urls::url_view view = viewOf(text);
  if (!view.has_authority() || view.encoded_host().empty()) return std::nullopt;
  return view.host();
}

std::string Url::path() const { return viewOf(text).path(); }

// "/x//y/" gives {"/", "x", "y"}: the leading slash is an entry of its own, and the empty segments
// from doubled or trailing slashes are dropped.
std::vector<std::string> Url::pathComponents() const {
  const urls::url_view view = viewOf(text);
  std::vector<std::string> components;
  if (view.is_path_absolute()) components.emplace_back("/");
  for (const std::string segment : view.segments())
    if (!segment.empty()) components.push_back(segment);
  return components;
}

std::string Url::lastPathComponent() const {
  const std::vector<std::string> components = pathComponents();
  return components.empty() ? std::string() : components.back();
}

std::vector<QueryItem> Url::queryItems() const {
  const urls::url_view view = viewOf(text);
  std::vector<QueryItem> items;
  if (!view.has_query()) return items;
  for (const urls::param param : view.params(urls::encoding_opts(false))) {
    QueryItem item{.name = param.key};
    // Keeps "?flag" (no value) apart from "?flag=" (an empty value).
    if (param.has_value) item.value = param.value;
    items.push_back(std::move(item));
  }
  return items;
}

std::optional<std::string> Url::fragment() const {
  const urls::url_view view = viewOf(text);
  if (!view.has_fragment()) return std::nullopt;
  return view.fragment();
}

}  // namespace quorvel
