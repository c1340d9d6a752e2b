#pragma once
// Whether typed text looks like an e-mail address, as the sign-in, invitation, block
// and school-verification screens judge it, and the address they then send: the text
// as the check saw it, so a pasted no-break space never reaches the service.
//
//   bool ready = isValidEmail(typedAddress);
//   requestCode(text::lowercased(trimmedEmail(typedAddress)));

#include <string>
#include <string_view>

namespace quorvel {

// The typed text without the platform's whitespace at either end: spaces, tabs and
// no-break spaces, not line breaks.
std::string trimmedEmail(std::string_view text);

// Whether `trimmedEmail(text)` matches "^[^\s@]+@[^\s@]+\.[^\s@]+$".
bool isValidEmail(std::string_view text);

}  // namespace quorvel
