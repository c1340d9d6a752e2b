#pragma once
// The spelling dictionaries of the schools' languages, to tell a word the engine read
// with an accent dropped ("Quimica") from the word as its language spells it. The
// engine's own word lists hold both forms of many words, gathered from text typed
// without accents.
//
//   spelledRight("Quimica", "por")   // false; "Química" true; in "eng", none

#include <optional>
#include <string_view>

namespace quorvel::server::reader {

// Whether `word` is spelt right in `language`, a Tesseract language code ("por",
// "spa"); none where no dictionary of the language is installed.
std::optional<bool> spelledRight(std::string_view word, std::string_view language);

}  // namespace quorvel::server::reader
