#pragma once
// Friend codes: ten characters of "23456789ABCDEFGHJKMNPQRSTUVWXYZ" (no 0, 1, I, L, O,
// no lower case), travelling as the link "quorvel://friend/<code>". One parser reads
// them from typed or pasted text, scanned QR payloads and opened links alike.
//
//   std::optional<std::string> code = parseFriendCode(" abcde-23456\n");   // "ABCDE23456"
//   ImageRef qr = friendCodeQRImage(myCode, 640);

#include <optional>
#include <string>
#include <string_view>

#include "platform/image/image.h"

namespace quorvel {

inline constexpr std::string_view friendCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// Exactly ten characters, each in the alphabet; stops at the first one outside it.
bool isValidFriendCode(std::string_view text);

// The code in canonical form, or none. Trimmed; a "quorvel" link (scheme and host in
// any case) must have the host "friend" and gives its last path component; any other
// text is taken whole. The candidate is upper-cased and loses every white-space
// character and hyphen before it is checked.
std::optional<std::string> parseFriendCode(std::string_view text);

// The QR code of "quorvel://friend/" followed by `code` as given, at most `side` pixels
// wide unless the code's modules alone are wider; null when it cannot be drawn.
ImageRef friendCodeQRImage(std::string_view code, double side);

}  // namespace quorvel
