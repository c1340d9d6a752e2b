#pragma once
// Random values, digests and comparisons for codes, tokens and secrets.

#include <string>
#include <string_view>

namespace quorvel::server {

// Cryptographically random bytes, as lower-case hexadecimal.
std::string randomHex(size_t bytes);
// A code of `length` decimal digits, every digit uniformly random.
std::string randomDigits(size_t length);
std::string sha256Hex(std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);
// Compares in time that depends only on the lengths, never on the contents.
bool constantTimeEquals(std::string_view left, std::string_view right);

}  // namespace quorvel::server
