/*
 * Reduces typed text or a link to a bare ten-character code, and draws a code back as a link.
 * Parsing trims, unpacks the link, upper-cases and strips, then leaves length and alphabet to the
 * validity check; drawing does not run that check.
 */
#include "services/friends/friend_code.h"

#include "platform/qr/qr_code.h"
#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"
#include "platform/url/url.h"

namespace quorvel {

bool isValidFriendCode(std::string_view text) {
  // Every character of the alphabet is one byte, so ten of them are exactly ten bytes.
  if (text.size() != 10) return false;
  for (const char character : text)
    if (friendCodeAlphabet.find(character) == std::string_view::npos) return false;
  return true;
}

std::optional<std::string> parseFriendCode(std::string_view text) {
  const std::string trimmedText = text::trimmed(text, text::TrimSet::whitespaceAndNewlines);
  std::string candidate = trimmedText;
  // Text that parses as a URL of another scheme stays whole and fails the final check, since ":"
  // is outside the alphabet.
  if (const std::optional<Url> url = Url::parse(trimmedText)) {
    if (const std::optional<std::string> scheme = url->scheme(); scheme && text::lowercased(*scheme) == "quorvel") {
      const std::optional<std::string> host = url->host();
      if (!host || text::lowercased(*host) != "friend") return std::nullopt;
      candidate = url->lastPathComponent();
    }
  }
  std::string code;
  // "A B-C" gives the words "A" and "B-C", which join up as "ABC".
  for (const std::string& word : text::splitAtWhitespace(text::uppercased(candidate)))
    for (const char character : word)
      if (character != '-') code += character;
  if (!isValidFriendCode(code)) return std::nullopt;
  return code;
}

ImageRef friendCodeQRImage(std::string_view code, double side) {
  return drawQRCode("quorvel://friend/" + std::string(code), side);
}

}  // namespace quorvel
