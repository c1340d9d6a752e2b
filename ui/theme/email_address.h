#pragma once
// Whether typed text looks like an e-mail address, as the sign-in, invitation, block
// and school-verification screens judge it.
//
//   bool ready = isValidEmail(typedAddress);

#include <string_view>

namespace quorvel {

// Spaces and tabs (not line breaks) around the text are ignored; the rest must match
// "^[^\s@]+@[^\s@]+\.[^\s@]+$".
bool isValidEmail(std::string_view text);

}  // namespace quorvel
