#pragma once
// Matching keys for words read from pictures: lower case, without diacritics, with
// every kind of dash as "-". Never shown to the user.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::server::reader {

// "Miércoles" gives "miercoles", "09.00–10.30" gives "09.00-10.30".
std::string foldForMatching(std::string_view text);

// The folded word without the punctuation around it: "(Mon.)," gives "mon".
std::string foldWord(std::string_view word);

// The letters to change, insert or remove to turn `a` into `b`.
std::size_t lettersApart(std::string_view a, std::string_view b);

}  // namespace quorvel::server::reader
