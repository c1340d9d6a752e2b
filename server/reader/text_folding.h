#pragma once
// Matching keys for words read from pictures: lower case, without diacritics, with
// every kind of dash as "-". Never shown to the user.

#include <string>
#include <string_view>

namespace quorvel::server::reader {

// "Miércoles" gives "miercoles", "09.00–10.30" gives "09.00-10.30".
std::string foldForMatching(std::string_view text);

// The folded word without the punctuation around it: "(Mon.)," gives "mon".
std::string foldWord(std::string_view word);

}  // namespace quorvel::server::reader
