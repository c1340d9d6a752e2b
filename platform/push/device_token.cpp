/*
 * Returns the token kept in the container or, when none of the right size is there, draws one and
 * stores it before returning it. A separate function writes token bytes as hexadecimal text.
 */
#include "platform/push/device_token.h"

#include <random>

#include "platform/container/container.h"

namespace quorvel {

namespace {

constexpr std::size_t tokenBytes = 32;

}  // namespace

std::string deviceToken() {
  const std::filesystem::path file = container::appGroupContainer() / "push-token";
  if (std::optional<std::string> stored = container::readFile(file); stored && stored->size() == tokenBytes)
    return *stored;
  std::random_device source;
  std::string token(tokenBytes, '\0');
  for (char& byte : token) byte = static_cast<char>(source() & 0xFF);
  container::writeFileAtomically(file, token);
  return token;
}

std::string deviceTokenHex(std::string_view token) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(token.size() * 2);
  for (const char byte : token) {
    // `char` may be signed, and a negative value would index outside the table. As unsigned, 0xA7
    // gives "a" and then "7".
    const auto value = static_cast<unsigned char>(byte);
    text += digits[value >> 4];
    text += digits[value & 0x0F];
  }
  return text;
}

}  // namespace quorvel
