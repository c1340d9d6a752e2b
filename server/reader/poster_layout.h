#pragma once
// Turns the words of a poster into an event: the largest text is the title; the
// date, the times, the place and a printed link are found by their form; what is
// left is the description.

#include "server/reader/page_text.h"
#include "server/reader/scan_reader.h"

#include <chrono>
#include <optional>
#include <vector>

namespace quorvel::server::reader {

// `today` anchors "tomorrow", "next Friday" and dates printed without a year, which
// are taken as the next such day from today on. Nothing readable gives no event.
std::optional<ReadEvent> readPosterLayout(const std::vector<Word>& words, std::chrono::year_month_day today);

// The first link printed in `text`: "https://…", "www.…" or a bare "name.org/path".
std::optional<std::string> findLink(std::string_view text);

}  // namespace quorvel::server::reader
