#pragma once
// Which of the schools' languages a page is written in, told from the words a first
// English reading found: weekday and month names count most, a name a photo misread
// by a letter or two a little less, then words and letters that only one of the
// languages uses, the letters in words read sure. The page is then read again in its
// language, which keeps the accents ("Álgebra", "Übung") that an English reading drops.

#include "server/reader/page_text.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::server::reader {

// Tesseract's language list for the page: "eng", or the page's language before
// English ("spa+eng"); none when the words tell no language, as the first phrases of
// a table of dates, codes and rooms may not.
std::optional<std::string> readingLanguages(const std::vector<Word>& words);

}  // namespace quorvel::server::reader
