#pragma once
// Text from users (names, addresses, request paths) kept from steering what it
// is written into: a control character could end a log line or a mail header
// and forge the next one. Control characters are C0 (with DEL), C1 and the
// Unicode line and paragraph separators, as UTF-8.
//
//   logLine(...)                  escapes:  "a\nb" -> "a\\nb"
//   "Subject: " + withoutControlCharacters(subject)

#include <string>
#include <string_view>

namespace quorvel::server {

// Control characters written as \n, \r, \t or \u0085-style escapes, and backslashes
// doubled, so an escaped text never reads as another.
std::string escapeControlCharacters(std::string_view text);
// The text with every control character removed.
std::string withoutControlCharacters(std::string_view text);

}  // namespace quorvel::server
