#include "platform/url/url.h"

#include <boost/url/parse.hpp>

namespace quorvel {

std::optional<Url> Url::parse(std::string_view text) {
  auto parsed = boost::urls::parse_uri(text);
  if (!parsed) return std::nullopt;
  std::optional<std::string> fragment;
  if (parsed->has_fragment()) fragment = parsed->fragment();
  return Url(std::string(parsed->scheme()), parsed->host(), std::move(fragment));
}

}  // namespace quorvel
