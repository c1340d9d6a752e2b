/*
 * Trims typed text and checks the trimmed form against one pattern, compiled on first use and
 * kept.
 */
#include "ui/theme/email_address.h"

#include "platform/text/regex.h"
#include "platform/text/splitting.h"

namespace quorvel {

std::string trimmedEmail(std::string_view text) { return text::trimmed(text, text::TrimSet::whitespace); }

bool isValidEmail(std::string_view text) {
  static const text::Regex address(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
  return address.firstMatch(trimmedEmail(text)).has_value();
}

}  // namespace quorvel
