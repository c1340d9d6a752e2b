#include "server/reader/course_codes.h"

#include <cctype>

namespace quorvel::server::reader {
namespace {

bool upper(std::string_view text, std::size_t at) {
  return at < text.size() && std::isupper(static_cast<unsigned char>(text[at]));
}
bool digit(std::string_view text, std::size_t at) {
  return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}
bool wordByte(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  unsigned char c = static_cast<unsigned char>(text[at]);
  return std::isalnum(c) || c >= 0x80;
}

std::optional<std::size_t> codeEnd(std::string_view text, std::size_t at) {
  std::size_t next = at;
  while (upper(text, next)) ++next;
  std::size_t letters = next - at;
  if (letters < 2 || letters > 5) return std::nullopt;
  if (next < text.size() && (text[next] == ' ' || text[next] == '-') && digit(text, next + 1)) ++next;
  std::size_t digitsStart = next;
  while (digit(text, next)) ++next;
  std::size_t digits = next - digitsStart;
  if (digits < 2 || digits > 5) return std::nullopt;
  if (upper(text, next) && !wordByte(text, next + 1)) ++next;
  if (wordByte(text, next)) return std::nullopt;
  return next;
}

}  // namespace

std::optional<FoundCode> findCourseCode(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at > 0 && wordByte(text, at - 1)) continue;
    if (auto end = codeEnd(text, at)) {
      return FoundCode{std::string(text.substr(at, *end - at)), at, *end - at};
    }
  }
  return std::nullopt;
}

}  // namespace quorvel::server::reader
