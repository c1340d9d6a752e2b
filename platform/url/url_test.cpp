/*
 * Pins down how a Url splits, decodes and rebuilds text. Most cases parse a literal and compare
 * decoded parts, with an absent part kept distinct from an empty one. The building test also reads
 * its result back, so encoding and decoding are checked against each other.
 */
#include "platform/url/url.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(UrlTest, ReadsTheSchemeHostPathAndQueryOfADeepLink) {
  // "%3A" must come back as ":" in the item, yet stay encoded in absoluteString, which returns the
  // text untouched.
  const std::optional<Url> link = Url::parse("quorvel://do/propose?friends=A,B&day=2&time=14%3A30&flag");
  ASSERT_TRUE(link);
  EXPECT_EQ(link->scheme(), "quorvel");
  EXPECT_EQ(link->host(), "do");
  EXPECT_EQ(link->path(), "/propose");
  EXPECT_EQ(link->pathComponents(), (std::vector<std::string>{"/", "propose"}));
  EXPECT_EQ(link->queryItems(),
            (std::vector<QueryItem>{{"friends", "A,B"}, {"day", "2"}, {"time", "14:30"}, {"flag", std::nullopt}}));
  EXPECT_EQ(link->absoluteString(), "quorvel://do/propose?friends=A,B&day=2&time=14%3A30&flag");
}

TEST(UrlTest, PathComponentsAsThePlatformGivesThem) {
  struct Case {
    const char* text;
    std::vector<std::string> components;
    const char* last;
  };
  // The cases cover a bare slash, which is its own last component, a missing path, doubled and
  // trailing slashes, and escapes that decode to UTF-8 and a space.
  const Case cases[] = {
      {"quorvel://friend/ABCDE23456", {"/", "ABCDE23456"}, "ABCDE23456"},
      {"quorvel://friend/", {"/"}, "/"},
      {"quorvel://friend", {}, ""},
      {"quorvel://friend/x/y//ABC/?q=1#top", {"/", "x", "y", "ABC"}, "ABC"},
      {"quorvel://friend/caf%C3%A9%20x", {"/", "café x"}, "café x"},
      {"relative/path", {"relative", "path"}, "path"},
  };
  for (const Case& testCase : cases) {
    const std::optional<Url> url = Url::parse(testCase.text);
    ASSERT_TRUE(url) << testCase.text;
    EXPECT_EQ(url->pathComponents(), testCase.components) << testCase.text;
    EXPECT_EQ(url->lastPathComponent(), testCase.last) << testCase.text;
  }
}

TEST(UrlTest, SchemeAndHostKeepTheirCaseAndMayBeMissing) {
  EXPECT_EQ(Url::parse("QUORVEL://FRIEND/abc")->scheme(), "QUORVEL");
  EXPECT_EQ(Url::parse("QUORVEL://FRIEND/abc")->host(), "FRIEND");
  EXPECT_EQ(Url::parse("quorvel:///abc")->host(), std::nullopt);
  // Without "//" there is no authority, so "friend" is a path and not a host.
  EXPECT_EQ(Url::parse("quorvel:friend")->host(), std::nullopt);
  // With no colon the text is a relative path, so a bare code parses but has no scheme.
  EXPECT_EQ(Url::parse("ABCDE-23456")->scheme(), std::nullopt);
  EXPECT_TRUE(Url::parse("")->queryItems().empty());
  EXPECT_EQ(Url::parse("https://quorvel.app/a?b=1+2")->queryItems(), (std::vector<QueryItem>{{"b", "1+2"}}));
}

TEST(UrlTest, TheFragmentIsDecodedAndAbsentWithoutAHash) {
  struct Case {
    const char* text;
    std::optional<std::string> fragment;
  };
  // A lone "#" gives an empty fragment, while no "#" gives none.
  const Case cases[] = {
      {"https://pay.example.org/card?id=4#top", "top"},
      {"HTTPS://Example.org/#", ""},
      {"https://example.org/#a%20b", "a b"},
      {"http://127.0.0.1:54321", std::nullopt},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.text);
    const std::optional<Url> url = Url::parse(item.text);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->fragment(), item.fragment);
  }
}

TEST(UrlTest, TextThatIsNoUrlReferenceGivesNone) {
  // In turn: a raw space, an escape that is not hexadecimal, an unclosed address bracket, a raw
  // line break and an escape cut short.
  for (const char* text : {"two words", "quorvel://friend/%zz", "http://[::1", "a\nb", "50%"})
    EXPECT_FALSE(Url::parse(text)) << text;
}

TEST(UrlTest, BuildsFromPartsEncodingOnlyWhereNeeded) {
  const Url marker = Url::build(
      {.scheme = "quorvel",
       .host = "calendar",
       .queryItems = std::vector<QueryItem>{{"ref", "a b/c?d:e@f"}, {"v", "1&2=3"}, {"flag", std::nullopt}}});
  // "&" becomes %26 because it would end the item. The later "=" stays, since only the first one
  // separates name from value, and "/", "?", ":" and "@" may stand in a query as they are.
  EXPECT_EQ(marker.absoluteString(), "quorvel://calendar?ref=a%20b/c?d:e@f&v=1%262=3&flag");
  EXPECT_EQ(marker.queryItems(),
            (std::vector<QueryItem>{{"ref", "a b/c?d:e@f"}, {"v", "1&2=3"}, {"flag", std::nullopt}}));

  const Url page = Url::build({.scheme = "https", .host = "quorvel.app", .path = "/en/delete account"});
  EXPECT_EQ(page.absoluteString(), "https://quorvel.app/en/delete%20account");
  EXPECT_EQ(page.lastPathComponent(), "delete account");
  // An empty item list is not the same as no list: it leaves a trailing "?".
  EXPECT_EQ(Url::build({.scheme = "quorvel", .host = "friend", .path = "/ABC", .queryItems = std::vector<QueryItem>{}})
                .absoluteString(),
            "quorvel://friend/ABC?");
}

}  // namespace
}  // namespace quorvel
