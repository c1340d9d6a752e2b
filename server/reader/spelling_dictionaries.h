#pragma once
// The spelling dictionaries of the schools' languages, to tell a word the engine read
// with an accent dropped ("Quimica") from the word as its language spells it. The
// engine's own word lists hold both forms of many words, gathered from text typed
// without accents.
//
//   spelledRight("Quimica", "por")   // false; "Química" true; in "eng", none
//   isHeadword("Historia", "por")     // false: a form of "historiar"; "História" true

#include <optional>
#include <string_view>

namespace quorvel::server::reader {

// Whether `word` is spelt right in `language`, a Tesseract language code ("por",
// "spa"); none where no dictionary of the language is installed.
std::optional<bool> spelledRight(std::string_view word, std::string_view language);

// Whether the dictionary of `language` lists `word` as a word of its own, not only as
// a form of another (a verb's, a plural): "Historia" in "por" is a form of the verb
// "historiar", "História" the noun; in "spa" "Historia" is both. False for a word not
// spelt right, none where no dictionary of the language is installed.
std::optional<bool> isHeadword(std::string_view word, std::string_view language);

}  // namespace quorvel::server::reader
