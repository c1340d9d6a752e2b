#pragma once
// Case mapping by Unicode's default (root locale) rules, whatever the device's locale:
// "ß" upper-cases to "SS" and "I" lower-cases to "i" even on a Turkish device.
//
//   text::uppercased("mon")                  // "MON"
//   text::uppercasingFirstCharacter("coral") // "Coral"
//   text::titlecased("MARIA DA SILVA")       // "Maria Da Silva"

#include <string>
#include <string_view>

namespace quorvel::text {

std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// The first character (grapheme) upper-cased, the rest as it is.
std::string uppercasingFirstCharacter(std::string_view text);
// The first letter of each word upper case (title case), the rest lower case; words as
// Unicode word boundaries find them, so "jean-luc" gives "Jean-Luc" and "o'neil" "O'neil".
std::string titlecased(std::string_view text);

}  // namespace quorvel::text
