// Phrases read by the engine: short headings and blurred print, which its own finding of
// a line's letters dropped whole or ran together, come back read.
#include "server/reader/text_recognizer.h"

#include "server/reader/clock_times.h"
#include "server/reader/picture.h"
#include "server/reader/testing/fixture_pictures.h"
#include "server/reader/text_folding.h"
#include "server/reader/text_phrases.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>

namespace quorvel::server::reader {
namespace {

struct Heading {
  const char* text;
  double blur;  // the photo's, in pixels
  double size;  // the drawing font's scale
};

// One heading cut from the pale gray of a photographed page with a few pixels round it,
// as out of focus as `blur`.
cv::Mat photographedHeading(const Heading& heading) {
  int baseline = 0;
  cv::Size size = cv::getTextSize(heading.text, cv::FONT_HERSHEY_DUPLEX, heading.size, 2, &baseline);
  cv::Mat piece(size.height + baseline + 12, size.width + 12, CV_8U, cv::Scalar(235));
  cv::putText(piece, heading.text, {6, size.height + 6}, cv::FONT_HERSHEY_DUPLEX, heading.size, cv::Scalar(60), 2,
              cv::LINE_AA);
  cv::GaussianBlur(piece, piece, {0, 0}, heading.blur);
  return piece;
}

std::string readText(const std::vector<Word>& words) {
  std::string text;
  for (const Word& word : words) text += (text.empty() ? "" : " ") + word.text;
  return text;
}

TEST(TextRecognizer, ShortAndBlurredHeadingsAreRead) {
  // Each of these but the last comes back empty from the engine read as a line.
  const Heading headings[] = {
      {"Mo", 1.6, 0.7}, {"Mo", 2.2, 0.9}, {"Mi", 2.0, 1.2}, {"Aula 3", 2.2, 0.8}, {"Mardi", 1.2, 1.0},
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (const Heading& heading : headings) {
    std::string read = readText(readPhrase(photographedHeading(heading), PhraseLines::One, "eng", deadline));
    EXPECT_EQ(foldForMatching(read), foldForMatching(heading.text))
        << heading.text << " blurred by " << heading.blur << " at " << heading.size;
  }
}

// A strip of a photo's bare paper cut at the edge of a fill: the fill's seam a dark
// column down its left side, its grain drawn from `seed`.
cv::Mat bareStrip(cv::Size size, int seam, int seed) {
  cv::Mat strip(size, CV_8U, cv::Scalar(221));
  strip.colRange(0, 2).setTo(seam);
  cv::Mat grain(size, CV_16S), shades;
  cv::RNG(seed).fill(grain, cv::RNG::NORMAL, 0, 2);
  strip.convertTo(shades, CV_16S);
  cv::Mat(shades + grain).convertTo(strip, CV_8U);
  cv::GaussianBlur(strip, strip, {0, 0}, 0.8);
  return strip;
}

TEST(TextRecognizer, BarePaperReadInTwoLanguagesIsSurvived) {
  // Read as a raw line in a language and English together, each of these made the
  // engine fail its own check and end the process. The first was cut from the edge of
  // a fill on an Italian grid.
  struct Strip {
    cv::Mat piece;
    const char* languages;
  };
  cv::Mat cut = cv::imread(QUORVEL_READER_TEST_PICTURES "bare_paper_line.png", cv::IMREAD_GRAYSCALE);
  ASSERT_FALSE(cut.empty());
  const Strip strips[] = {
      {cut, "ita+eng"},
      {bareStrip({210, 32}, 150, 4), "ita+eng"},
      {bareStrip({210, 32}, 150, 4), "spa+eng"},
      {bareStrip({300, 40}, 150, 5), "deu+eng"},
      {bareStrip({210, 32}, 110, 4), "fra+eng"},
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (const Strip& strip : strips) {
    std::vector<Word> words = readPhrase(strip.piece, PhraseLines::One, strip.languages, deadline);
    EXPECT_LE(readText(words).size(), 1u) << "bare paper reads as no more than a speck, in " << strip.languages;
  }
  // The same strip with a room on it, dark or pale, is read; its seam may read as a bar.
  struct Room {
    int ink;
    const char* languages;
  };
  for (const Room& room : {Room{70, "ita+eng"}, Room{170, "fra+eng"}}) {
    cv::Mat piece = bareStrip({210, 32}, 150, 4);
    cv::putText(piece, "Aula 12", {40, 24}, cv::FONT_HERSHEY_DUPLEX, 0.7, cv::Scalar(room.ink), 1, cv::LINE_AA);
    std::string read = readText(readPhrase(piece, PhraseLines::One, room.languages, deadline));
    EXPECT_NE(read.find("Aula 12"), std::string::npos) << read << ", printed in " << room.ink;
  }
}

// Lines of small print on the pale gray of a photo, as out of focus as `blur`.
cv::Mat photographedLines(const std::vector<std::string>& lines, double blur) {
  cv::Mat page(60 + 40 * int(lines.size()), 520, CV_8U, cv::Scalar(225));
  for (std::size_t at = 0; at < lines.size(); ++at) {
    cv::putText(page, lines[at], {30, 60 + 40 * int(at)}, cv::FONT_HERSHEY_SIMPLEX, 0.8, cv::Scalar(70), 2,
                cv::LINE_AA);
  }
  cv::GaussianBlur(page, page, {0, 0}, blur);
  return page;
}

TEST(TextRecognizer, PrintOfABlurredPhotoIsRead) {
  // Read as photographed, the engine's threshold runs the soft strokes together: the
  // times came back "1100 Am" and "200 Pw", the room "Voriesung "5 12".
  const std::vector<std::string> lines = {"11:00 AM", "Vorlesung HS 12", "2:00 PM"};
  cv::Mat page = photographedLines(lines, 2.8);
  std::vector<Word> words =
      PhrasedPage(page, page).read("deu+eng", std::chrono::steady_clock::now() + std::chrono::seconds(60));
  std::vector<std::string> read;
  for (const TextLine& line : groupLines(words)) read.push_back(line.text());
  EXPECT_EQ(read, lines);
}

TEST(TextRecognizer, SmallPaleTimesOfACardAreReadAsRanges) {
  // A phone app's card prints its times small and pale in a rounded face; photographed,
  // the engine read them as "Bn00 - 9n00" and "16.30 - 16.00".
  struct Range {
    const char* printed;
    const char* start;
    const char* end;
  };
  const Range ranges[] = {
      {"14.00 \u2013 15.00", "14:00", "15:00"}, {"09.00 \u2013 12.00", "09:00", "12:00"},
      {"8h00 \u2013 9h00", "08:00", "09:00"},   {"13.00 \u2013 14.00", "13:00", "14:00"},
      {"16.30 \u2013 18.00", "16:30", "18:00"},
  };
  std::vector<std::string> lines;
  for (const Range& range : ranges) lines.push_back(range.printed);
  cv::Mat page = testing::printedLines(lines, "Comfortaa 11", "#303548", "#d0d0d0");
  cv::GaussianBlur(page, page, {0, 0}, 1.3);
  std::vector<Word> words =
      PhrasedPage(page, page).read("fra+eng", std::chrono::steady_clock::now() + std::chrono::seconds(60));
  std::vector<TextLine> read = groupLines(words);
  ASSERT_EQ(read.size(), std::size(ranges));
  for (std::size_t at = 0; at < read.size(); ++at) {
    std::vector<FoundTime> times = findTimes(read[at].text(), TimeText::TimesOnly);
    ASSERT_EQ(times.size(), 1u) << read[at].text();
    EXPECT_EQ(formatClockTime(times[0].start), ranges[at].start) << read[at].text();
    ASSERT_TRUE(times[0].end) << read[at].text();
    EXPECT_EQ(formatClockTime(*times[0].end), ranges[at].end) << read[at].text();
  }
}

// How a phone photographed a page of small print.
struct Photographing {
  const char* font;
  const char* ink;
  double light;  // the share of its shades the page keeps in the light it lay in
  double blur;
  double grain;  // the deviation of the sensor's grain, in shades
  int grainSeed;
  double enlargement;
};

// Lines printed in `photographing.font`, photographed: in a shade of the light, a little
// out of focus, grainy and saved as a JPEG, then enlarged as a phone's picture is before
// reading.
cv::Mat photographedPrint(const std::vector<std::string>& lines, const Photographing& photographing) {
  cv::Mat page = testing::printedLines(lines, photographing.font, photographing.ink, "#ffffff");
  page.convertTo(page, CV_8U, photographing.light);
  cv::GaussianBlur(page, page, {0, 0}, photographing.blur);
  cv::Mat grain(page.size(), CV_16S), shades;
  cv::RNG(photographing.grainSeed).fill(grain, cv::RNG::NORMAL, 0, photographing.grain);
  page.convertTo(shades, CV_16S);
  cv::Mat(shades + grain).convertTo(page, CV_8U);
  std::vector<uchar> jpeg;
  cv::imencode(".jpg", page, jpeg, {cv::IMWRITE_JPEG_QUALITY, 70});
  double enlargement = photographing.enlargement;
  cv::resize(cv::imdecode(jpeg, cv::IMREAD_GRAYSCALE), page, cv::Size(), enlargement, enlargement, cv::INTER_CUBIC);
  return page;
}

struct TimeLine {
  const char* printed;
  const char* start;
  const char* end;
};

// Each line of `lines`, photographed, read as holding its range.
void expectRangesRead(const std::vector<TimeLine>& lines, const Photographing& photographing,
                      const std::string& languages) {
  std::vector<std::string> printed;
  for (const TimeLine& line : lines) printed.push_back(line.printed);
  cv::Mat page = photographedPrint(printed, photographing);
  std::vector<Word> words =
      PhrasedPage(page, page).read(languages, std::chrono::steady_clock::now() + std::chrono::seconds(60));
  std::vector<TextLine> read = groupLines(words);
  ASSERT_EQ(read.size(), lines.size());
  for (std::size_t at = 0; at < read.size(); ++at) {
    std::vector<FoundTime> times = findTimes(read[at].text(), TimeText::TimesOnly);
    ASSERT_FALSE(times.empty()) << read[at].text();
    EXPECT_EQ(formatClockTime(times[0].start), lines[at].start) << read[at].text();
    ASSERT_TRUE(times[0].end) << read[at].text();
    EXPECT_EQ(formatClockTime(*times[0].end), lines[at].end) << read[at].text();
  }
}

TEST(TextRecognizer, TheTimesOfAListABlurredPhotoRanTogetherAreReadAgain) {
  // A day list a phone app prints in a rounded face. Read once, the digits of three of
  // these ran together: "TinOO - 12h00", "Wh00 - 12h00", "BN0O ~11h00". Read again
  // enlarged and levelled to their paper, each holds its range.
  expectRangesRead(
      {
          {"11h00 \u2013 12h00   Marketing, Sala B7", "11:00", "12:00"},
          {"10h00 \u2013 12h00   Estat\u00edstica, Sala 204", "10:00", "12:00"},
          {"15h00 \u2013 16h00   Direito", "15:00", "16:00"},
          {"8h00 \u2013 11h00   Gest\u00e3o, Sala B7", "08:00", "11:00"},
          {"12:00 PM \u2013 2:00 PM", "12:00", "14:00"},
      },
      {.font = "Comfortaa 12",
       .ink = "#505050",
       .light = 0.7,
       .blur = 1.3,
       .grain = 4,
       .grainSeed = 7,
       .enlargement = 1.7},
      "por+eng");
}

TEST(TextRecognizer, TheTimesOfAGrainyCardAreReadAgainSmoothed) {
  // Pale times on a grainy photo. Read again levelled, the first still came back as no
  // range, "11/00 AM - 12,00 PM": levelling takes off pale strokes with the grain.
  // Smoothed and sharpened, as the photo's print is, it holds its range.
  expectRangesRead(
      {
          {"11:00 AM \u2013 12:00 PM", "11:00", "12:00"},
          {"2:00 PM \u2013 5:00 PM", "14:00", "17:00"},
          {"10:00 AM \u2013 1:00 PM", "10:00", "13:00"},
          {"8:00 AM \u2013 9:00 AM", "08:00", "09:00"},
      },
      {.font = "Open Sans 11",
       .ink = "#707070",
       .light = 0.8,
       .blur = 1.1,
       .grain = 5,
       .grainSeed = 3,
       .enlargement = 1.6},
      "cat+eng");
}

TEST(TextRecognizer, TheRoomsOfAListAPhotoBlurredALittleKeepTheirDots) {
  // Print as large as a day list's, a little out of focus: read as photographed, the
  // blur ran a room's dot into the digits beside it ("Sala 31") and misread letters
  // ("Macroeconomics"). Steepened, as a blurred photo's print is, they read.
  const std::vector<std::string> lines = {"Microeconomics, Room 2.14, Lecture", "Statistics, Aula 1.5, Seminar",
                                          "Physics, Sala 3.1, Lab"};
  cv::Mat page = photographedPrint(lines, {.font = "Open Sans 11",
                                           .ink = "#404040",
                                           .light = 0.85,
                                           .blur = 1.5,
                                           .grain = 4,
                                           .grainSeed = 5,
                                           .enlargement = 1.3});
  std::vector<Word> words =
      PhrasedPage(page, page).read("eng", std::chrono::steady_clock::now() + std::chrono::seconds(60));
  std::vector<TextLine> read = groupLines(words);
  ASSERT_EQ(read.size(), lines.size());
  const std::regex dottedRoom(R"(\d\.\d)");
  for (std::size_t at = 0; at < read.size(); ++at) {
    std::string subject = lines[at].substr(0, lines[at].find(','));
    EXPECT_EQ(read[at].text().substr(0, subject.size()), subject) << read[at].text();
    EXPECT_TRUE(std::regex_search(read[at].text(), dottedRoom)) << read[at].text();
  }
}

TEST(TextRecognizer, TheHeadsOfAGridPhotographedAsLittleBlurredAsItsPrintIsEnlargedAreRead) {
  // The top of an English grid photographed with a phone, its print enlarged less than
  // half again for reading: its edges measured as a photo in focus would after that, but
  // two pixels wide in the page itself. Read as photographed, "Friday" came out as
  // "Priday", and the grid's Friday classes went with it.
  cv::Mat picture = cv::imread(QUORVEL_READER_TEST_PICTURES "photographed_grid_top.png", cv::IMREAD_GRAYSCALE);
  cv::Mat ink = cv::imread(QUORVEL_READER_TEST_PICTURES "photographed_grid_top_ink.png", cv::IMREAD_GRAYSCALE);
  ASSERT_FALSE(picture.empty());
  ASSERT_FALSE(ink.empty());
  std::vector<Word> words =
      PhrasedPage(ink, picture).read("eng", std::chrono::steady_clock::now() + std::chrono::seconds(60));
  std::vector<std::string> read;
  for (const Word& word : words) read.push_back(word.text);
  for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"})
    EXPECT_NE(std::find(read.begin(), read.end(), day), read.end()) << day << " in " << readText(words);
}

// The right end of the ink of `text` printed alone from the margin of `printedLines`.
int inkRight(const std::string& text, const char* font) {
  std::vector<cv::Point> inked;
  cv::findNonZero(testing::printedLines({text}, font, "#202020", "#ffffff") < 200, inked);
  return cv::boundingRect(inked).br().x;
}

TEST(TextRecognizer, ARangeWhoseFaintDashSplitItIsReadWhole) {
  // Its dash too faint to count among the letters, each range is found as two phrases,
  // and its times read apart, "14.00" and "15.00", were no range.
  const char* font = "Comfortaa 12";
  const std::vector<std::string> lines = {"14.00 \u2013 15.00", "09:00 \u2013 12:00", "16.30 \u2013 18.00"};
  cv::Mat page = testing::printedLines(lines, font, "#202020", "#ffffff");
  int lineHeight = (page.rows - 40) / int(lines.size());
  for (std::size_t at = 0; at < lines.size(); ++at) {
    std::size_t dash = lines[at].find("\u2013");
    int from = inkRight(lines[at].substr(0, dash - 1), font) + 2,
        to = inkRight(lines[at].substr(0, dash + 3), font) + 1;
    cv::Mat band = page(cv::Rect(from, 20 + int(at) * lineHeight, to - from, lineHeight - 10));
    band = 255 - (255 - band) * 0.18;
  }
  ASSERT_EQ(textPhrases(letterShapes(page), PhraseMargin::ClearOfNeighbours).size(), 2 * lines.size())
      << "the dashes are no longer too faint to split their ranges";
  std::vector<Word> words =
      PhrasedPage(page, page).read("deu+eng", std::chrono::steady_clock::now() + std::chrono::seconds(60));
  std::vector<TextLine> read = groupLines(words);
  ASSERT_EQ(read.size(), lines.size());
  const std::pair<const char*, const char*> ranges[] = {{"14:00", "15:00"}, {"09:00", "12:00"}, {"16:30", "18:00"}};
  for (std::size_t at = 0; at < read.size(); ++at) {
    std::vector<FoundTime> times = findTimes(read[at].text(), TimeText::TimesOnly);
    ASSERT_EQ(times.size(), 1u) << read[at].text();
    EXPECT_EQ(formatClockTime(times[0].start), ranges[at].first) << read[at].text();
    ASSERT_TRUE(times[0].end) << read[at].text();
    EXPECT_EQ(formatClockTime(*times[0].end), ranges[at].second) << read[at].text();
  }
}

TEST(TextRecognizer, AccentsAndBlurredLettersAreMendedFromTheDictionaries) {
  struct Case {
    const char* read;
    const char* languages;
    const char* mended;
  };
  const Case cases[] = {
      {"Ubung", "deu+eng", "\u00dcbung"},
      {"Prufung,", "deu+eng", "Pr\u00fcfung,"},
      {"Programacio", "cat+eng", "Programaci\u00f3"},
      {"Practiques", "cat+eng", "Pr\u00e0ctiques"},
      {"Mathematiques", "fra+eng", "Math\u00e9matiques"},
      {"Teorica", "por+eng", "Te\u00f3rica"},
      // Words the engine's own word lists hold without their accent too.
      {"Quimica", "por+eng", "Qu\u00edmica"},
      {"Fisica,", "por+eng", "F\u00edsica,"},
      {"Algebra", "spa+eng", "\u00c1lgebra"},
      {"Economia", "spa+eng", "Econom\u00eda"},
      {"Economie", "fra+eng", "\u00c9conomie"},
      // Letters a photo's blur ran into others: an "a" closed to an "o", "m" parted.
      {"Roorn", "eng", "Room"},
      {"Databoses", "eng", "Databases"},
      {"Comptobilitat", "cat+eng", "Comptabilitat"},
      // Words read as only a form of another, a verb's, where one accent makes a word
      // the dictionary lists as its own: what a page names things by.
      {"Historia", "por+eng", "Hist\u00f3ria"},
      {"Pratica", "por+eng", "Pr\u00e1tica"},
      {"Historia", "cat+eng", "Hist\u00f2ria"},
      {"Calculo", "spa+eng", "C\u00e1lculo"},
      // Words the dictionary holds as read, words of no language, codes and short
      // words stay as they are.
      {"Historia", "spa+eng", "Historia"},
      {"Economia", "por+eng", "Economia"},
      {"Zahlen", "deu+eng", "Zahlen"},
      {"Kurse", "deu+eng", "Kurse"},
      {"Matematica", "ita+eng", "Matematica"},
      {"Histoire", "fra+eng", "Histoire"},
      {"History", "eng", "History"},
      {"Room", "eng", "Room"},
      {"Xqzvut", "fra+eng", "Xqzvut"},
      {"MAT2001", "deu+eng", "MAT2001"},
      {"Aula", "cat+eng", "Aula"},
      {"Ubg", "deu+eng", "Ubg"},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(withDictionarySpelling(item.read, item.languages), item.mended) << item.read << " in " << item.languages;
  }
}

}  // namespace
}  // namespace quorvel::server::reader
