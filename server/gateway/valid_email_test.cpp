/*
 * Checks validEmail against a table of accepted and refused addresses, covering the at sign, the
 * dot in the domain, white space and the length.
 */
#include "server/gateway/auth_api.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::server {
namespace {

TEST(ValidEmail, OneAtBetweenANameAndADomainWithADotInsideAndNoWhiteSpace) {
  // The domain needs a dot with text on both sides, so a lone dot at either end is not enough. The
  // last two rows sit on either side of the length limit: 242 + 12 = 254 passes, 243 + 12 = 255
  // does not.
  const struct {
    std::string email;
    bool valid;
  } cases[] = {
      {"ana@example.com", true},
      {"a@b.c", true},
      {"ana.silva+uni@mail.school.pt", true},
      {"ana@.example.com", true},  // a dot first, another inside
      {"ana@example.com.", true},  // a dot last, another inside
      {"ana@example", false},
      {"ana@.com", false},
      {"ana@example.", false},
      {"@example.com", false},
      {"ana@", false},
      {"ana", false},
      {"", false},
      {"ana@@example.com", false},
      {"ana@bea@example.com", false},
      {"ana silva@example.com", false},
      {"ana@example.com ", false},
      {"ana@exam\tple.com", false},
      {"ana@example.com\n", false},
      {"ana\r@example.com", false},
      {"ana@ex\vample.com", false},
      {"ana@ex\fample.com", false},
      {std::string(242, 'a') + "@example.com", true},  // 254 characters
      {std::string(243, 'a') + "@example.com", false},
  };
  for (const auto& [email, valid] : cases) EXPECT_EQ(validEmail(email), valid) << '"' << email << '"';
}

}  // namespace
}  // namespace quorvel::server
