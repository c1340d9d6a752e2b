// The readers on drawn pictures with known truth, and on bad input.
#include "server/reader/scan_reader.h"
#include "server/reader/picture.h"
#include "server/reader/testing/fixture_pictures.h"
#include "server/reader/text_recognizer.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <random>

namespace quorvel::server::reader {
namespace {

using testing::jpegClaiming;
using testing::JpegEncoding;
using testing::Wear;

const std::vector<testing::TimetableFixture>& timetables(Wear wear) {
  static const std::vector<testing::TimetableFixture> clean = testing::timetableFixtures(Wear::Clean);
  static const std::vector<testing::TimetableFixture> photo = testing::timetableFixtures(Wear::Photo);
  return wear == Wear::Clean ? clean : photo;
}

// Each fixture is read once for all the tests that look at its reading.
const std::vector<TimetableReading>& readings(Wear wear) {
  static std::map<Wear, std::vector<TimetableReading>> read;
  std::vector<TimetableReading>& readings = read[wear];
  if (readings.empty()) {
    for (const testing::TimetableFixture& fixture : timetables(wear)) readings.push_back(readTimetable(fixture.image));
  }
  return readings;
}

double timetableShare(Wear wear) {
  testing::FieldScore total;
  for (std::size_t index = 0; index < timetables(wear).size(); ++index) {
    const testing::TimetableFixture& fixture = timetables(wear)[index];
    testing::FieldScore score = testing::scoreTimetable(readings(wear)[index].classes, fixture.truth);
    EXPECT_GE(score.share(), 0.8) << fixture.name;
    total += score;
  }
  return total.share();
}

TEST(ReadTimetable, CleanFixturesAreReadAlmostWhole) { EXPECT_GE(timetableShare(Wear::Clean), 0.95); }

TEST(ReadTimetable, PhotographedFixturesStayReadable) { EXPECT_GE(timetableShare(Wear::Photo), 0.85); }

int colourDistance(const std::string& a, const std::string& b) {
  int distance = 0;
  for (int at = 1; at < 7; at += 2)
    distance += std::abs(std::stoi(a.substr(at, 2), nullptr, 16) - std::stoi(b.substr(at, 2), nullptr, 16));
  return distance;
}

TEST(ReadTimetable, CellColoursAreReportedOnlyWhereCellsAreColoured) {
  for (Wear wear : {Wear::Clean, Wear::Photo}) {
    for (std::size_t index = 0; index < timetables(wear).size(); ++index) {
      const testing::TimetableFixture& fixture = timetables(wear)[index];
      const TimetableReading& reading = readings(wear)[index];
      bool coloured = fixture.truth.front().colorHex.has_value();
      EXPECT_EQ(reading.hasColors, coloured) << fixture.name;
      for (const ReadClass& item : reading.classes) {
        auto truth = std::find_if(fixture.truth.begin(), fixture.truth.end(), [&](const ReadClass& expected) {
          return expected.day == item.day && expected.start == item.start;
        });
        if (truth == fixture.truth.end()) continue;
        ASSERT_EQ(item.colorHex.has_value(), coloured) << fixture.name << " " << item.subject;
        if (coloured) {
          EXPECT_LE(colourDistance(*item.colorHex, *truth->colorHex), 45) << fixture.name << " " << item.subject;
        }
      }
    }
  }
}

// Ink of any shade is text, never a cell colour, and a tint under it is no cell.
TEST(ReadTimetable, TextThatIsNotBlackOnWhite) {
  for (const testing::TimetableFixture& fixture : testing::shadedTimetableFixtures()) {
    TimetableReading reading = readTimetable(fixture.image);
    EXPECT_GE(testing::scoreTimetable(reading.classes, fixture.truth).share(), 0.9) << fixture.name;
    EXPECT_FALSE(reading.hasColors) << fixture.name;
  }
}

// A dark header row that meets a dark first column is one ground: its light labels
// come out dark on white, and the dark text on the paper stays as it was.
TEST(ReadingShades, LightLabelsOnAnLShapedDarkGround) {
  cv::Mat page(1400, 2000, CV_8U, cv::Scalar(255));
  page(cv::Rect(100, 100, 1800, 60)).setTo(40);
  page(cv::Rect(100, 100, 220, 1200)).setTo(40);
  cv::putText(page, "Montag", {130, 300}, cv::FONT_HERSHEY_SIMPLEX, 1.2, cv::Scalar(250), 3);
  cv::putText(page, "09:00", {600, 145}, cv::FONT_HERSHEY_SIMPLEX, 1.2, cv::Scalar(250), 3);
  cv::putText(page, "Chemie", {600, 300}, cv::FONT_HERSHEY_SIMPLEX, 1.2, cv::Scalar(20), 3);
  cv::Mat shades = readingShades(page, PaperBeside::TurnedGrounds);
  auto darkShare = [&](cv::Rect box) { return double(cv::countNonZero(shades(box) < 128)) / box.area(); };
  for (cv::Rect ground : {cv::Rect(1200, 110, 600, 40), cv::Rect(110, 700, 200, 500)}) {
    EXPECT_LT(darkShare(ground), 0.02) << ground;
  }
  for (cv::Rect text : {cv::Rect(130, 270, 150, 35), cv::Rect(600, 115, 110, 35), cv::Rect(600, 270, 150, 35)}) {
    EXPECT_GT(darkShare(text), 0.15) << text;
  }
}

// A cell's fill, lit unevenly as a photo shows it, is lifted to white up to the wiped
// ruling round it, so that its edge leaves no line of ink over its first line; its
// letters keep their contrast.
TEST(LevelGrounds, ACellsFillFadesAndItsLettersStay) {
  cv::Mat shades(600, 900, CV_8U, cv::Scalar(255));
  cv::Rect cell(200, 150, 400, 250);
  for (int x = cell.x; x < cell.br().x; ++x) shades(cv::Rect(x, cell.y, 1, cell.height)).setTo(150 + (x - cell.x) / 8);
  cv::putText(shades, "Geschichte", {220, 200}, cv::FONT_HERSHEY_SIMPLEX, 1.0, cv::Scalar(40), 2);
  cv::Mat before = letterShapes(shades);
  levelGrounds(shades, {cell});
  cv::Mat after = letterShapes(shades);
  cv::Rect edge(cell.x + 120, cell.y, 200, 6), letters(220, 175, 180, 30);
  auto inked = [](const cv::Mat& shapes, cv::Rect box) {
    return double(cv::countNonZero(shapes(box) == 0)) / box.area();
  };
  EXPECT_GT(inked(before, edge), 0.5);
  EXPECT_LT(inked(after, edge), 0.02);
  EXPECT_GT(inked(after, letters), 0.15);
  EXPECT_GT(cv::mean(shades(cv::Rect(cell.x + 10, cell.br().y - 60, 380, 50)))[0], 245);
}

// A photo blurs a fill's edge into the paper, and the cell found round the fill holds
// a margin of that paper: the fill is lifted to white up to its edge, leaving no
// outline of ink round it, and its letters stay.
TEST(LevelGrounds, ABlurredFillInACellWiderThanItLeavesNoOutline) {
  cv::Mat shades(600, 900, CV_8U, cv::Scalar(255));
  cv::Rect fill(200, 150, 400, 250);
  shades(fill).setTo(175);
  cv::putText(shades, "Geschichte", {230, 230}, cv::FONT_HERSHEY_SIMPLEX, 1.0, cv::Scalar(40), 2);
  cv::GaussianBlur(shades, shades, {0, 0}, 2.0);
  constexpr int margin = 5;
  cv::Rect cell(fill.x - margin, fill.y - margin, fill.width + 2 * margin, fill.height + 2 * margin);
  levelGrounds(shades, {cell});
  cv::Mat shapes = letterShapes(shades);
  auto inked = [&](cv::Rect box) { return double(cv::countNonZero(shapes(box) == 0)) / box.area(); };
  for (cv::Rect edge :
       {cv::Rect(fill.x + 150, fill.y - 4, 200, 10), cv::Rect(fill.x + 150, fill.br().y - 6, 200, 10),
        cv::Rect(fill.x - 4, fill.y + 120, 10, 100), cv::Rect(fill.br().x - 6, fill.y + 120, 10, 100)}) {
    EXPECT_LT(inked(edge), 0.02) << edge;
  }
  EXPECT_GT(inked(cv::Rect(230, 205, 180, 30)), 0.15);
}

std::string turnedPicture(const std::string& image, cv::RotateFlags turn) {
  cv::Mat page = cv::imdecode(cv::Mat(1, int(image.size()), CV_8U, const_cast<char*>(image.data())), cv::IMREAD_COLOR);
  cv::rotate(page, page, turn);
  std::vector<unsigned char> bytes;
  cv::imencode(".png", page, bytes);
  return {bytes.begin(), bytes.end()};
}

// A quarter turn is told from the letters, whose nearest neighbours stand beside them:
// a ruled grid's lines run both ways and tell nothing, printed in gray or photographed.
TEST(RowsOfText, TheLettersOfEveryTimetableTellAQuarterTurn) {
  for (Wear wear : {Wear::Clean, Wear::Photo}) {
    for (const testing::TimetableFixture& fixture : timetables(wear)) {
      cv::Mat page = cv::imdecode(cv::Mat(1, int(fixture.image.size()), CV_8U, const_cast<char*>(fixture.image.data())),
                                  cv::IMREAD_GRAYSCALE);
      RowsOfText rows = rowsOfText(page);
      EXPECT_FALSE(rows.sideways) << fixture.name;
      // Clean print tells its rows surely: no quarter turn is looked for.
      if (wear == Wear::Clean) {
        EXPECT_TRUE(rows.sure) << fixture.name;
      }
      for (cv::RotateFlags turn : {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_90_COUNTERCLOCKWISE}) {
        cv::Mat turned;
        cv::rotate(page, turned, turn);
        EXPECT_TRUE(rowsOfText(turned).sideways) << fixture.name << " turned " << turn;
      }
    }
  }
}

TEST(ReadTimetable, PhotosTakenWithThePhoneTurned) {
  const testing::TimetableFixture& fixture = timetables(Wear::Clean).front();
  for (cv::RotateFlags turn : {cv::ROTATE_90_CLOCKWISE, cv::ROTATE_90_COUNTERCLOCKWISE, cv::ROTATE_180}) {
    TimetableReading reading = readTimetable(turnedPicture(fixture.image, turn));
    EXPECT_GE(testing::scoreTimetable(reading.classes, fixture.truth).share(), 0.9)
        << fixture.name << " turned " << turn;
  }
}

TEST(ReadExamPages, PagesOfTablesInTwoLanguages) {
  for (Wear wear : {Wear::Clean, Wear::Photo}) {
    std::vector<testing::ExamFixture> fixtures = testing::examFixtures(wear);
    std::vector<std::string> pages;
    std::vector<ReadExam> truth;
    for (const testing::ExamFixture& fixture : fixtures) {
      pages.push_back(fixture.image);
      truth.insert(truth.end(), fixture.truth.begin(), fixture.truth.end());
    }
    ExamReading reading = readExamPages(pages);
    EXPECT_EQ(reading.pages, 2);
    EXPECT_FALSE(reading.truncated);
    EXPECT_GE(testing::scoreExams(reading.exams, truth).share(), wear == Wear::Clean ? 0.9 : 0.85);
  }
}

TEST(ReadEventPoster, TitleDateTimesPlaceAndLink) {
  for (Wear wear : {Wear::Clean, Wear::Photo}) {
    for (const testing::PosterFixture& fixture : testing::posterFixtures(wear)) {
      std::vector<ReadEvent> events = readEventPoster(fixture.image, fixture.today);
      ASSERT_EQ(events.size(), 1u) << fixture.name;
      const ReadEvent& event = events.front();
      EXPECT_EQ(event.title, fixture.truth.title) << fixture.name;
      EXPECT_EQ(event.date, fixture.truth.date) << fixture.name;
      EXPECT_EQ(event.start, fixture.truth.start) << fixture.name;
      EXPECT_EQ(event.end, fixture.truth.end) << fixture.name;
      if (wear == Wear::Clean) {
        EXPECT_EQ(event.location, fixture.truth.location) << fixture.name;
        EXPECT_EQ(event.url, fixture.truth.url) << fixture.name;
        EXPECT_FALSE(event.description.empty()) << fixture.name;
      }
    }
  }
}

std::string encoded(const cv::Mat& picture, const char* extension) {
  std::vector<unsigned char> bytes;
  cv::imencode(extension, picture, bytes);
  return {bytes.begin(), bytes.end()};
}

std::string encodedProgressive(const cv::Mat& picture) {
  std::vector<unsigned char> bytes;
  cv::imencode(".jpg", picture, bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
  return {bytes.begin(), bytes.end()};
}

std::string noisePage(unsigned seed) {
  cv::Mat noise(1600, 1200, CV_8UC3);
  cv::RNG random(seed);
  random.fill(noise, cv::RNG::UNIFORM, 0, 255);
  return encoded(noise, ".jpg");
}

enum class Outcome { Refused, Empty, Read };

Outcome outcomeOf(const std::function<bool()>& read) {
  try {
    return read() ? Outcome::Empty : Outcome::Read;
  } catch (const UnreadablePicture&) {
    return Outcome::Refused;
  }
}

TEST(BadInput, IsRefusedOrReadAsEmptyNeverACrash) {
  const std::string photo = timetables(Wear::Photo).front().image;
  const std::string png = timetables(Wear::Clean).front().image;
  const cv::Mat white(1000, 800, CV_8UC3, cv::Scalar::all(255));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Outcome> allowed;
  };
  const std::vector<Case> cases = {
      {"zero bytes", "", {Outcome::Refused}},
      {"text", "this is not a picture at all", {Outcome::Refused}},
      {"GIF", "GIF89a\x10\x00\x10\x00\x80\x00\x00", {Outcome::Refused}},
      {"JPEG markers only", "\xFF\xD8\xFF\xE0\x00\x10JFIF", {Outcome::Refused}},
      {"truncated JPEG", photo.substr(0, photo.size() / 3), {Outcome::Refused, Outcome::Empty, Outcome::Read}},
      {"truncated PNG", png.substr(0, png.size() / 2), {Outcome::Refused, Outcome::Empty, Outcome::Read}},
      {"tiny picture", encoded(cv::Mat(20, 20, CV_8UC3, cv::Scalar::all(0)), ".png"), {Outcome::Refused}},
      {"dimensions beyond any photo", jpegClaiming(65000, 65000), {Outcome::Refused}},
      {"header larger than its data", jpegClaiming(8000, 6000), {Outcome::Refused, Outcome::Empty}},
      // Its decoder would take 5.4 GB of coefficients at its start, whatever the scale.
      {"progressive header of 30000 x 30000",
       jpegClaiming(30000, 30000, JpegEncoding::Progressive),
       {Outcome::Refused}},
      {"progressive header beyond its memory", jpegClaiming(7000, 7000, JpegEncoding::Progressive), {Outcome::Refused}},
      {"progressive page", encodedProgressive(white), {Outcome::Empty}},
      {"blank page", encoded(white, ".png"), {Outcome::Empty}},
      {"noise", noisePage(1), {Outcome::Empty, Outcome::Read}},
  };
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const Case& item = cases[index];
    auto allowed = [&](Outcome outcome) {
      return std::find(item.allowed.begin(), item.allowed.end(), outcome) != item.allowed.end();
    };
    // The three readers share their way into a picture; the slow cases, which get
    // past it, take one reader each.
    bool refusedOnly = item.allowed == std::vector{Outcome::Refused};
    if (refusedOnly || index % 3 == 0) {
      EXPECT_TRUE(allowed(outcomeOf([&] { return readTimetable(item.bytes).classes.empty(); }))) << item.name;
    }
    if (refusedOnly || index % 3 == 1) {
      EXPECT_TRUE(allowed(outcomeOf([&] { return readEventPoster(item.bytes, "2027-01-01").empty(); }))) << item.name;
    }
    if (refusedOnly || index % 3 == 2) {
      EXPECT_TRUE(allowed(outcomeOf([&] { return readExamPages({item.bytes}).exams.empty(); }))) << item.name;
    }
  }
}

TEST(BadInput, HugePicturesAreScaledDownBeforeReading) {
  cv::Mat large(6000, 8000, CV_8UC3, cv::Scalar::all(255));
  cv::putText(large, "Mon 09:00-10:30 Mathematics, Room 101", {400, 1000}, cv::FONT_HERSHEY_SIMPLEX, 6,
              cv::Scalar::all(0), 14);
  TimetableReading reading = readTimetable(encoded(large, ".jpg"));
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0].subject, "Mathematics");
  EXPECT_EQ(reading.classes[0].start, "09:00");
}

TEST(BadInput, EightPagesOfNoiseAndPagesBeyondTheLimit) {
  std::vector<std::string> pages;
  for (unsigned seed = 0; seed < 9; ++seed) pages.push_back(noisePage(seed));
  ExamReading reading = readExamPages(pages);
  EXPECT_EQ(reading.pages, 8);
  EXPECT_TRUE(reading.truncated);
  EXPECT_TRUE(reading.exams.empty());

  std::vector<std::string> broken = {"", "not a picture"};
  EXPECT_THROW(readExamPages(broken), UnreadablePicture);
  broken.push_back(testing::examFixtures(Wear::Clean).front().image);
  ExamReading partly = readExamPages(broken);
  EXPECT_EQ(partly.pages, 1) << "the unreadable pages are skipped when one can be read";
  EXPECT_FALSE(partly.exams.empty());
}

// A reading that runs out of time reads nothing at all: it is a failure of its own,
// never an empty page.
TEST(BadInput, AReadingPastItsDeadlineFailsAsTimedOut) {
  const std::vector<testing::TimetableFixture> fixtures = testing::timetableFixtures(Wear::Clean);
  const std::string& png = fixtures.front().image;
  cv::Mat page = cv::imdecode(std::vector<uchar>(png.begin(), png.end()), cv::IMREAD_GRAYSCALE);
  ASSERT_FALSE(page.empty());
  const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  EXPECT_THROW(recognizeWords(page, PageLayout::Sparse, "eng", past), ReadingTimedOut);
  const auto ahead = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  EXPECT_FALSE(recognizeWords(page, PageLayout::Sparse, "eng", ahead).empty())
      << "the engine reads on after a timed-out reading";
}

// The budget of a reading runs from when it was asked for: one that waited behind
// others for a reader thread until its budget was spent times out before it begins,
// and never comes back as a picture without text.
TEST(BadInput, AReadingAskedForLongerAgoThanItsBudgetTimesOut) {
  const std::string timetable = timetables(Wear::Clean).front().image;
  const std::string examPage = testing::examFixtures(Wear::Clean).front().image;
  const auto longAgo = std::chrono::steady_clock::now() - std::chrono::minutes(3);
  const struct {
    const char* what;
    std::function<void(ReadingAsked)> read;
  } readings[] = {
      {"timetable", [&](ReadingAsked asked) { readTimetable(timetable, asked); }},
      {"event poster", [&](ReadingAsked asked) { readEventPoster(timetable, "2025-03-10", asked); }},
      {"exam pages", [&](ReadingAsked asked) { readExamPages({examPage, examPage}, asked); }},
  };
  for (const auto& reading : readings) EXPECT_THROW(reading.read(longAgo), ReadingTimedOut) << reading.what;
  EXPECT_FALSE(readTimetable(timetable, std::chrono::steady_clock::now() - std::chrono::seconds(5)).classes.empty())
      << "a short wait leaves the rest of the budget";
}

// The field score pairs the most alike rows first: a row the reader missed must not take
// another row's reading for the fields they share by chance, an empty code and a type.
TEST(FieldScore, ARowNotReadTakesNoOtherRowsReading) {
  const ReadExam algebra{
      .subject = "Álgebra", .type = "Examen", .date = "2027-06-03", .start = "09:30", .room = "Aula B2"};
  const ReadExam history{
      .subject = "Historia", .type = "Examen", .date = "2027-06-04", .start = "13:00", .room = "Aula 3"};
  ReadExam historyRead = history;
  historyRead.subject = "Hestona";
  const testing::FieldScore score = testing::scoreExams({historyRead}, {algebra, history});
  EXPECT_EQ(score.right, 6);
  EXPECT_EQ(score.total, 14);
}

std::string printedPage(const std::vector<std::string>& lines) {
  std::vector<unsigned char> bytes;
  cv::imencode(".png", testing::printedLines(lines, "DejaVu Sans 16", "#202020", "#ffffff"), bytes);
  return {bytes.begin(), bytes.end()};
}

// A student's page must not read by what others uploaded before it. This poster tells
// its language only by letters of its own ("ñ"), which a reading in English drops.
TEST(ReadingOrder, APageReadsTheSameWhateverWasReadBeforeIt) {
  const std::string page = printedPage({"Taller de Diseño", "Biología y Montaña", "12/03/2027 18:00", "Aula 1.5"});
  const std::string english = printedPage({"Open Day", "Monday 9 March 2027 10:00", "Room 12"});
  const std::string spanish = printedPage({"Jornada de puertas abiertas", "Lunes 9 de marzo de 2027 10:00", "Aula 12"});
  readEventPoster(english, "2027-01-01");
  const std::vector<ReadEvent> afterEnglish = readEventPoster(page, "2027-01-01");
  readEventPoster(spanish, "2027-01-01");
  const std::vector<ReadEvent> afterSpanish = readEventPoster(page, "2027-01-01");
  ASSERT_EQ(afterEnglish.size(), 1u);
  EXPECT_EQ(afterEnglish.front().title, afterSpanish.front().title);
  EXPECT_EQ(afterEnglish, afterSpanish);
}

}  // namespace
}  // namespace quorvel::server::reader
