#pragma once
// The spelling dictionaries of the schools' languages, to tell a word the engine read
// with an accent dropped ("Quimica") from the word as its language spells it, and a
// word a photo's blur misread by a letter ("Anatysis") from the word it is. The
// engine's own word lists hold both forms of many words, gathered from text typed
// without accents.
//
//   spelledRight("Quimica", "por")          // false; "Química" true; in "eng", none
//   isHeadword("Historia", "por")           // false: a form of "historiar"; "História" true
//   lookAlikeSpelling("Anatysis", "eng")    // "Analysis"

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::server::reader {

// Whether `word` is spelt right in `language`, a Tesseract language code ("por",
// "spa"); none where no dictionary of the language is installed, and in English, whose
// words lose no accent: the engine's own lists spell them.
std::optional<bool> spelledRight(std::string_view word, std::string_view language);

// Whether the dictionary of `language` lists `word` as a word of its own, not only as
// a form of another (a verb's, a plural): "Historia" in "por" is a form of the verb
// "historiar", "História" the noun; in "spa" "Historia" is both. False for a word not
// spelt right, none where no dictionary of the language is installed.
std::optional<bool> isHeadword(std::string_view word, std::string_view language);

// Whether one of `languages`, a Tesseract list ("spa+eng"), spells `word`; false where
// none of them has a dictionary installed.
bool spelledInOneOf(std::string_view word, std::string_view languages);

// Whether one of `languages`, a Tesseract list ("por+eng"), lists `word` as a word of
// its own: "Prática" in "por", where "Pratica" is only a form of a verb; false where
// none of them has a dictionary installed, and in English.
bool isHeadwordInOneOf(std::string_view word, std::string_view languages);

// The word spelt right in one of `languages`, a Tesseract list ("spa+eng"), that a
// photo misread as `word`: one letter read as another of its shape, "Anatysis" for
// "Analysis", "Estodística" for "Estadística", or the last letter lost, "Históri" for
// "História". None where `word` is spelt right in `languages`, or listed as a word of
// its own in another of the schools' languages, as "Biologia" is beside German words;
// where more than one word is that near, as "Data" and "Dote" are to "Dota"; and where
// no dictionary of the languages is installed.
std::optional<std::string> lookAlikeSpelling(std::string_view word, std::string_view languages);

}  // namespace quorvel::server::reader
