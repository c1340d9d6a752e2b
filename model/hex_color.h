#pragma once
// Colours the user chose, stored as hexadecimal text ("#34C77B").

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/color.h"

namespace quorvel {

// Spaces and tabs around the text and one leading "#" are ignored; the rest must be six
// hexadecimal digits (a "+" and five digits also read, as the platform's unsigned
// reading accepts it). Anything else gives none, and callers use their palette colour.
std::optional<Color> colorFromHex(std::string_view text);

// "#RRGGBB" in upper-case digits; components outside 0 ... 1 are clamped, and one that
// is not a number counts as 0.
std::string hexString(const Color& color);

}  // namespace quorvel
