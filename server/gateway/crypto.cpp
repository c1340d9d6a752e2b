/*
 * Wraps OpenSSL's random bytes, SHA-256 and HMAC-SHA-256, and returns text: lower-case hexadecimal
 * through toHex, or decimal digits. A failing OpenSSL call throws, so no caller gets a partly
 * filled value.
 */
#include "server/gateway/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace quorvel::server {

namespace {

std::string toHex(const unsigned char* data, size_t length) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (size_t index = 0; index < length; ++index) {
    // High half first, so byte 0x0a becomes "0a" and the text is always twice as long as the data.
    text.push_back(digits[data[index] >> 4]);
    text.push_back(digits[data[index] & 0xf]);
  }
  return text;
}

void fillRandom(unsigned char* data, size_t length) {
  if (RAND_bytes(data, static_cast<int>(length)) != 1)
    throw std::runtime_error("The system could not provide random bytes");
}

}  // namespace

std::string randomHex(size_t bytes) {
  std::vector<unsigned char> data(bytes);
  fillRandom(data.data(), data.size());
  return toHex(data.data(), data.size());
}

std::string randomDigits(size_t length) {
  std::string code;
  // A byte from 250 to 255 is dropped and another drawn, so this may take more than `length`
  // draws. Byte 137 gives '7'; each digit has 25 bytes that lead to it.
  while (code.size() < length) {
    unsigned char byte;
    fillRandom(&byte, 1);
    if (byte < 250)  // 250 is a multiple of 10: no digit is favoured
      code.push_back(static_cast<char>('0' + byte % 10));
  }
  return code;
}

std::string sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("Could not compute a SHA-256 digest");
  return toHex(digest, length);
}

std::string hmacSha256Hex(std::string_view key, std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), digest, &length))
    throw std::runtime_error("Could not compute an HMAC-SHA-256");
  return toHex(digest, length);
}

bool constantTimeEquals(std::string_view left, std::string_view right) {
  // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must match first.
  // Two empty values compare as equal.
  if (left.size() != right.size()) return false;
  return CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

}  // namespace quorvel::server
