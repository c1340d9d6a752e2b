#pragma once
// Text recognition of a prepared page, with engines lent to the reading threads per
// language list (`EngineShelf`): an engine is costly to start and reads on one thread
// at a time.

#include "server/reader/page_text.h"
#include "server/reader/picture.h"
#include "server/reader/text_phrases.h"

#include <opencv2/core.hpp>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::server::reader {

enum class PageLayout {
  Blocks,    // columns and paragraphs: posters, lists
  Sparse,    // words scattered over a table
  OneBlock,  // lines the engine's own layout of the page dropped
};

// The words of `ink` (8-bit, ink dark on white), in page pixels, read in `languages`
// ("eng", "deu+eng", as `readingLanguages` gives). Throws ReadingTimedOut when the
// engine gives up at `deadline`, as it then keeps none of the words.
std::vector<Word> recognizeWords(const cv::Mat& ink, PageLayout layout, const std::string& languages,
                                 std::chrono::steady_clock::time_point deadline);

enum class PhraseLines {
  One,
  Several,  // the lines of one cell
};

// The words of one phrase cut from a page (8-bit, dark on light), in its pixels. Throws
// ReadingTimedOut as `recognizeWords` does.
std::vector<Word> readPhrase(const cv::Mat& piece, PhraseLines lines, const std::string& languages,
                             std::chrono::steady_clock::time_point deadline);

// Which of a page's phrases, counted from the top, to read.
struct PhraseRange {
  std::size_t first = 0;
  std::size_t end = std::numeric_limits<std::size_t>::max();
};

// More phrases than any page of print holds: the marks are noise or a picture, which
// the engine's own page layout passes over at a fraction of the cost of reading each.
constexpr std::size_t mostPhrasesOfAPage = 400;

// A page read phrase by phrase, each phrase as one line: the engine's own page layout
// drops whole lines of a table's small print. The phrases are found once, from the
// ink, and read in parts, on the reader threads: the first ones to tell the page's
// language, then the rest in it.
//
//   PhrasedPage page(ink, photographed);
//   std::vector<Word> first = page.read("eng", deadline, {.end = 16});
class PhrasedPage {
public:
  // Whether a piece is read as it is or with its edges steepened first.
  enum class Sharpening { None, Steepened };

  // `ink` (8-bit, ink dark on white), its phrases found on the letters of its
  // `grounds`; each phrase is read from `picture` (the gray page as photographed, of
  // the same size) when it is given, turned dark on light on its own, and sharpened
  // when the photo is blurred (smoothed first where its paper is grainy). A phrase
  // likely a time line misread (a dash but no range, beside a time's digits) is read
  // again, larger and levelled to its own paper, and two side by side on a line read as
  // lone times are read as one; each second reading is kept when it holds a range.
  explicit PhrasedPage(const cv::Mat& ink, const cv::Mat& picture = {}, Grounds grounds = Grounds::Plain);

  // The words of the phrases of `range`, in page pixels, read in `languages`. A page
  // of more phrases than any page of print holds is noise or a picture: it is read
  // whole with its first range, at a fraction of the cost of reading each. Throws
  // ReadingTimedOut as `recognizeWords` does.
  std::vector<Word> read(const std::string& languages, std::chrono::steady_clock::time_point deadline,
                         PhraseRange range = {}) const;

private:
  // The words of the page's `box`, read enlarged by `pieceScale`, in page pixels.
  std::vector<Word> readPlace(const Box& box, PhraseLines lines, const std::string& languages,
                              std::chrono::steady_clock::time_point deadline, double pieceScale,
                              Sharpening sharpening) const;
  // The words of the page's `box`, a likely time line misread, read again enlarged more:
  // levelled to its own paper and split into ink and paper, then in its shades, then
  // sharpened as a blurred photo's print is. The first that holds a range; none when
  // none does.
  std::optional<std::vector<Word>> readTimesAgain(const Box& box, const std::string& languages,
                                                  std::chrono::steady_clock::time_point deadline) const;

  cv::Mat ink;
  cv::Mat picture;
  std::vector<TextPhrase> phrases;
  double scale = 1.0;
  Sharpening sharpening = Sharpening::None;  // Steepened for a blurred photo's print
  double grain = 0;                          // the median grain of the photo's paper about its phrases, in shades
};

// The letters of one word read by the engine joined again, with a space where it ran
// two words into one: a gap between a letter and a digit wider than a third of the
// letters' height, as "HS 12" read as "HS12". Course codes set close ("MAT2001") stay
// whole.
std::string spacedText(const std::vector<Word>& letters);

// `word` with the accent the engine dropped from one of its letters put back, or one
// letter the blur ran into another mended, when the dictionaries of `languages` (the
// first of them) hold no word as read but one word so changed: "Programacio" in
// "cat+eng" is "Programació", "Roorn" in "eng" "Room". Any other word stays as it is.
std::string withDictionarySpelling(const std::string& word, const std::string& languages);

// The quarter turn (0, 90, 180 or 270 degrees clockwise) the text of `ink` (8-bit,
// ink dark on white) lies turned by, so that turning it back as far sets it upright,
// from the engine's orientation detection; none when it finds too little text to tell,
// as with the small print of a photographed table.
std::optional<int> uprightTurn(const cv::Mat& ink);

// How much of `ink` (8-bit, ink dark on white) reads as sure English-like words: the
// letters of the words read with confidence, weighted by it. Text upside down reads
// as a few unsure scraps. Throws ReadingTimedOut at `deadline`.
double sureLetters(const cv::Mat& ink, std::chrono::steady_clock::time_point deadline);

}  // namespace quorvel::server::reader
