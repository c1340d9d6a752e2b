/*
 * Encoding packs three bytes into a 24-bit group and writes it as four 6-bit letters, and decoding
 * reverses that. Both put the first byte in the highest bits. Decoding is strict: one bad
 * character rejects the whole text, with no partial result.
 */
#include "platform/foundation/base64.h"

#include <array>

namespace quorvel::base64 {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> decodingTable() {
  std::array<int, 256> table{};
  // -1 marks bytes outside the alphabet, '=' among them, since 0 is the value of 'A'.
  table.fill(-1);
  for (std::size_t index = 0; index < alphabet.size(); ++index)
    table[static_cast<unsigned char>(alphabet[index])] = static_cast<int>(index);
  return table;
}

}  // namespace

std::string encode(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t index = 0;
  for (; index + 2 < bytes.size(); index += 3) {
    const unsigned group = static_cast<unsigned char>(bytes[index]) << 16 |
                           static_cast<unsigned char>(bytes[index + 1]) << 8 |
                           static_cast<unsigned char>(bytes[index + 2]);
    for (int shift : {18, 12, 6, 0}) text += alphabet[(group >> shift) & 63];
  }
  const std::size_t rest = bytes.size() - index;
  // One or two bytes are left, and the missing low bits stay zero. "fo" gives the group 0x666F00,
  // whose sextets 25, 38 and 60 spell "Zm8", then one '='.
  if (rest > 0) {
    unsigned group = static_cast<unsigned char>(bytes[index]) << 16;
    if (rest == 2) group |= static_cast<unsigned char>(bytes[index + 1]) << 8;
    text += alphabet[(group >> 18) & 63];
    text += alphabet[(group >> 12) & 63];
    text += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::string> decode(std::string_view text) {
  static constexpr auto table = decodingTable();
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t index = 0; index < text.size(); index += 4) {
    const bool last = index + 4 == text.size();
    // Padding counts in the final group only: 2 for "Zg==", 1 for "Zm8=". A '=' anywhere else
    // reaches the table and fails.
    const int padding = last ? (text[index + 3] == '=') + (text[index + 2] == '=' && text[index + 3] == '=') : 0;
    unsigned group = 0;
    for (int offset = 0; offset < 4; ++offset) {
      const int value = offset >= 4 - padding ? 0 : table[static_cast<unsigned char>(text[index + offset])];
      if (value < 0) return std::nullopt;
      group = group << 6 | static_cast<unsigned>(value);
    }
    bytes += static_cast<char>(group >> 16);
    if (padding < 2) bytes += static_cast<char>((group >> 8) & 0xff);
    if (padding < 1) bytes += static_cast<char>(group & 0xff);
  }
  return bytes;
}

}  // namespace quorvel::base64
