/*
 * Generates identifiers from a process-wide random generator and checks the text form of given
 * ones. The check looks at length, dashes and digits only, not at the version or variant bits.
 */
#include "platform/foundation/uuid.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <random>

namespace quorvel {

std::string makeUUID() {
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::array<unsigned char, 16> bytes{};
  {
    // The generator is shared by all threads and each draw changes its state. Formatting works on
    // local bytes, so it needs no lock.
    std::lock_guard lock(mutex);
    for (std::size_t index = 0; index < bytes.size(); index += 8) {
      const std::uint64_t value = random();
      for (std::size_t offset = 0; offset < 8; ++offset)
        bytes[index + offset] = static_cast<unsigned char>(value >> (offset * 8));
    }
  }
  bytes[6] = (bytes[6] & 0x0f) | 0x40;  // version 4
  bytes[8] = (bytes[8] & 0x3f) | 0x80;  // RFC 4122 variant
  // 32 digits, 4 dashes and the terminating null.
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

bool isUUID(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const bool dash = index == 8 || index == 13 || index == 18 || index == 23;
    // At the four dash positions a hexadecimal digit is refused as well.
    if (dash ? text[index] != '-' : !std::isxdigit(static_cast<unsigned char>(text[index]))) return false;
  }
  return true;
}

}  // namespace quorvel
