// Where the phrases of a page lie, on pages drawn with known text.
#include "server/reader/text_phrases.h"

#include "server/reader/picture.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace quorvel::server::reader {
namespace {

cv::Mat whitePage() { return cv::Mat(600, 1000, CV_8U, cv::Scalar(255)); }

// The words from `at`, a space of a third of the letters' height between them as
// printed text sets them (the drawing font's own space is twice as wide).
void write(cv::Mat& page, const std::vector<std::string>& words, cv::Point at) {
  for (const std::string& word : words) {
    int baseline = 0;
    cv::Size size = cv::getTextSize(word, cv::FONT_HERSHEY_SIMPLEX, 0.9, 2, &baseline);
    cv::putText(page, word, at, cv::FONT_HERSHEY_SIMPLEX, 0.9, cv::Scalar(0), 2, cv::LINE_AA);
    at.x += size.width + size.height / 3;
  }
}

// The index of the phrase that holds the point, or -1.
int phraseAt(const std::vector<TextPhrase>& phrases, cv::Point at) {
  for (std::size_t index = 0; index < phrases.size(); ++index) {
    if (phrases[index].box.contains(at.x, at.y)) return int(index);
  }
  return -1;
}

TEST(TextPhrases, WordsSetCloseAreOnePhraseAndCellsApartAreTwo) {
  cv::Mat page = whitePage();
  write(page, {"Linear", "Algebra"}, {40, 100});
  write(page, {"Room", "101"}, {600, 100});
  write(page, {"10:00", "-", "12:00"}, {40, 160});
  // A table's ruling and specks of noise join nothing.
  cv::line(page, {20, 120}, {980, 120}, cv::Scalar(0), 2);
  cv::line(page, {500, 20}, {500, 580}, cv::Scalar(0), 2);
  for (int speck = 0; speck < 40; ++speck)
    cv::circle(page, {25 * speck + 7, 400 + speck % 7 * 20}, 0, cv::Scalar(0), -1);
  std::vector<TextPhrase> phrases = textPhrases(page);
  ASSERT_EQ(phrases.size(), 3u);
  int subject = phraseAt(phrases, {50, 92}), room = phraseAt(phrases, {610, 92}), range = phraseAt(phrases, {50, 152});
  ASSERT_GE(subject, 0);
  ASSERT_GE(room, 0);
  ASSERT_GE(range, 0);
  EXPECT_EQ(phraseAt(phrases, {205, 92}), subject) << "the two words of the subject apart";
  EXPECT_NE(room, subject) << "the cells across the ruling joined";
  EXPECT_EQ(phraseAt(phrases, {190, 152}), range) << "the range split at its dash";
  EXPECT_NE(range, subject) << "two lines joined";
  for (const TextPhrase& phrase : phrases) EXPECT_FALSE(phrase.severalLines);
  EXPECT_GT(letterHeight(page), 10);
  EXPECT_LT(letterHeight(page), 30);
}

TEST(TextPhrases, ForReadingAPhraseStopsShortOfTheLettersOfTheLineUnderIt) {
  cv::Mat page = whitePage();
  write(page, {"Linear", "Algebra"}, {40, 100});
  write(page, {"Weber"}, {40, 130});
  auto overlap = [](const Box& a, const Box& b) {
    return std::min(a.bottom(), b.bottom()) > std::max(a.y, b.y) && std::min(a.right(), b.right()) > std::max(a.x, b.x);
  };
  std::vector<TextPhrase> full = textPhrases(page), apart = textPhrases(page, PhraseMargin::ClearOfNeighbours);
  ASSERT_EQ(full.size(), 2u);
  ASSERT_EQ(apart.size(), 2u);
  // The first ink of the second line: past the blank rows under the first.
  auto inked = [&](int row) { return cv::countNonZero(page.row(row) < 128) > 0; };
  int row = 100;
  while (inked(row)) ++row;
  while (!inked(row)) ++row;
  EXPECT_GT(full[0].box.bottom(), row) << "the lines too far apart to show it";
  EXPECT_LE(apart[0].box.bottom(), row + 1) << "into the next line past its faintest row";
  EXPECT_TRUE(overlap(apart[0].box, full[0].box));
  for (std::size_t index = 0; index < 2; ++index) {
    EXPECT_LE(full[index].box.height - apart[index].box.height, full[index].box.height / 3) << "letters cut off";
  }
}

// A photographed cell's fill that no ruling levelled, its edge soft, with its words set
// close inside it: the band inside the edge, darker than the paper beside it, would pass
// for ink, and the words touching it for the strokes of one block too large for letters.
TEST(TextPhrases, TheWordsOfAFillNoRulingLevelledAreFoundInsideItsEdge) {
  cv::Mat shades = whitePage();
  cv::Rect fill(200, 150, 420, 200);
  shades(fill).setTo(185);
  write(shades, {"Informatik"}, {fill.x + 8, fill.y + 30});
  write(shades, {"Labor", "4"}, {fill.x + 8, fill.y + 64});
  cv::GaussianBlur(shades, shades, {0, 0}, 2.5);
  auto found = [](const std::vector<TextPhrase>& phrases, cv::Point at) {
    int index = phraseAt(phrases, at);
    return index >= 0 && phrases[index].box.height < 60;
  };
  cv::Point subject(fill.x + 30, fill.y + 22), room(fill.x + 30, fill.y + 56);
  std::vector<TextPhrase> plain = textPhrases(letterShapes(shades), PhraseMargin::ClearOfNeighbours);
  EXPECT_FALSE(found(plain, subject) && found(plain, room))
      << "the drawn fill shows nothing: its edge joined no word on plain grounds";
  std::vector<TextPhrase> filled = textPhrases(letterShapes(shades, Grounds::Filled), PhraseMargin::ClearOfNeighbours);
  EXPECT_TRUE(found(filled, subject));
  EXPECT_TRUE(found(filled, room));
  EXPECT_NE(phraseAt(filled, subject), phraseAt(filled, room));
}

TEST(TextPhrases, TheSheetsEdgeAPhotosCutLeftAtItsSideIsNoPhrase) {
  cv::Mat page = whitePage();
  // The desk beyond the sheet, a strip along the left side broken beside each line.
  for (int y = 60; y < 560; y += 40) page(cv::Rect(0, y, 9, 30)).setTo(60);
  write(page, {"Lunes"}, {60, 100});
  write(page, {"9:00", "-", "11:00"}, {60, 150});
  write(page, {"Calculo"}, {60, 200});
  // Print the picture's edge cut stays: a word, and a lone digit clear of the side.
  write(page, {"Aula", "12"}, {-8, 250});
  write(page, {"1"}, {40, 300});
  std::vector<TextPhrase> phrases = textPhrases(page, PhraseMargin::ClearOfNeighbours);
  for (const TextPhrase& phrase : phrases) {
    EXPECT_FALSE(phrase.box.x == 0 && phrase.box.width < 20) << "the edge at " << phrase.box.y << " is a phrase";
  }
  EXPECT_EQ(phrases.size(), 5u);
  EXPECT_GE(phraseAt(phrases, {10, 242}), 0) << "the word cut by the side lost";
  EXPECT_GE(phraseAt(phrases, {46, 292}), 0) << "the lone digit lost";
}

TEST(TextPhrases, ALineARulingWasWipedThroughIsOnePhrase) {
  cv::Mat page = whitePage();
  write(page, {"MICROECONOMICS", "HALL"}, {40, 100});
  write(page, {"LECTURE", "ROOM", "305"}, {40, 136});
  write(page, {"SEMINAR", "LAB", "4"}, {600, 100});
  for (int line = 0; line < 6; ++line) write(page, {"ORGANIC", "CHEMISTRY", "HALL", "B"}, {40, 240 + 50 * line});
  // The ruling under the cell's border, wiped from the first line's letters, left a
  // gap across them.
  page(cv::Rect(30, 88, 420, 4)).setTo(255);
  std::vector<TextPhrase> phrases = textPhrases(page, PhraseMargin::ClearOfNeighbours);
  int upper = phraseAt(phrases, {60, 84}), lower = phraseAt(phrases, {60, 96});
  ASSERT_GE(upper, 0);
  EXPECT_EQ(lower, upper) << "the line parted at the wiped ruling";
  EXPECT_NE(phraseAt(phrases, {60, 130}), upper) << "the line under it joined";
  EXPECT_NE(phraseAt(phrases, {620, 95}), upper) << "the cell beside it joined";
  EXPECT_EQ(phrases.size(), 9u);
}

// A small table of a photo, enlarged to the working side: its letters are large, and
// each blurred ruling left hairlines beside its wiped core, broken into more dashes
// than the table has letters. The letters still tell the height, and a title with
// them is still a phrase.
TEST(TextPhrases, TheHairlinesAWipedRulingLeftDoNotSetTheLettersHeight) {
  cv::Mat page(900, 1400, CV_8U, cv::Scalar(255));
  cv::putText(page, "Sessione di novembre", {60, 120}, cv::FONT_HERSHEY_SIMPLEX, 2.2, cv::Scalar(0), 6);
  cv::putText(page, "Diritto privato", {60, 400}, cv::FONT_HERSHEY_SIMPLEX, 1.6, cv::Scalar(0), 4);
  cv::putText(page, "Letteratura", {60, 600}, cv::FONT_HERSHEY_SIMPLEX, 1.6, cv::Scalar(0), 4);
  int letters = letterHeight(page);
  for (int x : {40, 700, 1300}) {
    for (int y = 180; y < 880; y += 14) page(cv::Rect(x + (y / 14) % 2, y, 1 + (y / 7) % 2, 6 + (y / 3) % 6)).setTo(0);
  }
  EXPECT_NEAR(letterHeight(page), letters, letters / 5);
  std::vector<TextPhrase> phrases = textPhrases(page);
  EXPECT_GE(phraseAt(phrases, {300, 100}), 0) << "the title taken for strokes";
  EXPECT_GE(phraseAt(phrases, {200, 385}), 0) << "a row's words lost";
}

// Runs of every length against lines of odd and even length (whose anchor leaves the
// run a pixel further on), at the edges of the page and in its middle, and marks as
// sparse as letters and as dense as a fill.
TEST(TextPhrases, StraightRunsAreWhatOpeningByALineKeeps) {
  cv::RNG random(20261);
  for (int trial = 0; trial < 400; ++trial) {
    cv::Mat marks(random.uniform(1, 48), random.uniform(1, 48), CV_8U);
    const double inked = random.uniform(0.0, 1.0);
    for (int y = 0; y < marks.rows; ++y) {
      for (int x = 0; x < marks.cols; ++x) marks.at<uchar>(y, x) = random.uniform(0.0, 1.0) < inked ? 255 : 0;
    }
    const int length = random.uniform(1, 56);
    cv::Mat across, down;
    cv::morphologyEx(marks, across, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {length, 1}));
    cv::morphologyEx(marks, down, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {1, length}));
    EXPECT_EQ(cv::countNonZero(runsAlongRows(marks, length) != across), 0)
        << marks.cols << "x" << marks.rows << ", a line of " << length;
    EXPECT_EQ(cv::countNonZero(runsDownColumns(marks, length) != down), 0)
        << marks.cols << "x" << marks.rows << ", a line of " << length;
  }
}

TEST(TextPhrases, ABlankPageHasNone) {
  EXPECT_TRUE(textPhrases(whitePage()).empty());
  EXPECT_EQ(letterHeight(whitePage()), 0);
}

}  // namespace
}  // namespace quorvel::server::reader
