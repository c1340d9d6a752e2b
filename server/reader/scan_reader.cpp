#include "server/reader/scan_reader.h"

#include "server/reader/exam_layout.h"
#include "server/reader/page_language.h"
#include "server/reader/paper_sheet.h"
#include "server/reader/picture.h"
#include "server/reader/poster_layout.h"
#include "server/reader/reader_threads.h"
#include "server/reader/table_grid.h"
#include "server/reader/text_recognizer.h"
#include "server/reader/timetable_layout.h"
#include "server/reader/upright_shapes.h"

#include <opencv2/imgproc.hpp>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <limits>

namespace quorvel::server::reader {
namespace {

using Clock = std::chrono::steady_clock;

// The longest side a page is read at: large enough for its smallest print, small
// enough to read in seconds.
struct WorkingSide {
  int most;
  int least;
};
// Tables: the small print of a timetable photo.
constexpr WorkingSide tableSide{.most = 2200, .least = 2000};
// Posters: their smallest print, a paragraph's, is several times a table's. A page
// printed at 1400 px or more is read as it is: enlarged, it read no more and took a
// third longer.
constexpr WorkingSide posterSide{.most = 1800, .least = 1400};

enum class Ruling {
  Found,    // tables: their cells and the lines to wipe before reading
  Ignored,  // posters, whose large letters' strokes would pass for lines
};

// How a kind of page is prepared for reading.
struct PageKind {
  Ruling ruling;
  WorkingSide side;
  PaperBeside paperBeside;
  Grounds grounds = Grounds::Plain;
  CutMargin cutMargin = CutMargin::None;
};
// A timetable's cells are often filled, and a photo leaves fills no ruling levels.
constexpr PageKind timetablePage{
    .ruling = Ruling::Found, .side = tableSide, .paperBeside = PaperBeside::TurnedGrounds, .grounds = Grounds::Filled};
constexpr PageKind examPage{.ruling = Ruling::Found, .side = tableSide, .paperBeside = PaperBeside::AsPhotographed};
// Posters keep their lines: the strokes of large letters are long enough to pass for them.
constexpr PageKind posterPage{.ruling = Ruling::Ignored,
                              .side = posterSide,
                              .paperBeside = PaperBeside::TurnedGrounds,
                              .cutMargin = CutMargin::WhereThePictureCutIt};
// Photos are decoded larger, so that the sheet cut out of them keeps the detail the
// phone caught.
constexpr int decodingSide = 4400;
constexpr auto examPageBudget = std::chrono::seconds(60);
constexpr std::size_t maximumExamPages = 8;

struct Page {
  PaperBeside paperBeside;
  cv::Mat color;
  cv::Mat photographed;  // the gray page as photographed, upright and straight
  cv::Mat gray;          // its reading shades
  std::vector<TableCell> cells;
  cv::Mat lines;
};

// The band of rows, a quarter of the page high, that holds the most ink: enough text
// to tell which way up it reads, at a quarter of the cost of the page.
cv::Mat inkiestBand(const cv::Mat& shades) {
  cv::Mat rows;
  cv::reduce(inkOf(shades), rows, 1, cv::REDUCE_SUM, CV_64F);
  int height = std::max(1, shades.rows / 4);
  double best = -1, sum = 0;
  int top = 0;
  for (int y = 0; y < shades.rows; ++y) {
    sum += rows.at<double>(y);
    if (y >= height) sum -= rows.at<double>(y - height);
    if (y + 1 >= height && sum > best) best = sum, top = y + 1 - height;
  }
  return shades(cv::Rect(0, top, shades.cols, std::min(height, shades.rows - top))).clone();
}

// The table's ruled lines and cells on the page as it lies.
void findRulings(Page& page) {
  TableGrid grid = findTableGrid(page.color, inkOf(page.gray));
  page.cells = std::move(grid.cells);
  page.lines = std::move(grid.lines);
}

// Ruled lines wiped from shades of the page, with the soft edges they leave.
void wipeLines(cv::Mat& shades, const cv::Mat& lines) {
  if (lines.empty()) return;
  cv::Mat wide;
  cv::dilate(lines, wide, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
  shades.setTo(255, wide);
}

// A turned page's rulings are found again on it.
void turn(Page& page, cv::RotateFlags flags) {
  cv::rotate(page.color, page.color, flags);
  cv::cvtColor(page.color, page.photographed, cv::COLOR_BGR2GRAY);
  page.cells.clear();
  page.lines.release();
}

// Lays the rows of text of the page level.
void straighten(Page& page) {
  double angle = straighteningAngle(page.photographed);
  if (std::abs(angle) < 0.2) return;
  page.color = rotated(page.color, angle);
  cv::cvtColor(page.color, page.photographed, cv::COLOR_BGR2GRAY);
}

// A half turn keeps the page straight and its shades: they are turned with it.
void turnHalfRound(Page& page) {
  turn(page, cv::ROTATE_180);
  cv::rotate(page.gray, page.gray, cv::ROTATE_180);
}

// A quarter turn, after which the rows are levelled and the shades made again.
void turnQuarterRound(Page& page, cv::RotateFlags flags) {
  turn(page, flags);
  straighten(page);
  page.gray = readingShades(page.photographed, page.paperBeside);
}

// Turns the page upright and straight when it was photographed a quarter or half turn
// round, and makes its reading shades. The rows of text tell a quarter turn, the
// shapes of the lines which way up, in milliseconds. Lines without shape across the
// page run up it: the rows told the quarter turn wrong, as a few lines of large print
// on a square poster can, unless they told it surely. When the shapes tell nothing
// either (print of digits and capitals, or too small), the engine's orientation of
// the inkiest band tells, a quarter turn only against rows that were not sure; and
// when the print is too small for it too, the page reads better one way up than the
// other. A table that makes more phrases than print holds is noise: it is left as it
// lies, before the engine's seconds on it. A table's rulings are wiped first: faded on
// a photo, they break into dashes under each row that would pass for the tails of its
// letters.
void setUpright(Page& page, Clock::time_point deadline, Ruling ruling, Grounds grounds) {
  RowsOfText rows = rowsOfText(page.photographed);
  if (rows.sideways) turn(page, cv::ROTATE_90_CLOCKWISE);
  straighten(page);
  page.gray = readingShades(page.photographed, page.paperBeside);
  // The letters and the rulings, tens of milliseconds each on a photo, neither needing
  // the other, are found side by side.
  cv::Mat letters;
  onReaderThreads(2, [&](std::size_t index) {
    if (index == 0) letters = letterShapes(page.gray, grounds);
    else if (ruling == Ruling::Found) findRulings(page);
  });
  wipeLines(letters, page.lines);
  WayUp wayUp = wayUpOf(letters);
  if (wayUp == WayUp::Upright) return;
  if (wayUp == WayUp::UpsideDown) return turnHalfRound(page);
  if (!rows.sure) {
    cv::Mat turnedBack;
    cv::rotate(letters, turnedBack, cv::ROTATE_90_COUNTERCLOCKWISE);
    WayUp wayUpTurnedBack = wayUpOf(turnedBack);
    if (wayUpTurnedBack == WayUp::Upright) return turnQuarterRound(page, cv::ROTATE_90_COUNTERCLOCKWISE);
    if (wayUpTurnedBack == WayUp::UpsideDown) return turnQuarterRound(page, cv::ROTATE_90_CLOCKWISE);
  }
  // Noise is read as one block (`PhrasedPage`), whichever way up it lies.
  if (ruling == Ruling::Found && textPhrases(letters, PhraseMargin::ClearOfNeighbours).size() > mostPhrasesOfAPage)
    return;
  // The inkiest band holds enough text for the engine to tell, at a quarter of the
  // cost of the page.
  std::optional<int> degrees = uprightTurn(255 - inkOf(inkiestBand(page.gray)));
  // Rows surely across are read both ways instead.
  if (rows.sure && (degrees == 90 || degrees == 270)) degrees.reset();
  if (degrees == 90) return turnQuarterRound(page, cv::ROTATE_90_COUNTERCLOCKWISE);
  if (degrees == 270) return turnQuarterRound(page, cv::ROTATE_90_CLOCKWISE);
  if (degrees == 180) return turnHalfRound(page);
  if (degrees) return;
  cv::Mat band = inkiestBand(page.gray);
  cv::Mat halfTurned;
  cv::rotate(band, halfTurned, cv::ROTATE_180);
  if (sureLetters(halfTurned, deadline) > sureLetters(band, deadline)) turnHalfRound(page);
}

Page preparePage(std::string_view bytes, Clock::time_point deadline, PageKind kind) {
  Page page{.paperBeside = kind.paperBeside};
  page.color = decodePicture(bytes, decodingSide);
  if (std::optional<std::array<cv::Point2f, 4>> corners = sheetCorners(page.color)) {
    cv::Mat gray;
    cv::cvtColor(page.color, gray, cv::COLOR_BGR2GRAY);
    page.color = cutOutSheet(page.color, *corners, letterMarks(gray), kind.cutMargin);
  }
  int longest = std::max(page.color.cols, page.color.rows);
  if (longest > kind.side.most) {
    double scale = double(kind.side.most) / longest;
    cv::resize(page.color, page.color, cv::Size(), scale, scale, cv::INTER_AREA);
  } else if (longest < kind.side.least) {
    double scale = double(kind.side.least) / longest;
    cv::resize(page.color, page.color, cv::Size(), scale, scale, cv::INTER_CUBIC);
  }
  cv::cvtColor(page.color, page.photographed, cv::COLOR_BGR2GRAY);
  setUpright(page, deadline, kind.ruling, kind.grounds);
  if (kind.ruling == Ruling::Found && page.lines.empty()) findRulings(page);
  return page;
}

// Phrases from the top of a page, read a few at a time until they tell its language:
// the title, the weekday names over a grid or the first days of a list, the hours over
// a grid with the days down its side and the first of those days. A table of dates and
// codes may need a few times as many. They are read again when the page's language is
// not the one they were read in, so the fewer read before it is told, the better: where
// the first eight phrases told a language, the first sixteen told the same on each of
// 330 pages.
constexpr std::size_t languagePhrases = 8;
constexpr std::size_t mostLanguagePhrases = 48;

struct FirstPhrases {
  std::string readIn;  // the language list they were read in
  std::vector<Word> words;
  std::optional<std::string> languages;
  std::size_t count = 0;  // phrases read
};

// The page's language, told from its first phrases read in English. Never in the last
// page's: a reading pulls toward its language (accents and letters such as "ñ" appear
// only in it), so a page would read by what another student uploaded before it.
FirstPhrases tellLanguage(const PhrasedPage& page, Clock::time_point deadline) {
  FirstPhrases first{.readIn = "eng"};
  while (!first.languages && first.count < mostLanguagePhrases) {
    std::vector<Word> more =
        page.read(first.readIn, deadline, {.first = first.count, .end = first.count + languagePhrases});
    first.count += languagePhrases;
    if (more.empty()) break;
    first.words.insert(first.words.end(), more.begin(), more.end());
    first.languages = readingLanguages(first.words);
  }
  return first;
}

// A table read phrase by phrase, once in its language, English when it is not told.
// When the first phrases were read in it already, the page is read on from where they end.
std::vector<Word> readPhrases(const PhrasedPage& page, Clock::time_point deadline) {
  FirstPhrases first = tellLanguage(page, deadline);
  if (Clock::now() >= deadline) return first.words;
  std::string languages = first.languages.value_or("eng");
  try {
    if (languages == first.readIn) {
      std::vector<Word> rest = page.read(languages, deadline, {.first = first.count});
      first.words.insert(first.words.end(), rest.begin(), rest.end());
      return first.words;
    }
    return page.read(languages, deadline);
  } catch (const ReadingTimedOut&) {
    // The first reading stands when the page's own language takes too long.
    return first.words;
  }
}

std::size_t lettersOf(const std::vector<Word>& words) {
  std::size_t letters = 0;
  for (const Word& word : words) {
    for (unsigned char c : word.text) letters += std::isalnum(c) || c >= 0x80;
  }
  return letters;
}

// A page of columns and paragraphs read whole, once in its language. The engine's own
// layout drops a block of print it takes for a picture, as lines photographed at a
// slant can be: when the first phrases alone hold more than twice its letters, the
// page is read again as one block of lines.
std::vector<Word> readBlocks(const cv::Mat& ink, Clock::time_point deadline) {
  FirstPhrases first = tellLanguage(PhrasedPage(ink), deadline);
  if (Clock::now() >= deadline) return first.words;
  std::string languages = first.languages.value_or("eng");
  try {
    std::vector<Word> blocks = recognizeWords(ink, PageLayout::Blocks, languages, deadline);
    if (lettersOf(blocks) * 2 >= lettersOf(first.words)) return blocks;
    return recognizeWords(ink, PageLayout::OneBlock, languages, deadline);
  } catch (const ReadingTimedOut&) {
    return first.words;
  }
}

enum class Shades {
  Ink,   // timetables: cell colours and the soft edges of wiped lines would pass for text
  Gray,  // exam tables, black on white: the gray shades keep more of blurred letters
};

// The page ready for reading, its ruled lines wiped.
cv::Mat withoutLines(const Page& page, Shades shades) {
  cv::Mat clean;
  if (shades == Shades::Ink) clean = letterShapes(page.gray);
  else clean = page.gray.clone();
  wipeLines(clean, page.lines);
  return clean;
}

// The deadline of a reading asked for at `asked`; none is left to begin with once it has passed.
Clock::time_point deadlineOf(ReadingAsked asked, Clock::duration budget) {
  Clock::time_point deadline = asked + budget;
  if (Clock::now() >= deadline) throw ReadingTimedOut();
  return deadline;
}

std::chrono::year_month_day currentDay() {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
}

std::chrono::year_month_day parseDay(const std::string& text) {
  int year = 0;
  unsigned month = 0, day = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &extra) == 3) {
    std::chrono::year_month_day parsed{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (parsed.ok()) return parsed;
  }
  return currentDay();
}

}  // namespace

TimetableReading readTimetable(std::string_view imageBytes, ReadingAsked asked) {
  Clock::time_point deadline = deadlineOf(asked, singlePictureBudget);
  Page page = preparePage(imageBytes, deadline, timetablePage);
  cv::Mat readable = withoutLines(page, Shades::Gray);
  std::vector<cv::Rect> cellBoxes;
  for (const TableCell& cell : page.cells)
    cellBoxes.emplace_back(cell.box.x, cell.box.y, cell.box.width, cell.box.height);
  levelGrounds(readable, cellBoxes);
  return readTimetableLayout(readPhrases(PhrasedPage(readable, page.photographed, timetablePage.grounds), deadline),
                             page.cells);
}

std::vector<ReadEvent> readEventPoster(std::string_view imageBytes, const std::string& today, ReadingAsked asked) {
  Clock::time_point deadline = deadlineOf(asked, singlePictureBudget);
  Page page = preparePage(imageBytes, deadline, posterPage);
  std::optional<ReadEvent> event = readPosterLayout(readBlocks(page.gray, deadline), parseDay(today));
  if (!event) return {};
  return {*event};
}

ExamReading readExamPages(const std::vector<std::string>& pageImages, ReadingAsked asked) {
  Clock::time_point end = deadlineOf(asked, examPagesBudget);
  ExamReading reading;
  std::vector<std::vector<Word>> pages;
  std::optional<UnreadablePicture> refused;
  for (std::size_t index = 0; index < pageImages.size(); ++index) {
    if (index == maximumExamPages || Clock::now() >= end) {
      reading.truncated = true;
      break;
    }
    try {
      Clock::time_point deadline = std::min(end, Clock::now() + examPageBudget);
      Page page = preparePage(pageImages[index], deadline, examPage);
      // Read evenly lit: a shadow across an exam row's long phrase left part of its paper
      // darker than the engine's threshold. Timetable photos read no better so: as many
      // lost fields as gained them.
      pages.push_back(
          readPhrases(PhrasedPage(withoutLines(page, Shades::Gray), evenlyLit(page.photographed)), deadline));
      ++reading.pages;
    } catch (const UnreadablePicture& error) {
      refused = error;
    } catch (const ReadingTimedOut&) {
      if (reading.pages == 0) throw;
      reading.truncated = true;
      break;
    }
  }
  if (reading.pages == 0 && refused) throw *refused;
  reading.exams = readExamLayout(pages, int(currentDay().year()));
  return reading;
}

}  // namespace quorvel::server::reader
