/*
 * Walks UTF-8 text byte by byte and either escapes or drops the control characters in it. Both
 * public functions ask controlAt at each position: a length of 0 means copy one byte and go on,
 * any other length is skipped as a whole.
 */
#include "server/gateway/control_characters.h"

#include <cstdio>

namespace quorvel::server {

namespace {

// The length in bytes of the control character at `at`, or 0, and its code point.
size_t controlAt(std::string_view text, size_t at, unsigned& codePoint) {
  // Unsigned, because a plain char may be signed and bytes from 0x80 up would then compare as
  // below 0x20.
  auto byte = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
  unsigned char first = byte(at);
  if (first < 0x20 || first == 0x7f) {
    codePoint = first;
    return 1;
  }
  // C1 is U+0080 to U+009F, whose second byte equals the code point: C2 85 gives 0x85. C2 A0, the
  // no-break space, stays.
  if (first == 0xc2 && at + 1 < text.size() && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9f) {
    codePoint = byte(at + 1);
    return 2;
  }
  if (first == 0xe2 && at + 2 < text.size() && byte(at + 1) == 0x80 && (byte(at + 2) == 0xa8 || byte(at + 2) == 0xa9)) {
    codePoint = 0x2000u + (byte(at + 2) - 0x80u);
    return 3;
  }
  return 0;
}

}  // namespace

std::string escapeControlCharacters(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    unsigned codePoint = 0;
    size_t length = controlAt(text, at, codePoint);
    if (length == 0) {
      if (text[at] == '\\') escaped += '\\';
      escaped += text[at++];
      continue;
    }
    at += length;
    if (codePoint == '\n') escaped += "\\n";
    else if (codePoint == '\r') escaped += "\\r";
    else if (codePoint == '\t') escaped += "\\t";
    else {
      // Fits backslash, u, four digits and the closing null: the highest code point here is
      // 0x2029.
      char written[8];
      std::snprintf(written, sizeof written, "\\u%04x", codePoint);
      escaped += written;
    }
  }
  return escaped;
}

std::string withoutControlCharacters(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    unsigned codePoint = 0;
    size_t length = controlAt(text, at, codePoint);
    if (length == 0) kept += text[at++];
    else at += length;
  }
  return kept;
}

}  // namespace quorvel::server
