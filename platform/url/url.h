#pragma once
// A URL read by the rules of RFC 3986, in the parts the app asks about. Code
// above the platform reads URLs through this value, never through the parser
// behind it.
//
//   std::optional<Url> url = Url::parse("https://pay.example.org/card?id=4");
//   if (url && url->scheme() == "https" && !url->host().empty()) ...

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class Url {
public:
  // Nothing for a text that is not a URL with a scheme (a relative reference is not one).
  static std::optional<Url> parse(std::string_view text);

  // As written ("https"); empty never, since a URL has one.
  const std::string& scheme() const { return schemePart; }
  // The host with escapes decoded; empty when the URL names none ("mailto:…", "file:///…").
  const std::string& host() const { return hostPart; }
  // What follows "#", decoded; nothing when there is no "#".
  const std::optional<std::string>& fragment() const { return fragmentPart; }

private:
  Url(std::string scheme, std::string host, std::optional<std::string> fragment)
      : schemePart(std::move(scheme)), hostPart(std::move(host)), fragmentPart(std::move(fragment)) {}

  std::string schemePart;
  std::string hostPart;
  std::optional<std::string> fragmentPart;
};

}  // namespace quorvel
