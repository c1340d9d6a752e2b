#pragma once
// The letters the engine gives for one word, as it read them, mended where it read one
// stroke twice.

#include "server/reader/page_text.h"

#include <vector>

namespace quorvel::server::reader {

// `letters` (one word's, left to right, in page pixels) without the letter the engine
// read beside a 1 from the same stroke: an "l" or "I" whose box overlaps the 1's across
// by a quarter of the narrower one, as a serif or a photo's blur makes it read "A12" as
// "Al12" or "A1l2". Two thin letters set side by side, "Salle", "A11", stay.
std::vector<Word> withoutStrokesReadTwice(std::vector<Word> letters);

}  // namespace quorvel::server::reader
