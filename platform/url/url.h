#pragma once
// A parsed URL and its parts, and URLs built from parts, as the deep-link router, the
// friend codes and the calendar markers read and write them. Parsing follows RFC 3986
// (text that is not a URL reference gives none); parts come back percent-decoded.
//
//   std::optional<Url> link = Url::parse("quorvel://do/propose?friends=A,B&day=2");
//   link->host();                 // "do"
//   link->pathComponents();       // {"/", "propose"}
//   link->queryItems()[0].value;  // "A,B"
//
//   Url marker = Url::build({.scheme = "quorvel", .host = "calendar", .queryItems = {{"ref", "x y"}}});
//   marker.absoluteString();      // "quorvel://calendar?ref=x%20y"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct QueryItem {
  std::string name;
  // None for an item without "=" ("?flag").
  std::optional<std::string> value{};
  friend bool operator==(const QueryItem&, const QueryItem&) = default;
};

// The parts a URL is built from; empty parts are left out.
struct UrlComponents {
  std::string scheme{};
  std::optional<std::string> host{};
  // Decoded text; encoded where the path requires it.
  std::string path{};
  // None writes no "?"; each name and value is encoded where the query requires it.
  std::optional<std::vector<QueryItem>> queryItems{};
};

class Url {
public:
  // Any URI reference: absolute ("quorvel://friend/X"), relative ("a/b") or empty.
  static std::optional<Url> parse(std::string_view text);
  static Url build(const UrlComponents& components);

  // As written (letter case kept); none without a scheme.
  std::optional<std::string> scheme() const;
  // None without an authority or with an empty host.
  std::optional<std::string> host() const;
  std::string path() const;
  // A leading "/" of the path first, then each non-empty segment, decoded.
  std::vector<std::string> pathComponents() const;
  // The last of `pathComponents`, or the empty text for an empty path.
  std::string lastPathComponent() const;
  // Decoded items in order ("+" stays a plus sign); empty without a query.
  std::vector<QueryItem> queryItems() const;
  // What follows "#", decoded; none without a "#".
  std::optional<std::string> fragment() const;
  // The URL as text, exactly as parsed or built.
  const std::string& absoluteString() const { return text; }

  friend bool operator==(const Url&, const Url&) = default;

private:
  explicit Url(std::string text) : text(std::move(text)) {}
  std::string text;
};

}  // namespace quorvel
