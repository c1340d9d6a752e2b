#include "platform/url/url.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(UrlTest, ReadsTheSchemeAndHostOfWhatItParses) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    std::optional<std::string> fragment;
  };
  const Case cases[] = {
      {"https://pay.example.org/card?id=4#top", "https", "pay.example.org", "top"},
      {"http://127.0.0.1:54321", "http", "127.0.0.1", std::nullopt},
      {"HTTPS://Example.org/#", "HTTPS", "Example.org", ""},
      {"https://caf%C3%A9.example/#a%20b", "https", "caf\xC3\xA9.example", "a b"},
      {"mailto:someone@example.org", "mailto", "", std::nullopt},
      {"file:///tmp/x", "file", "", std::nullopt},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.text);
    const std::optional<Url> url = Url::parse(item.text);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme(), item.scheme);
    EXPECT_EQ(url->host(), item.host);
    EXPECT_EQ(url->fragment(), item.fragment);
  }
}

TEST(UrlTest, RefusesWhatIsNotAUrlWithAScheme) {
  for (const char* text : {"", "pay.example.org/card", "/relative/path", "https://exa mple.org", "ht tp://x", "://x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Url::parse(text).has_value());
  }
}

}  // namespace
}  // namespace quorvel
