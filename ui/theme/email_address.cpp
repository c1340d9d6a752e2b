#include "ui/theme/email_address.h"

#include "platform/text/regex.h"
#include "platform/text/splitting.h"

namespace quorvel {

bool isValidEmail(std::string_view text) {
  static const text::Regex address(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
  return address.firstMatch(text::trimmed(text, text::TrimSet::whitespace)).has_value();
}

}  // namespace quorvel
