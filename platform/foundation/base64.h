#pragma once
// Base64 with the standard alphabet and padding, as stored values and request
// bodies carry binary data.

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::base64 {

std::string encode(std::string_view bytes);
// None when the text is not padded Base64 of the standard alphabet.
std::optional<std::string> decode(std::string_view text);

}  // namespace quorvel::base64
