// The layout readers on words placed by hand, without text recognition.
#include "server/reader/class_text.h"
#include "server/reader/exam_layout.h"
#include "server/reader/poster_layout.h"
#include "server/reader/testing/placed_words.h"
#include "server/reader/timetable_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::server::reader {
namespace {

using testing::append;
using testing::wordsAt;

TEST(TimetableLayout, ListLinesWithDaysInFrontOrAsHeadings) {
  std::vector<Word> words;
  append(words, wordsAt("Mon 09:00–10:30 Mathematics, Room 101, Lecture", 10, 10));
  append(words, wordsAt("Tue 11:00-12:30 Linear Algebra, Lab", 10, 50));
  append(words, wordsAt("Donnerstag", 10, 90));
  append(words, wordsAt("8h-10h Physik, Raum 2.14, Übung", 10, 130, 20, 40));
  // The "1" of "11:00" lost on a line the engine was unsure of: mended all the same.
  append(words, wordsAt("01:00-14:00 Datenbanken", 10, 170, 20, 40));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 4u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Mathematics", "Room 101", "Lecture", 0, "09:00", "10:30", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Linear Algebra", "", "Lab", 1, "11:00", "12:30", false, {}}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Physik", "Raum 2.14", "Übung", 3, "08:00", "10:00", true, {}}));
  EXPECT_EQ(reading.classes[3], (ReadClass{"Datenbanken", "", "", 3, "11:00", "14:00", true, {}}));
  EXPECT_FALSE(reading.hasColors);
}

TEST(TimetableLayout, GridCellsTakeTheirDayFromTheColumnAndTimesFromTheSide) {
  // Columns of 200 px from x = 100; rows of 60 px per hour from 08:00 at y = 50.
  std::vector<Word> words;
  append(words, wordsAt("Lunes", 150, 10));
  append(words, wordsAt("Martes", 350, 10));
  append(words, wordsAt("Miércoles", 550, 10));
  std::vector<TableCell> cells;
  for (int hour = 8; hour < 12; ++hour) {
    int y = 50 + (hour - 8) * 60;
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, y + 8));
    cells.push_back({{0, y, 100, 60}, {}});
  }
  // Monday 08:00–10:00 from the side; Wednesday with its own times, coloured.
  // A class over two hours with its teacher on the line under its subject.
  append(words, wordsAt("Álgebra", 110, 58));
  append(words, wordsAt("Dra. García", 110, 82));
  append(words, wordsAt("Aula 3", 110, 106));
  cells.push_back({{100, 50, 200, 120}, {}});
  append(words, wordsAt("Física", 510, 118));
  append(words, wordsAt("10:30–11:45", 510, 142));
  append(words, wordsAt("Laboratorio", 510, 166));
  cells.push_back({{500, 110, 200, 120}, "#CAFFBF"});
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Álgebra", "Aula 3", "", 0, "08:00", "10:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Física", "", "Laboratorio", 2, "10:30", "11:45", false, "#CAFFBF"}));
  EXPECT_TRUE(reading.hasColors);
}

// An unruled grid shows no cell's edge: a class's text stands where it begins and ends
// only roughly, a few lines spilling past its row or stopping short of its last. Its
// times are those of the rows nearest its text's edges.
TEST(TimetableLayout, AnUnruledClassEndsOnTheRowNearestItsText) {
  // Columns of 200 px from x = 100; rows of 60 px per hour from 08:00, the labels at y = 58.
  std::vector<Word> words;
  append(words, wordsAt("Monday", 150, 10));
  append(words, wordsAt("Tuesday", 350, 10));
  for (int hour = 8; hour < 14; ++hour)
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, 58 + (hour - 8) * 60));
  // Monday 08:00–09:00, its text a quarter of an hour past its row.
  append(words, wordsAt("Physics", 110, 58));
  append(words, wordsAt("Room 101", 110, 82));
  append(words, wordsAt("Lecture", 110, 113));
  // Tuesday 10:00–12:00, its text ending a quarter of an hour short of its last row.
  append(words, wordsAt("Chemistry", 310, 178));
  append(words, wordsAt("Dr. Weber", 310, 202));
  append(words, wordsAt("Lab 4", 310, 226));
  append(words, wordsAt("Seminar", 310, 250));
  append(words, wordsAt("Tutorial group B", 310, 263));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0].subject, "Physics");
  EXPECT_EQ(reading.classes[0].start, "08:00");
  EXPECT_EQ(reading.classes[0].end, "09:00");
  EXPECT_EQ(reading.classes[1].subject, "Chemistry");
  EXPECT_EQ(reading.classes[1].start, "10:00");
  EXPECT_EQ(reading.classes[1].end, "12:00");
}

// Classes one under another in a day's column of an unruled grid, with no gap between:
// each row grows to hold its class's lines, and the second class begins level with its
// row's label. A class's room level with a half hour's label is the class's still.
TEST(TimetableLayout, UnruledClassesOneUnderAnotherAreAClassEach) {
  // Columns of 200 px from x = 100; rows of 104 px where they hold a class, less else.
  std::vector<Word> words;
  append(words, wordsAt("Monday", 150, 10));
  append(words, wordsAt("Tuesday", 350, 10));
  const std::pair<const char*, int> labels[] = {{"13:00", 58},  {"14:00", 162}, {"15:00", 266},
                                                {"16:00", 370}, {"16:30", 394}, {"17:00", 450}};
  for (const auto& [label, y] : labels) append(words, wordsAt(label, 10, y));
  append(words, wordsAt("Statistics", 110, 370));
  append(words, wordsAt("Lab 4", 110, 394));
  const char* lines[][4] = {{"Microeconomics", "Prof. Puig", "Hall B", "Tutorial"},
                            {"Thermodynamics", "Prof. Martin", "Hall B", "Seminar"}};
  for (int row = 0; row < 2; ++row) {
    for (int line = 0; line < 4; ++line) append(words, wordsAt(lines[row][line], 310, 58 + row * 104 + line * 24));
  }
  TimetableReading reading = readTimetableLayout(words, {});
  std::vector<std::tuple<std::string, std::string, std::string, std::string>> read;
  for (const ReadClass& item : reading.classes) read.push_back({item.subject, item.room, item.type, item.start});
  EXPECT_EQ(read, (std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
                      {"Statistics", "Lab 4", "", "16:00"},
                      {"Microeconomics", "Hall B", "Tutorial", "13:00"},
                      {"Thermodynamics", "Hall B", "Seminar", "14:00"}}));
}

// Afternoon labels read without their PM ("01:00" for 13:00) low on the page: carried up
// to a class above them, the axis runs before midnight, and no class shows such a time.
TEST(TimetableLayout, ATimeAxisCarriedOutOfTheDayGivesNoTimeOutsideIt) {
  std::vector<Word> words;
  append(words, wordsAt("Monday", 150, 10));
  append(words, wordsAt("Tuesday", 350, 10));
  std::vector<TableCell> cells;
  for (int hour = 1; hour < 3; ++hour) {
    int y = 400 + (hour - 1) * 60;
    append(words, wordsAt("0" + std::to_string(hour) + ":00", 10, y + 8));
    cells.push_back({{0, y, 100, 60}, {}});
  }
  append(words, wordsAt("Physics", 110, 58));
  cells.push_back({{100, 50, 200, 60}, {}});
  append(words, wordsAt("Chemistry", 310, 408));
  cells.push_back({{300, 400, 200, 60}, {}});
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_FALSE(reading.classes.empty());
  for (const ReadClass& item : reading.classes) {
    EXPECT_NE(item.subject, "Physics");
    for (const std::string& time : {item.start, item.end}) {
      ASSERT_EQ(time.size(), 5u) << item.subject << " at " << time;
      EXPECT_GE(time, "00:00");
      EXPECT_LE(time, "24:00");
    }
  }
}

// Monday and Tuesday across the top, and 08:00 to 11:00 down the side in ruled cells an
// hour high: the grid a test draws a class's wrapped cell into.
void drawNarrowHourlyGrid(std::vector<Word>& words, std::vector<TableCell>& cells) {
  append(words, wordsAt("Lundi", 150, 10));
  append(words, wordsAt("Mardi", 350, 10));
  for (int hour = 8; hour < 12; ++hour) {
    int y = 50 + (hour - 8) * 60;
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, y + 8));
    cells.push_back({{0, y, 100, 60}, {}});
  }
}

// A narrow cell wraps a class's own range over two lines; the range is the class's
// time, and neither half is left in its subject.
TEST(TimetableLayout, ARangeWrappedOverTwoLinesOfACell) {
  struct Case {
    const char* first;
    const char* second;
  };
  const Case cases[] = {{"9:00 AM –", "10:30 AM"}, {"9:00 AM – 10:30", "AM"}, {"9h00 -", "10h30"}};
  for (const Case& item : cases) {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    drawNarrowHourlyGrid(words, cells);
    append(words, wordsAt("Physique", 310, 118));
    append(words, wordsAt(item.first, 310, 142));
    append(words, wordsAt(item.second, 310, 166));
    append(words, wordsAt("Salle B12", 310, 190));
    cells.push_back({{300, 110, 200, 120}, {}});
    TimetableReading reading = readTimetableLayout(words, cells);
    ASSERT_EQ(reading.classes.size(), 1u) << item.first;
    EXPECT_EQ(reading.classes[0], (ReadClass{"Physique", "Salle B12", "", 1, "09:00", "10:30", false, {}}))
        << item.first;
  }
}

// A narrow cell wraps its room's number under the room's word, "Prática · Sala" over
// "B7": the number belongs to the room, as a room's word alone names no room.
TEST(TimetableLayout, ARoomWrappedOverTwoLinesOfACell) {
  struct Case {
    const char* first;
    const char* second;
    const char* room;
    const char* type;
  };
  const Case cases[] = {{"Prática · Sala", "B7", "Sala B7", "Prática"},
                        {"Raum", "2.14", "Raum 2.14", ""},
                        {"Seminar · Room", "A12", "Room A12", "Seminar"},
                        {"Tutorium · Raum", "0.12", "Raum 0.12", "Tutorium"}};
  for (const Case& item : cases) {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    drawNarrowHourlyGrid(words, cells);
    append(words, wordsAt("Contabilidade", 310, 118));
    append(words, wordsAt(item.first, 310, 142));
    append(words, wordsAt(item.second, 310, 166));
    cells.push_back({{300, 110, 200, 120}, {}});
    TimetableReading reading = readTimetableLayout(words, cells);
    ASSERT_EQ(reading.classes.size(), 1u) << item.first;
    EXPECT_EQ(reading.classes[0], (ReadClass{"Contabilidade", item.room, item.type, 1, "09:00", "11:00", false, {}}))
        << item.first;
  }
}

TEST(TimetableLayout, AMisreadWeekdayKeepsItsColumn) {
  std::vector<Word> words;
  append(words, wordsAt("Lunes", 150, 10));
  append(words, wordsAt("Mxrtes", 350, 10));
  append(words, wordsAt("Miércoles", 550, 10));
  append(words, wordsAt("Física 10:00–11:30", 310, 60));
  append(words, wordsAt("Química 12:00–13:00", 510, 60));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0].day, 1);
  EXPECT_EQ(reading.classes[0].subject, "Física");
  EXPECT_EQ(reading.classes[1].day, 2);
}

TEST(TimetableLayout, AFirstWeekdayLostLeavesItsColumnRightOfTheTimes) {
  // "Mo" lost over a grid with times down the side: its column comes back left of "Di".
  std::vector<Word> words;
  append(words, wordsAt("Di", 400, 10));
  append(words, wordsAt("Mi", 600, 10));
  append(words, wordsAt("08:00", 10, 60));
  append(words, wordsAt("09:00", 10, 160));
  append(words, wordsAt("Analysis", 180, 60));
  append(words, wordsAt("Physik", 580, 160));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Analysis", "", "", 0, "08:00", "09:00", true, {}}));
  EXPECT_EQ(reading.classes[1].day, 2);
  // No room for it left of the times: the week begins where its names do.
  words = wordsAt("Di", 150, 10);
  append(words, wordsAt("Mi", 350, 10));
  append(words, wordsAt("08:00", 10, 60));
  append(words, wordsAt("Analysis", 100, 60));
  append(words, wordsAt("08:00–09:00", 100, 84));
  reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0].day, 1);
}

TEST(TimetableLayout, PhoneAppCardsWithTheTimeAboveTheSubject) {
  std::vector<Word> words;
  append(words, wordsAt("Martes", 10, 10));
  append(words, wordsAt("09:00 – 11:00", 20, 50));
  append(words, wordsAt("Química", 20, 80));
  append(words, wordsAt("Aula B2 · Seminario", 20, 110));
  // The photo lost the dash between the times and the dot between room and type.
  append(words, wordsAt("12:00 13:00", 20, 160));
  append(words, wordsAt("Geografía", 20, 190));
  append(words, wordsAt("Sala 4 Laboratorio", 20, 220));
  append(words, wordsAt("Viernes", 10, 270));
  // The card's coloured edge read as a scrap beside the time, and as a speck of its own.
  append(words, wordsAt("a 13:00 - 15:00 |", 2, 310));
  append(words, wordsAt("j", 2, 400));
  append(words, wordsAt("Álgebra", 20, 340));
  append(words, wordsAt("Aula 12 + Teoría", 20, 370));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 3u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Química", "Aula B2", "Seminario", 1, "09:00", "11:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Geografía", "Sala 4", "Laboratorio", 1, "12:00", "13:00", false, {}}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Álgebra", "Aula 12", "Teoría", 4, "13:00", "15:00", false, {}}));
}

// A photo of cards: a day's heading a letter off, the card's coloured edge read as a
// day's abbreviation under the heading or as a new day's abbreviation before any
// heading, the dot between room and type read as a colon, and a start that lost the
// "1" of its hour.
TEST(TimetableLayout, PhoneAppCardsUnderBlurredHeadings) {
  std::vector<Word> words;
  append(words, wordsAt("Mo", 2, 10));
  append(words, wordsAt("09:00 – 11:00", 20, 50));
  append(words, wordsAt("Informatik", 20, 80));
  append(words, wordsAt("Raum 3.05 : Seminar", 20, 110));
  append(words, wordsAt("Dimecrez", 10, 160));
  append(words, wordsAt("di", 2, 200));
  append(words, wordsAt("12:00 – 13:00", 20, 240));
  append(words, wordsAt("Biologia", 20, 270));
  append(words, wordsAt("di", 2, 300));
  append(words, wordsAt("Aula 12 · Teoria", 20, 330));
  // The "1" of "14:00" lost: checked by the user, as its start is a guess.
  append(words, wordsAt("04:00 – 17:00", 20, 380));
  append(words, wordsAt("Marketing", 20, 410));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 3u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Informatik", "Raum 3.05", "Seminar", 0, "09:00", "11:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Biologia", "Aula 12", "Teoria", 2, "12:00", "13:00", false, {}}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Marketing", "", "", 2, "14:00", "17:00", true, {}}));
}

// A photo of cards: the dark top edge of a card read as a day's abbreviation six pixels
// wide, "fr" after "Martedì", and a heading beside the scraps the photo's dark edge
// reads, "2, Es Divendres". Neither moves a class to another day.
TEST(TimetableLayout, CardsKeepTheirDayThroughAPhotosEdges) {
  std::vector<Word> words;
  append(words, wordsAt("Martedì", 50, 10));
  words.push_back({"fr", {63, 45, 6, 14}, 41});
  append(words, wordsAt("08:00 - 11:00", 90, 70));
  append(words, wordsAt("Diritto privato", 90, 100));
  append(words, wordsAt("Aula 12 · Lezione", 90, 130));
  append(words, wordsAt("Dijous", 50, 180));
  append(words, wordsAt("09.00 - 12.00", 90, 230));
  append(words, wordsAt("Economia", 90, 260));
  words.push_back({"2,", {10, 322, 20, 22}, 20});
  words.push_back({"Es", {14, 316, 16, 28}, 40});
  append(words, wordsAt("Divendres", 50, 320));
  append(words, wordsAt("10.00 - 13.00", 90, 370));
  append(words, wordsAt("Història", 90, 400));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 3u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Diritto privato", "Aula 12", "Lezione", 1, "08:00", "11:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Economia", "", "", 3, "09:00", "12:00", false, {}}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Història", "", "", 4, "10:00", "13:00", false, {}}));
}

// Labels 08:00 to 12:00 over columns of 120 px from x = 200, each centred on its column.
void appendHourLabelsAcross(std::vector<Word>& words) {
  for (int hour = 8; hour < 13; ++hour)
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 230 + (hour - 8) * 120, 20));
}

TEST(TimetableLayout, DaysDownTheSideAndHoursAcross) {
  // Hours of 120 px from x = 200, their labels centred; days in rows of 100 px from y = 60.
  std::vector<Word> words;
  appendHourLabelsAcross(words);
  append(words, wordsAt("Montag", 10, 60));
  append(words, wordsAt("Dienstag", 10, 160));
  append(words, wordsAt("Mittwoch", 10, 260));
  // Unruled: Monday 09:00–10:00 from the column its text starts in.
  append(words, wordsAt("Chemie", 330, 60));
  append(words, wordsAt("Raum 2.14", 330, 84));
  // Ruled: Wednesday's cell spans 08:00–10:00 and carries its colour.
  append(words, wordsAt("Mechanik", 210, 260));
  append(words, wordsAt("HS 1 · Übung", 210, 284));
  std::vector<TableCell> cells = {{{200, 250, 240, 100}, "#FFD6A5"}};
  // Tuesday with its own times in the cell.
  append(words, wordsAt("Physik", 570, 160));
  append(words, wordsAt("11:15-12:45", 570, 184));
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 3u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Chemie", "Raum 2.14", "", 0, "09:00", "10:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Physik", "", "", 1, "11:15", "12:45", false, {}}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Mechanik", "HS 1", "Übung", 2, "08:00", "10:00", false, "#FFD6A5"}));
}

// A speck or a broken ruling around an hour label over a days-down grid encloses a
// scrap far narrower than a column: the column keeps the width the hours' steps give,
// and the class at its left edge stays in it.
TEST(TimetableLayout, AScrapAroundAnHourLabelIsNoHeaderCell) {
  std::vector<Word> words;
  appendHourLabelsAcross(words);
  append(words, wordsAt("Montag", 10, 60));
  append(words, wordsAt("Dienstag", 10, 160));
  append(words, wordsAt("Englisch", 205, 60));
  append(words, wordsAt("Raum 3.05", 205, 84));
  append(words, wordsAt("Recht", 450, 160));
  std::vector<TableCell> cells = {{{250, 14, 40, 32}, {}}};
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Englisch", "Raum 3.05", "", 0, "08:00", "09:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Recht", "", "", 1, "10:00", "11:00", false, {}}));
}

// A photo sets the labels over a days-down grid a little off their columns: a ruled
// cell spans the columns its halves lie in, not the one its edge strays into, and a
// range misread as ending where it starts gives way to the cell's columns.
TEST(TimetableLayout, DaysDownCellsSpanTheColumnsTheyFill) {
  std::vector<Word> words;
  appendHourLabelsAcross(words);
  append(words, wordsAt("Montag", 10, 60));
  append(words, wordsAt("Dienstag", 10, 160));
  // The columns begin at x = 200, 320, 440, …; these cells' left edges stray 6 px left.
  append(words, wordsAt("Mechanik", 330, 60));
  append(words, wordsAt("Algorithmen", 450, 160));
  append(words, wordsAt("10:00 - 10:00", 450, 184));
  std::vector<TableCell> cells = {{{314, 50, 240, 100}, {}}, {{434, 150, 240, 100}, {}}};
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Mechanik", "", "", 0, "09:00", "11:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Algorithmen", "", "", 1, "10:00", "12:00", false, {}}));
}

// A subject wraps onto the next line of its cell only where the next word would not
// fit beside it. A line that would have, a teacher's or a kind's a photo garbled ("Prol
// Silva", "Obung" for "Übung"), stands on its own and is no part of the subject; the
// kind is the class's type.
TEST(TimetableLayout, ALineThatWouldHaveFitBesideTheSubjectIsNoneOfIt) {
  struct Case {
    const char* name;
    std::vector<const char*> lines;
    ClassText fields;
  };
  const Case across[] = {
      {"a garbled teacher", {"Física", "Prol Silva", "Aula B2", "Laboratorio"}, {"Física", "Aula B2", "Laboratorio"}},
      {"a wrapped subject", {"Organic", "Chemistry", "Hall B"}, {"Organic Chemistry", "Hall B", ""}},
  };
  for (const Case& item : across) {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    drawNarrowHourlyGrid(words, cells);
    for (std::size_t line = 0; line < item.lines.size(); ++line)
      append(words, wordsAt(item.lines[line], 310, 118 + int(line) * 24));
    cells.push_back({{300, 110, 200, 120}, {}});
    TimetableReading reading = readTimetableLayout(words, cells);
    ASSERT_EQ(reading.classes.size(), 1u) << item.name;
    const ReadClass& read = reading.classes[0];
    EXPECT_EQ((ClassText{read.subject, read.room, read.type}), item.fields) << item.name;
  }
  // Days down the side: a cell over two hours.
  std::vector<Word> words;
  appendHourLabelsAcross(words);
  append(words, wordsAt("Montag", 10, 60));
  append(words, wordsAt("Dienstag", 10, 160));
  append(words, wordsAt("Statistik", 210, 160));
  append(words, wordsAt("Obung", 210, 184));
  append(words, wordsAt("HS 1", 210, 208));
  TimetableReading reading = readTimetableLayout(words, {{{200, 150, 240, 100}, {}}});
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Statistik", "HS 1", "Übung", 1, "08:00", "10:00", false, {}}));
}

// The rulings between the hour labels over a ruled days-down grid read as bars, "| 8h00
// 9h00 | 10h00 11h00 |": standing half a step from the labels, they are no half hours
// between them, and a class over two or three hours ends where its cell does.
TEST(TimetableLayout, DaysDownRulingsReadAsBarsAreNoHalfHours) {
  std::vector<Word> words;
  appendHourLabelsAcross(words);
  // The columns begin at x = 200, 320, 440, …; every other ruling read.
  for (int x : {198, 438, 678}) words.push_back({"|", {x, 14, 4, 30}, 40});
  append(words, wordsAt("Montag", 10, 60));
  append(words, wordsAt("Dienstag", 10, 160));
  append(words, wordsAt("Mechanik", 210, 60));
  append(words, wordsAt("HS 1", 210, 84));
  append(words, wordsAt("Algorithmen", 330, 160));
  append(words, wordsAt("Raum 3.05", 330, 184));
  // The cells as the rulings enclose them, a few pixels inside.
  std::vector<TableCell> cells = {{{203, 53, 234, 94}, {}}, {{323, 153, 354, 94}, {}}};
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Mechanik", "HS 1", "", 0, "08:00", "10:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Algorithmen", "Raum 3.05", "", 1, "09:00", "12:00", false, {}}));
}

// A photo misread a range's start a row or more early, "09:00" of "11:00": the row or
// column the class's block begins on tells its start, and the class is flagged. A start
// inside the row its block begins on is the range's own.
TEST(TimetableLayout, AStartAPhotoReadARowEarlyIsTheBlocksOwn) {
  // Days across: columns of 200 px from x = 100; rows of 60 px per hour from 08:00 at y = 58.
  std::vector<Word> across;
  append(across, wordsAt("Monday", 150, 10));
  append(across, wordsAt("Tuesday", 350, 10));
  for (int hour = 8; hour < 14; ++hour)
    append(across, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, 58 + (hour - 8) * 60));
  append(across, wordsAt("Physics", 110, 58));
  append(across, wordsAt("08:30 - 09:30", 110, 82));
  append(across, wordsAt("Chemistry", 310, 238));
  append(across, wordsAt("09:00 - 13:00", 310, 262));
  TimetableReading reading = readTimetableLayout(across, {});
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Physics", "", "", 0, "08:30", "09:30", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Chemistry", "", "", 1, "11:00", "13:00", true, {}}));

  // Days down: hours of 120 px from x = 200; the block begins in the 10:00 column.
  std::vector<Word> down;
  appendHourLabelsAcross(down);
  append(down, wordsAt("Montag", 10, 60));
  append(down, wordsAt("Dienstag", 10, 160));
  append(down, wordsAt("Mechanik", 450, 60));
  append(down, wordsAt("09:00 - 12:00", 450, 84));
  reading = readTimetableLayout(down, {});
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Mechanik", "", "", 0, "10:00", "12:00", true, {}}));
}

// A range's dash a photo read as a spaced tilde, or lost, beside a subject or alone on a
// card's line; what is left of a range elsewhere on the line is no part of the subject.
TEST(TimetableLayout, RangesWhoseDashAPhotoTurnedOrLost) {
  std::vector<Word> words;
  append(words, wordsAt("Mon 13:00 ~ 15:00 Chemistry, Room 101", 10, 10));
  append(words, wordsAt("Dimecres", 10, 60));
  append(words, wordsAt("1.00 PM ~ 5:00 PM 1", 20, 100));
  append(words, wordsAt("Filosofia", 20, 130));
  append(words, wordsAt("Aula B5 - Teoria", 20, 160));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Chemistry", "Room 101", "", 0, "13:00", "15:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Filosofia", "Aula B5", "Teoria", 2, "13:00", "17:00", false, {}}));

  // In a grid's cell: the range over the subject's line, a lone time a photo left of
  // another range beside the subject, and a room's number that reads as a time.
  words.clear();
  append(words, wordsAt("Lunes", 200, 10));
  append(words, wordsAt("Martes", 600, 10));
  append(words, wordsAt("Biología 10:00 ~ 12:00", 110, 58));
  append(words, wordsAt("Raum 2.14", 110, 82));
  append(words, wordsAt("Física 14:00", 510, 58));
  append(words, wordsAt("15:00 - 16:00", 510, 82));
  reading = readTimetableLayout(words, {{{100, 50, 400, 120}, {}}, {{500, 50, 400, 120}, {}}});
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Biología", "Raum 2.14", "", 0, "10:00", "12:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Física", "", "", 1, "15:00", "16:00", false, {}}));
}

TEST(TimetableLayout, ACardsTimesAloneWhoseColonsAPhotoLost) {
  // Its dash read as a tilde and the colons of one or both ends lost, a card's line of
  // times started no card, and its class was lost.
  struct Case {
    const char* times;
    const char* start;  // none where the line is no range
    const char* end;
  };
  const Case cases[] = {
      {"1200 ~ 1400", "12:00", "14:00"},
      {"0800 ~ 1100", "08:00", "11:00"},
      {"12:00 ~ 1300", "12:00", "13:00"},
      {"1500 ~ 16:00.", "15:00", "16:00"},
      {"1000 - 1200", "10:00", "12:00"},
      // No range: backwards, minutes off the hour's fifths, or a number of a room.
      {"1400 ~ 1200", nullptr, nullptr},
      {"1200 ~ 1409", nullptr, nullptr},
      {"Raum 1200 ~ 1400", nullptr, nullptr},
  };
  for (const Case& item : cases) {
    std::vector<Word> words;
    append(words, wordsAt("Montag", 10, 10));
    append(words, wordsAt("07:00 – 07:45", 20, 50));
    append(words, wordsAt("Chemie", 20, 80));
    append(words, wordsAt("HS 1 · Übung", 20, 110));
    append(words, wordsAt(item.times, 20, 160));
    append(words, wordsAt("Physik", 20, 190));
    append(words, wordsAt("Raum 0.12 · Seminar", 20, 220));
    TimetableReading reading = readTimetableLayout(words, {});
    auto physics = std::find_if(reading.classes.begin(), reading.classes.end(),
                                [](const ReadClass& read) { return read.subject == "Physik"; });
    EXPECT_EQ(reading.classes.front(), (ReadClass{"Chemie", "HS 1", "Übung", 0, "07:00", "07:45", false, {}}))
        << item.times;
    if (!item.start) {
      EXPECT_TRUE(physics == reading.classes.end()) << item.times;
      continue;
    }
    EXPECT_EQ(reading.classes.size(), 2u) << item.times;
    if (physics == reading.classes.end()) {
      ADD_FAILURE() << item.times << " started no card";
      continue;
    }
    EXPECT_EQ(*physics, (ReadClass{"Physik", "Raum 0.12", "Seminar", 0, item.start, item.end, false, {}}))
        << item.times;
  }
}

// Day headings a photo blurred past a letter off, "Mordi" (an "a" read as "o"),
// "Jeodi", head the next days still, as the week's order expects them; a card's subject
// alone under its times heads no day, however near a day's name.
TEST(TimetableLayout, BlurredHeadingsFollowTheWeeksOrder) {
  std::vector<Word> words;
  const char* lines[] = {
      "Lundi",   "08:00 - 09:00 Physique, Salle C4", "Mordi",         "10:00 - 11:00 Chimie, Salle B12",
      "Jeodi",   "12:00 - 13:00 Droit, Salle D2",    "14:00 - 15:00", "Sexto",
      "Salle A1"};
  int y = 10;
  for (const char* line : lines) append(words, wordsAt(line, 10, y += 40));
  TimetableReading reading = readTimetableLayout(words, {});
  std::vector<std::pair<std::string, int>> read;
  for (const ReadClass& item : reading.classes) read.push_back({item.subject, item.day});
  EXPECT_EQ(read,
            (std::vector<std::pair<std::string, int>>{{"Physique", 0}, {"Chimie", 1}, {"Droit", 3}, {"Sexto", 3}}));
}

// Phone-app cards as a photo reads them: the coloured bar at a card's side read as a
// letter before a line or as a line of its own, the photo's dark edge beside a card
// read as words, and the room and type under the subject garbled past reading. None is
// any part of the subject.
TEST(TimetableLayout, ACardsBarAndGarbledFieldsStayOutOfItsSubject) {
  std::vector<Word> words;
  append(words, wordsAt("Lunedì", 10, 10));
  append(words, wordsAt("10:00 - 11:00", 40, 50));
  append(words, wordsAt("Storia", 40, 80));
  append(words, wordsAt("Aulo Magna » Loboratorio", 40, 110));
  append(words, wordsAt("ì", 14, 140));
  append(words, wordsAt("13:00 - 14:00", 40, 180));
  append(words, wordsAt("R", 14, 210));
  append(words, wordsAt("Mechanik", 40, 210));
  append(words, wordsAt("HS 12 · Seminar", 40, 240));
  // The photo's dark edge beside the card, read as words the engine was unsure of.
  append(words, wordsAt("16:00 - 17:00", 40, 280));
  append(words, wordsAt("de", 0, 310, 20, 40));
  append(words, wordsAt("Chemie", 40, 310));
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 3u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Storia", "", "Laboratorio", 0, "10:00", "11:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Mechanik", "HS 12", "Seminar", 0, "13:00", "14:00", false, {}}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Chemie", "", "", 0, "16:00", "17:00", true, {}}));
}

// The rooms of a page share their word: one a photo garbled takes it, a room word of
// its own stays, and so does a word too far off to be the shared one.
TEST(TimetableLayout, ARoomWordAPhotoGarbledTakesThePagesOwn) {
  std::vector<Word> words;
  const char* lines[] = {"Lunedì",
                         "09:00 - 10:00 Analisi, Aula 12",
                         "10:00 - 11:00 Fisica, Auto 7",
                         "11:00 - 12:00 Chimica, Aa 2",
                         "12:00 - 13:00 Storia, Aula B1",
                         "13:00 - 14:00 Diritto, Sala 4",
                         "14:00 - 15:00 Latino, Aula 3",
                         "15:00 - 16:00 Musica, beta 2"};
  int y = 10;
  for (const char* line : lines) append(words, wordsAt(line, 10, y += 40));
  TimetableReading reading = readTimetableLayout(words, {});
  std::vector<std::string> rooms;
  for (const ReadClass& item : reading.classes) rooms.push_back(item.room);
  EXPECT_EQ(rooms, (std::vector<std::string>{"Aula 12", "Aula 7", "Aula 2", "Aula B1", "Sala 4", "Aula 3", "beta 2"}));
}

// The labels of a days-down grid as a photo reads them: hours whose colon was lost or
// read as a space or a dash, an hour misread as another ("08:00" over the 10:00
// column), twelve-hour labels in two words, one of them misread as a range, a day's
// name a letter off, one lost and one garbled. The hours step evenly across and the
// days evenly down.
TEST(TimetableLayout, DaysDownReadThroughAPhotosBlurredLabels) {
  const std::vector<std::vector<std::string>> headers = {
      {"08 00", "0900", "08:00", "11-00", "12:00"},
      {"8:00 AM", "9:00 AM", "10:00 AM", "11:00 AM", "12:00 PM"},
      {"8:00 AM", "9:00 AM", "10-11) AM", "14-11 AM", "12:00 PM", "1:00 PM", "2:00 PM"}};
  for (const std::vector<std::string>& header : headers) {
    std::vector<Word> words;
    for (std::size_t index = 0; index < header.size(); ++index)
      append(words, wordsAt(header[index], 230 + int(index) * 120, 20));
    append(words, wordsAt("Montag", 10, 60));
    append(words, wordsAt("Dlenstag", 10, 160));
    append(words, wordsAt("Donnerstag", 10, 360));
    append(words, wordsAt("Ftg", 10, 460));
    // Wednesday, whose name was lost, in the 10:00 column; Friday in the 11:00 one.
    append(words, wordsAt("Chemie", 470, 260));
    append(words, wordsAt("Physik", 590, 460));
    TimetableReading reading = readTimetableLayout(words, {});
    ASSERT_EQ(reading.classes.size(), 2u) << header.front();
    EXPECT_EQ(reading.classes[0], (ReadClass{"Chemie", "", "", 2, "10:00", "11:00", false, {}})) << header.front();
    EXPECT_EQ(reading.classes[1], (ReadClass{"Physik", "", "", 4, "11:00", "12:00", false, {}})) << header.front();
  }
}

// A name down a days-down grid's side a photo misread as another day's: "Dim:" of
// "Dimarts" is Sunday's abbreviation, "DI" of "Dl" Tuesday's. The names read right
// step evenly down the rows, and the misread one takes the day of its row, as does
// the first when it was lost on a dark band, its row over the first name read.
TEST(TimetableLayout, DaysDownANameMisreadAsAnotherDayTakesItsRows) {
  struct Case {
    std::vector<std::string> sideLabels;  // from Monday's row down, rows of 100 px
    const char* name;
  };
  const Case cases[] = {{{"Dilluns", "Dim: rts", "Dimecres", "Dijous", "Divendres"}, "a later day's"},
                        {{"DI", "Dt", "Dc", "Dj", "Dv"}, "the next day's, on the first row"},
                        {{"", "Dimarts", "Dimecres", "Dijous", "Divendres"}, "the first lost"}};
  for (const Case& item : cases) {
    std::vector<Word> words;
    appendHourLabelsAcross(words);
    for (std::size_t row = 0; row < item.sideLabels.size(); ++row)
      append(words, wordsAt(item.sideLabels[row], 10, 60 + int(row) * 100));
    append(words, wordsAt("Química", 210, 60));
    append(words, wordsAt("Física", 330, 160));
    append(words, wordsAt("Dret", 450, 360));
    TimetableReading reading = readTimetableLayout(words, {});
    ASSERT_EQ(reading.classes.size(), 3u) << item.name;
    EXPECT_EQ(reading.classes[0], (ReadClass{"Química", "", "", 0, "08:00", "09:00", false, {}})) << item.name;
    EXPECT_EQ(reading.classes[1], (ReadClass{"Física", "", "", 1, "09:00", "10:00", false, {}})) << item.name;
    EXPECT_EQ(reading.classes[2], (ReadClass{"Dret", "", "", 3, "10:00", "11:00", false, {}})) << item.name;
  }
}

// A ruled days-down grid whose names a photo left unreadable, white on a dark band:
// its rows are the days, from Monday on a grid of five rows, or from the one name read.
TEST(TimetableLayout, DaysDownRowsAreTheDaysWhereTheirNamesDidNotRead) {
  struct Case {
    std::vector<std::pair<int, std::string>> sideLabels;  // a row, its label as read
    int firstDay;
    const char* name;
  };
  const Case cases[] = {{{{0, "Owuns"}, {3, "Ogous"}}, 0, "no name read"},
                        {{{1, "Dimarts"}, {2, "Ogous"}}, 0, "one name read"},
                        {{{0, "Dimarts"}}, 1, "the first row's name read"}};
  for (const Case& item : cases) {
    std::vector<Word> words;
    appendHourLabelsAcross(words);
    for (const auto& [row, label] : item.sideLabels) append(words, wordsAt(label, 10, 60 + row * 100));
    // Columns of 120 px from x = 200, rows of 100 px from y = 50; every empty slot ruled.
    std::vector<TableCell> cells = {{{320, 250, 120, 100}, {}}, {{440, 450, 240, 100}, {}}};
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 5; ++column) {
        bool filled = (row == 2 && column == 1) || (row == 4 && (column == 2 || column == 3));
        if (!filled) cells.push_back({{200 + column * 120, 50 + row * 100, 120, 100}, {}});
      }
    }
    append(words, wordsAt("Chemie", 330, 260));
    append(words, wordsAt("Physik", 450, 460));
    TimetableReading reading = readTimetableLayout(words, cells);
    ASSERT_EQ(reading.classes.size(), 2u) << item.name;
    EXPECT_EQ(reading.classes[0], (ReadClass{"Chemie", "", "", item.firstDay + 2, "09:00", "10:00", false, {}}))
        << item.name;
    EXPECT_EQ(reading.classes[1], (ReadClass{"Physik", "", "", item.firstDay + 4, "10:00", "12:00", false, {}}))
        << item.name;
  }
}

// The labels down a grid's side as a photo reads them, each in its row's cell: the
// dash lost or read as a tilde, a comma for the dot. The row under the label keeps its
// own hours, or a class below it would begin a quarter late.
TEST(TimetableLayout, SideLabelsReadAsPhotosReadThem) {
  struct Case {
    int row;
    const char* label;
  };
  const Case cases[] = {{1, "10.30 ~ 11.00"}, {3, "11,30 - 12.00"}, {3, "11.30 12.00"}, {4, "12.00 — 12.30"}};
  for (const Case& item : cases) {
    std::vector<Word> words;
    append(words, wordsAt("Hora", 10, 10));
    append(words, wordsAt("Lunes", 300, 10));
    append(words, wordsAt("Martes", 500, 10));
    std::vector<TableCell> cells;
    const char* rows[] = {"10.00 - 10.30", "10.30 - 11.00", "11.00 - 11.30", "11.30 - 12.00", "12.00 - 12.30"};
    for (int row = 0; row < 5; ++row) {
      int y = 50 + row * 40;
      append(words, wordsAt(row == item.row ? item.label : rows[row], 5, y + 10, 16));
      cells.push_back({{0, y, 150, 40}, {}});
    }
    // Tuesday from 11:30 to 12:30, in a cell over two rows.
    append(words, wordsAt("Física", 440, 180));
    cells.push_back({{430, 170, 200, 80}, {}});
    TimetableReading reading = readTimetableLayout(words, cells);
    ASSERT_EQ(reading.classes.size(), 1u) << item.label;
    EXPECT_EQ(reading.classes[0].start, "11:30") << item.label;
    EXPECT_EQ(reading.classes[0].end, "12:30") << item.label;
  }
}

// A band of colour behind the whole header row is one cell over every day's name: the
// days keep their own columns, and the times down the side stay outside them.
TEST(TimetableLayout, AHeaderBandIsNoColumnOfItsOwn) {
  std::vector<Word> words;
  append(words, wordsAt("Hora", 10, 10));
  append(words, wordsAt("Lunes", 150, 10));
  append(words, wordsAt("Martes", 350, 10));
  std::vector<TableCell> cells = {{{0, 0, 500, 40}, "#D2DCF7"}, {{100, 50, 200, 120}, {}}};
  for (int hour = 8; hour < 11; ++hour) {
    int y = 50 + (hour - 8) * 60;
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, y + 8));
    cells.push_back({{0, y, 100, 60}, {}});
  }
  append(words, wordsAt("Álgebra", 110, 58));
  append(words, wordsAt("Química", 310, 118));
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 2u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Álgebra", "", "", 0, "08:00", "10:00", false, {}}));
  EXPECT_EQ(reading.classes[1].day, 1);
  EXPECT_EQ(reading.classes[1].start, "09:00");
}

// The edge of a fill read as a flat scrap beside a class's subject names no day: the
// row is no header of days, and the grid with the days down its side is read.
TEST(TimetableLayout, AFlatScrapBesideASubjectIsNoWeekday) {
  std::vector<Word> words;
  appendHourLabelsAcross(words);
  append(words, wordsAt("Dilluns", 10, 60));
  append(words, wordsAt("Dijous", 10, 160));
  append(words, wordsAt("Química", 330, 160));
  words.push_back({"DI", {460, 160, 23, 1}, 22});
  TimetableReading reading = readTimetableLayout(words, {});
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0].day, 3);
  EXPECT_EQ(reading.classes[0].start, "09:00");
}

// The axes as a photo reads them, each against the names and times a grid's other
// labels agree on: a scrap read as a day beside a name ("Lun" "di" of "Lunedì"), two
// names on a line of classes over days named down the side, a label down the side
// read as an earlier time ("2:00" for "2:00 PM"), an hour over the columns read a few
// minutes off ("11:08"), and a dark header band read as pieces no wider than its names.
TEST(TimetableLayout, AxesKeepTheLabelsTheirNeighboursAgreeOn) {
  auto sideLabels = [](std::vector<Word>& words, std::vector<TableCell>& cells,
                       const std::vector<std::string>& labels) {
    for (std::size_t row = 0; row < labels.size(); ++row) {
      int y = 50 + int(row) * 60;
      append(words, wordsAt(labels[row], 10, y + 8));
      cells.push_back({{0, y, 100, 60}, {}});
    }
  };
  struct Expected {
    int day;
    const char* start;
    const char* end;
  };
  auto readAs = [](const std::vector<Word>& words, const std::vector<TableCell>& cells, const std::string& subject,
                   Expected expected, const char* name) {
    TimetableReading reading = readTimetableLayout(words, cells);
    auto found = std::find_if(reading.classes.begin(), reading.classes.end(),
                              [&](const ReadClass& item) { return item.subject == subject; });
    ASSERT_NE(found, reading.classes.end()) << name;
    EXPECT_EQ(found->day, expected.day) << name;
    EXPECT_EQ(found->start, expected.start) << name;
    if (expected.end) {
      EXPECT_EQ(found->end, expected.end) << name;
    }
  };
  {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    append(words, wordsAt("Ora", 10, 10));
    append(words, wordsAt("Lun", 182, 10));
    append(words, wordsAt("di", 224, 10));
    append(words, wordsAt("Martedì", 358, 10));
    append(words, wordsAt("Mercoledì", 546, 10));
    sideLabels(words, cells, {"08:00", "09:00", "10:00"});
    append(words, wordsAt("Analisi", 216, 118));
    readAs(words, cells, "Analisi", {0, "09:00", nullptr}, "a scrap beside a day's name");
  }
  {
    std::vector<Word> words;
    appendHourLabelsAcross(words);
    append(words, wordsAt("Montag", 10, 60));
    append(words, wordsAt("Sa", 700, 60));
    append(words, wordsAt("Dienstag", 10, 160));
    append(words, wordsAt("Mittwoch", 10, 260));
    append(words, wordsAt("Chemie", 330, 160));
    readAs(words, {}, "Chemie", {1, "09:00", "10:00"}, "two names on a line of classes");
  }
  {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    append(words, wordsAt("Time", 10, 10));
    append(words, wordsAt("Monday", 250, 10));
    append(words, wordsAt("Tuesday", 450, 10));
    sideLabels(words, cells, {"12:00 PM", "1:00 PM", "2:00", "3:00 PM"});
    append(words, wordsAt("Databases", 410, 178));
    cells.push_back({{400, 170, 200, 60}, {}});
    readAs(words, cells, "Databases", {1, "14:00", "15:00"}, "a side label read as an earlier time");
  }
  {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    append(words, wordsAt("Time", 10, 10));
    append(words, wordsAt("Monday", 250, 10));
    append(words, wordsAt("Tuesday", 450, 10));
    sideLabels(words, cells, {"02:00", "09:00", "10:00", "11:00"});
    append(words, wordsAt("Marketing", 410, 58));
    readAs(words, cells, "Marketing", {1, "08:00", nullptr}, "a side label misread as an hour far off");
  }
  {
    std::vector<Word> words;
    for (int hour = 8; hour < 13; ++hour) {
      std::string label = hour == 11 ? "11:08" : (hour < 10 ? "0" : "") + std::to_string(hour) + ":00";
      append(words, wordsAt(label, 230 + (hour - 8) * 120, 20));
    }
    append(words, wordsAt("Montag", 10, 60));
    append(words, wordsAt("Dienstag", 10, 160));
    append(words, wordsAt("Physik", 570, 160));
    readAs(words, {}, "Physik", {1, "11:00", "12:00"}, "an hour read a few minutes off");
  }
  {
    // The first label among them: the step between "08.08" and "11.08" is no hour's.
    std::vector<Word> words;
    const char* hours[] = {"08.08", "09.00", "10.00", "11.08", "12.00"};
    for (int column = 0; column < 5; ++column) append(words, wordsAt(hours[column], 230 + column * 120, 20));
    append(words, wordsAt("Dilluns", 10, 60));
    append(words, wordsAt("Dimarts", 10, 160));
    append(words, wordsAt("Biologia", 210, 60));
    readAs(words, {}, "Biologia", {0, "08:00", "09:00"}, "hours read off the fifths, the first among them");
  }
  {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    append(words, wordsAt("Time", 10, 10));
    append(words, wordsAt("Monday", 150, 10));
    append(words, wordsAt("Tuesday", 350, 10));
    cells.push_back({{146, 5, 80, 30}, "#1E293B"});
    cells.push_back({{346, 5, 92, 30}, "#1E293B"});
    sideLabels(words, cells, {"08:00", "09:00", "10:00"});
    append(words, wordsAt("Algebra", 210, 58));
    readAs(words, cells, "Algebra", {0, "08:00", nullptr}, "a header band read in pieces");
  }
  {
    // Catalan short names as a photo reads them: "DI" (a day of its own elsewhere) for
    // "Dl", "pt" and "De" for "Dt" and "Dc". The names left stand a column apart.
    std::vector<Word> words;
    std::vector<TableCell> cells;
    append(words, wordsAt("Hora", 10, 10));
    const char* names[] = {"DI", "pt", "De", "Dj", "Dv"};
    for (int day = 0; day < 5; ++day) append(words, wordsAt(names[day], 188 + day * 200, 10));
    sideLabels(words, cells, {"08:00", "09:00", "10:00"});
    append(words, wordsAt("Biologia", 110, 118));
    readAs(words, cells, "Biologia", {0, "09:00", nullptr}, "a name misread as another day's");
  }
}

// A block of one colour over two days is two classes of that colour touching, each
// on its own day; a photo's speckle read as words the engine was unsure of, naming
// no kind of class, is no class at all.
TEST(TimetableLayout, ClassesAreOnOneDayAndSpeckleIsNone) {
  std::vector<Word> words;
  append(words, wordsAt("Lunes", 150, 10));
  append(words, wordsAt("Martes", 350, 10));
  append(words, wordsAt("Miércoles", 550, 10));
  std::vector<TableCell> cells = {{{100, 50, 400, 60}, "#FFD6A5"}};
  for (int hour = 8; hour < 11; ++hour) {
    int y = 50 + (hour - 8) * 60;
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, y + 8));
    cells.push_back({{0, y, 100, 60}, {}});
  }
  append(words, wordsAt("Álgebra", 110, 58));
  append(words, wordsAt("Física", 310, 58));
  append(words, wordsAt("eae SED", 520, 130, 20, 35));
  TimetableReading reading = readTimetableLayout(words, cells);
  std::vector<std::pair<std::string, int>> read;
  for (const ReadClass& item : reading.classes) read.push_back({item.subject, item.day});
  EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>{{"Álgebra", 0}, {"Física", 1}}));
}

// The cells of classes: classes of one colour one after another in a day, with no
// ruling between, make one block of fill, as does a ruling a photo lost. A subject level
// with a time label down the side begins a class of its own; the other lines of a class,
// its room level with a label, stay its own.
TEST(CellClasses, ACellHoldingClassesOneAfterAnotherIsAClassEach) {
  // Columns of 200 px from x = 100; rows of 60 px per hour from 08:00, the labels at y = 58.
  std::vector<Word> words;
  append(words, wordsAt("Monday", 150, 10));
  append(words, wordsAt("Tuesday", 350, 10));
  for (int hour = 8; hour < 14; ++hour)
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, 58 + (hour - 8) * 60));
  // Monday: 09:00–11:00 and 11:00–13:00 in one block of fill.
  std::vector<TableCell> cells = {{{100, 110, 200, 240}, "#FFD6A5"}};
  append(words, wordsAt("Physics", 110, 118));
  append(words, wordsAt("Room 101", 110, 142));
  append(words, wordsAt("Chemistry", 110, 238));
  append(words, wordsAt("Hall B", 110, 262));
  append(words, wordsAt("Seminar", 110, 286));
  // Tuesday: one class 09:00–11:00, its room level with the 10:00 label.
  cells.push_back({{300, 110, 200, 120}, "#CAFFBF"});
  append(words, wordsAt("Statistics", 310, 118));
  append(words, wordsAt("Prof. Martin", 310, 148));
  append(words, wordsAt("Lab 4", 310, 178));
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 3u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Physics", "Room 101", "", 0, "09:00", "11:00", false, "#FFD6A5"}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Chemistry", "Hall B", "Seminar", 0, "11:00", "13:00", false, "#FFD6A5"}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Statistics", "Lab 4", "", 1, "09:00", "11:00", false, "#CAFFBF"}));
}

// Where the labels down the side are cells of their own, a ruled grid's, the rows begin
// at the labels' cells: a later class's subject stands as far under its row's top as the
// first class's stands under the cell's. A subject wrapped onto a line near the next
// row's top, and a type run on one line with the room, begin no class.
TEST(CellClasses, UnderRuledLabelsALaterClassStandsAsTheFirstDoes) {
  // Columns of 200 px from x = 100; label cells 60 px high from 08:00 at y = 50.
  std::vector<Word> words;
  append(words, wordsAt("Monday", 150, 10));
  append(words, wordsAt("Tuesday", 350, 10));
  std::vector<TableCell> cells;
  for (int hour = 8; hour < 14; ++hour) {
    int y = 50 + (hour - 8) * 60;
    append(words, wordsAt((hour < 10 ? "0" : "") + std::to_string(hour) + ":00", 10, y + 8));
    cells.push_back({{0, y, 100, 60}, {}});
  }
  // Monday: 09:00–11:00 and 11:00–13:00 in one cell, a ruling between them lost.
  cells.push_back({{100, 110, 200, 240}, {}});
  append(words, wordsAt("Introduction to", 110, 118));
  append(words, wordsAt("Political", 110, 142));
  append(words, wordsAt("Economics", 110, 166));
  append(words, wordsAt("Room 101", 110, 190));
  append(words, wordsAt("Chemistry", 110, 238));
  append(words, wordsAt("Hall B", 110, 262));
  // Tuesday: one class 09:00–11:00, its type and room level with the 10:00 row's top.
  cells.push_back({{300, 110, 200, 120}, {}});
  append(words, wordsAt("Statistics", 310, 118));
  append(words, wordsAt("Prof. Martin", 310, 142));
  append(words, wordsAt("Tutorium · HS 1", 310, 170));
  // Wednesday: the same, the dot between its type and room lost on a photo, the room
  // word a letter off, level with the 10:00 label.
  append(words, wordsAt("Wednesday", 550, 10));
  cells.push_back({{500, 110, 200, 120}, {}});
  append(words, wordsAt("Biologia", 510, 118));
  append(words, wordsAt("Prof. Dubois", 510, 142));
  append(words, wordsAt("Prática Saia 12", 510, 178));
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 4u);
  EXPECT_EQ(reading.classes[0],
            (ReadClass{"Introduction to Political Economics", "Room 101", "", 0, "09:00", "11:00", false, {}}));
  EXPECT_EQ(reading.classes[1], (ReadClass{"Chemistry", "Hall B", "", 0, "11:00", "13:00", false, {}}));
  EXPECT_EQ(reading.classes[2], (ReadClass{"Statistics", "HS 1", "Tutorium", 1, "09:00", "11:00", false, {}}));
  EXPECT_EQ(reading.classes[3].subject, "Biologia");
  EXPECT_EQ(reading.classes[3].type, "Prática");
  EXPECT_EQ(reading.classes[3].start, "09:00");
  EXPECT_EQ(reading.classes[3].end, "11:00");
}

TEST(TimetableLayout, NothingReadableGivesNoClasses) {
  EXPECT_TRUE(readTimetableLayout({}, {}).classes.empty());
  EXPECT_TRUE(readTimetableLayout(wordsAt("Weekly timetable of the second term", 10, 10), {}).classes.empty());
}

TEST(TimetableLayout, ASubjectAPhotoMisreadByALetterIsSpeltAsThePagesLanguageSpellsIt) {
  std::vector<Word> words;
  append(words, wordsAt("Montag 09:00-10:30 Anatysis, Raum 2.14, Vorlesung", 10, 10));
  append(words, wordsAt("Dienstag 11:00-12:30 Betriebswirtschoft, HS 1", 10, 50));
  append(words, wordsAt("Mittwoch 08:00-10:00 Informatik, Labor 4", 10, 90));
  TimetableReading reading = readTimetableLayout(words, {});
  std::vector<std::string> subjects;
  for (const ReadClass& item : reading.classes) subjects.push_back(item.subject);
  EXPECT_EQ(subjects, (std::vector<std::string>{"Analysis", "Betriebswirtschaft", "Informatik"}));
}

TEST(TimetableLayout, AKindOfClassIsSpeltAsThePagesLanguageSpellsIt) {
  std::vector<Word> words;
  append(words, wordsAt("Segunda 09:00-10:30 Química, Sala 204, Pritica", 10, 10));
  append(words, wordsAt("Terça 11:00-12:30 Programação, Sala 3.1, Teoria", 10, 50));
  append(words, wordsAt("Quarta 08:00-10:00 Matemática, Sala 101, Seminário", 10, 90));
  TimetableReading reading = readTimetableLayout(words, {});
  std::vector<std::string> types;
  for (const ReadClass& item : reading.classes) types.push_back(item.type);
  // "Teoria" is Portuguese as printed; "Pratica" only a verb's form.
  EXPECT_EQ(types, (std::vector<std::string>{"Prática", "Teoria", "Seminário"}));
}

TEST(TimetableLayout, ARoomAPhotoRanIntoTheSubjectIsTheClasssRoom) {
  std::vector<Word> words;
  append(words, wordsAt("Monday 09:00-10:30 Philosophy Holl B", 10, 10));
  append(words, wordsAt("Tuesday 11:00-12:30 Microeconomics HalB", 10, 50));
  append(words, wordsAt("Wednesday 08:00-10:00 Statistics, Hall B", 10, 90));
  append(words, wordsAt("Thursday 08:00-10:00 Vitamin A", 10, 130));
  TimetableReading reading = readTimetableLayout(words, {});
  std::vector<std::pair<std::string, std::string>> read;
  for (const ReadClass& item : reading.classes) read.push_back({item.subject, item.room});
  EXPECT_EQ(read,
            (std::vector<std::pair<std::string, std::string>>{
                {"Philosophy", "Hall B"}, {"Microeconomics", "Hall B"}, {"Statistics", "Hall B"}, {"Vitamin A", ""}}));
}

TEST(ExamLayout, ASubjectAPhotoMisreadByALetterIsSpeltAsThePagesLanguageSpellsIt) {
  std::vector<Word> page = wordsAt("Calendario de ex\u00e1menes, enero 2027", 10, 10);
  append(page, wordsAt("12/01/2027 09:00 - 11:00 Estod\u00edstica, Aula 3", 10, 50));
  append(page, wordsAt("14/01/2027 09:00 - 11:00 \u00c1lgebro, Aula 12", 10, 90));
  append(page, wordsAt("15/01/2027 09:00 - 11:00 Derecho, Aula 12", 10, 130));
  std::vector<std::string> subjects;
  for (const ReadExam& exam : readExamLayout({page}, 2030)) subjects.push_back(exam.subject);
  EXPECT_EQ(subjects, (std::vector<std::string>{"Estad\u00edstica", "\u00c1lgebra", "Derecho"}));
}

TEST(ExamLayout, ALetterAPhotoMisreadInACodeIsTheOneItsSubjectNames) {
  std::vector<Word> page = wordsAt("Calendario de ex\u00e1menes, enero 2027", 10, 10);
  append(page, wordsAt("12/01/2027 09:00 - 11:00 BLO445 Biolog\u00eda, Aula 3", 10, 50));
  append(page, wordsAt("14/01/2027 09:00 - 11:00 GFO136 Geograf\u00eda, Aula 12", 10, 90));
  // A subject misread itself, beyond a letter, says nothing of its code.
  append(page, wordsAt("15/01/2027 09:00 - 11:00 ALG101 Aigorithenen, Aula 12", 10, 130));
  std::vector<std::string> codes;
  for (const ReadExam& exam : readExamLayout({page}, 2030)) codes.push_back(exam.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"BIO445", "GEO136", "ALG101"}));
}

TEST(ExamLayout, HeaderColumnsAndRowsWithoutHeader) {
  std::vector<Word> page;
  int x[] = {10, 200, 400, 550, 800, 1000, 1150};
  const char* header[] = {"Datum", "Zeit", "Code", "Fach", "Art", "Raum", "Bemerkungen"};
  for (int column = 0; column < 7; ++column) append(page, wordsAt(header[column], x[column], 10));
  const char* row[] = {"5. März", "13:00–14:00", "MAT2001", "Analysis II", "Klausur", "HS 1", "Taschenrechner"};
  for (int column = 0; column < 7; ++column) append(page, wordsAt(row[column], x[column], 50));
  std::vector<Word> loose = wordsAt("12/02/2027", 10, 10);
  append(loose, wordsAt("CS-201 Operating Systems", 300, 10));
  append(loose, wordsAt("Written exam", 800, 10));
  append(loose, wordsAt("Room 5", 1100, 10));

  std::vector<ReadExam> exams = readExamLayout({page, loose}, 2030);
  ASSERT_EQ(exams.size(), 2u);
  ReadExam first{"MAT2001", "Analysis II", "Klausur",        "2027-03-05", "13:00",
                 "14:00",   "HS 1",        "Taschenrechner", true,         "The year is not printed; check the date."};
  EXPECT_EQ(exams[0], first) << "the year comes from the other page";
  ReadExam second{
      "CS-201", "Operating Systems", "Written exam", "2027-02-12", std::nullopt, std::nullopt, "Room 5", "", false, ""};
  EXPECT_EQ(exams[1], second);
}

TEST(ExamLayout, APhotosMisreadCodesAndTimesAreMended) {
  std::vector<Word> page;
  int x[] = {10, 250, 600, 800, 1050};
  const char* header[] = {"Date", "Time", "Code", "Course", "Room"};
  for (int column = 0; column < 5; ++column) append(page, wordsAt(header[column], x[column], 10));
  struct Row {
    const char* time;
    const char* code;
    std::optional<std::string> start, end;
    std::string mendedCode;
  };
  const Row rows[] = {
      {"09:00 - 10:00", "MAT201", "09:00", "10:00", "MAT201"},
      {"09:00 ~ 10:00", "B10102", "09:00", "10:00", "BIO102"},  // the range's dash read as a tilde
      {"10830 - 12830", "STAI41", "10:30", "12:30", "STA141"},  // "10h30 - 12h30", the h read as 8
      {"1030 - 11h30", "$0C225", "10:30", "11:30", "SOC225"},   // the h lost
      {"4:00 PM - 600 PM", "CHI364", "16:00", "18:00", "CHI364"},
      {"10:00 ~ 8:30", "Eco17s", "08:30", "10:00", "ECO175"},  // read out of order
      {"", "CS-20", std::nullopt, std::nullopt, "CS-20"},      // no misread of the calendar's shape
  };
  int y = 50;
  for (const Row& row : rows) {
    append(page, wordsAt("12/03/2027", x[0], y));
    append(page, wordsAt(row.time, x[1], y));
    append(page, wordsAt(row.code, x[2], y));
    append(page, wordsAt("Analysis", x[3], y));
    append(page, wordsAt("Room 2027", x[4], y));
    y += 40;
  }
  std::vector<ReadExam> exams = readExamLayout({page}, 2030);
  ASSERT_EQ(exams.size(), std::size(rows));
  for (std::size_t index = 0; index < exams.size(); ++index) {
    EXPECT_EQ(exams[index].start, rows[index].start) << rows[index].time;
    EXPECT_EQ(exams[index].end, rows[index].end) << rows[index].time;
    EXPECT_EQ(exams[index].code, rows[index].mendedCode) << rows[index].code;
    EXPECT_EQ(exams[index].room, "Room 2027") << "a room's number is no time";
  }
}

TEST(ExamLayout, AHeadingAPhotoMisreadStillStartsItsColumn) {
  // The subject run into the time before it, as a photo narrows the gap between cells:
  // its heading tells where it begins, misread a letter or two off.
  const std::vector<std::string> headers[] = {
      {"Date", "Time", "Coune", "Type", "Room"},
      {"Datum", "Zeit", "Fsch", "Art", "Raum"},
      {"Fecha", "Hera", "Asignatura", "Aula"},
      // A misread heading that gives no subjects' column leaves the rows to their form.
      {"Fecha", "Hera", "Asagmatera", "Aula"},
  };
  for (const std::vector<std::string>& header : headers) {
    std::vector<Word> page;
    std::vector<int> x = {10, 150, 312, 600, 800};
    if (header.size() == 4) x.erase(x.begin() + 3);
    for (std::size_t column = 0; column < header.size(); ++column) append(page, wordsAt(header[column], x[column], 10));
    const char* rows[][2] = {{"09:30 - 12:30", "Marketing"}, {"10:30 - 12:00", "Statistics"}};
    for (int row = 0; row < 2; ++row) {
      int y = 50 + 40 * row;
      append(page, wordsAt("03/02/2026", x[0], y));
      append(page, wordsAt(std::string(rows[row][0]) + " " + rows[row][1], x[1], y));
      append(page, wordsAt("Room 305", x.back(), y));
    }
    std::vector<ReadExam> exams = readExamLayout({page}, 2030);
    ASSERT_EQ(exams.size(), 2u) << header[2];
    for (int row = 0; row < 2; ++row) {
      EXPECT_EQ(exams[row].subject, rows[row][1]) << header[2];
      EXPECT_EQ(exams[row].start, std::string(rows[row][0]).substr(0, 5)) << header[2];
      EXPECT_EQ(exams[row].room, "Room 305") << header[2];
    }
  }
}

TEST(ExamLayout, TheMarksASpeckLeftRoundASubjectGo) {
  struct Case {
    const char* line;
    const char* subject;
  };
  const Case cases[] = {
      {"12/03/2027 09:00 - 10:00 \"Data Structures, Room 305", "Data Structures"},
      {"12/03/2027 09:00 - 10:00 . Derecho, Aula 3", "Derecho"},
      {"12/03/2027 09:00 - 10:00 \u2018Sociology:, Hall B", "Sociology"},
      // A subject's own signs stay, and a subject all marks keeps its row.
      {"12/03/2027 09:00 - 10:00 C++ (Intro), HS 1", "C++ (Intro)"},
      {"12/03/2027 09:00 - 10:00 Analysis II, HS 1", "Analysis II"},
      {"12/03/2027 09:00 - 10:00 ., Aula 3", "."},
  };
  for (const Case& item : cases) {
    std::vector<ReadExam> exams = readExamLayout({wordsAt(item.line, 10, 10)}, 2030);
    ASSERT_EQ(exams.size(), 1u) << item.line;
    EXPECT_EQ(exams[0].subject, item.subject) << item.line;
    EXPECT_EQ(exams[0].start, "09:00") << item.line;
  }
}

TEST(ExamLayout, ADateWhoseMarkAPhotoLostUnderTheDateHeading) {
  std::vector<Word> page = wordsAt("Exam session July 2026", 10, 10);
  int x[] = {10, 150, 400, 700};
  const char* header[] = {"Date", "Time", "Course", "Room"};
  for (int column = 0; column < 4; ++column) append(page, wordsAt(header[column], x[column], 50));
  const char* rows[][4] = {{"1007", "10.00 - 12.00", "Thermodynamics", "Room 2.14"},
                           {"12007", "12.00 - 14.00", "Microeconomics", "Room 305"},
                           {"2026", "09.00 - 10.30", "Sociology", "Room 101"}};
  int y = 90;
  for (const auto& row : rows) {
    for (int column = 0; column < 4; ++column) append(page, wordsAt(row[column], x[column], y));
    y += 40;
  }
  std::vector<ReadExam> exams = readExamLayout({page}, 2030);
  ASSERT_EQ(exams.size(), 2u) << "\"2026\" makes no day";
  EXPECT_EQ(exams[0].date, "2026-07-10");
  EXPECT_EQ(exams[0].start, "10:00");
  EXPECT_EQ(exams[0].subject, "Thermodynamics");
  EXPECT_EQ(exams[1].date, "2026-07-12");
  EXPECT_EQ(exams[1].end, "14:00");
  EXPECT_EQ(exams[1].room, "Room 305");
  // Without a heading over them, four digits are no date.
  EXPECT_TRUE(readExamLayout({wordsAt("1007 10:00 - 12:00 Thermodynamics, Room 2.14", 10, 10)}, 2030).empty());
}

TEST(ExamLayout, TypeAndRoomUnderAnUnreadHeadingAreTakenFromTheSubject) {
  std::vector<Word> page = wordsAt("Datum", 10, 10);
  append(page, wordsAt("Code", 300, 10));
  append(page, wordsAt("Fach", 500, 10));
  append(page, wordsAt("10.03.2027", 10, 50));
  append(page, wordsAt("PHY3100", 300, 50));
  append(page, wordsAt("Physik II", 500, 50));
  append(page, wordsAt("Klausur", 750, 50));
  append(page, wordsAt("Raum 1.05", 950, 50));
  std::vector<ReadExam> exams = readExamLayout({page}, 2030);
  ASSERT_EQ(exams.size(), 1u);
  EXPECT_EQ(exams[0].subject, "Physik II");
  EXPECT_EQ(exams[0].type, "Klausur");
  EXPECT_EQ(exams[0].room, "Raum 1.05");
  EXPECT_EQ(exams[0].code, "PHY3100");
}

// A photo misreads the type's letters and runs the room into its column.
TEST(ExamLayout, TheTypeIsReadAsPrintedAndARoomInItsColumnIsTheRooms) {
  std::vector<Word> page = wordsAt("Datum", 10, 10);
  append(page, wordsAt("Fach", 300, 10));
  append(page, wordsAt("Art", 600, 10));
  append(page, wordsAt("Raum", 1200, 10));
  append(page, wordsAt("10.03.2027", 10, 50));
  append(page, wordsAt("Physik II", 300, 50));
  append(page, wordsAt("Mundlch", 600, 50));
  append(page, wordsAt("Raum 1.05", 1200, 50));
  append(page, wordsAt("12.03.2027", 10, 90));
  append(page, wordsAt("Chemie", 300, 90));
  append(page, wordsAt("Klausur HS 1", 600, 90));
  std::vector<ReadExam> exams = readExamLayout({page}, 2030);
  ASSERT_EQ(exams.size(), 2u);
  EXPECT_EQ(exams[0].type, "Mündlich");
  EXPECT_EQ(exams[0].room, "Raum 1.05");
  EXPECT_EQ(exams[1].type, "Klausur");
  EXPECT_EQ(exams[1].room, "HS 1");
}

TEST(ExamLayout, ARowWhoseDateAPhotoReadWithACommaIsKept) {
  std::vector<Word> page;
  int x[] = {10, 200, 420, 600, 900};
  const char* header[] = {"Date", "Heure", "Code", "Matière", "Salle"};
  const char* rows[][5] = {{"02.04.2027", "09:00 - 11:00", "MAT101", "Analyse", "Salle 12"},
                           {"05,04.2027", "14:00 - 16:00", "PHY202", "Optique", "Salle 3"}};
  for (int column = 0; column < 5; ++column) {
    append(page, wordsAt(header[column], x[column], 10));
  }
  int y = 50;
  for (const auto& row : rows) {
    for (int column = 0; column < 5; ++column) {
      append(page, wordsAt(row[column], x[column], y));
    }
    y += 40;
  }
  std::vector<ReadExam> exams = readExamLayout({page}, 2030);
  ASSERT_EQ(exams.size(), 2u);
  EXPECT_EQ(exams[1].date, "2027-04-05");
  EXPECT_EQ(exams[1].start, "14:00");
  EXPECT_EQ(exams[1].code, "PHY202");
  EXPECT_EQ(exams[1].subject, "Optique");
}

// Cells one after the other at wide gaps, as a calendar typed with spaces sets them.
std::vector<Word> cellsAt(const std::vector<std::string>& cells, int y) {
  std::vector<Word> words;
  int x = 10;
  for (const std::string& cell : cells) {
    append(words, wordsAt(cell, x, y));
    x = words.back().box.x + words.back().box.width + 40;
  }
  return words;
}

// The date's heading lost in a photo's shadow: the dates stand under the heading
// beside it, and each row keeps its date.
TEST(ExamLayout, RowsUnderAHeaderWhoseDateHeadingWasNotRead) {
  int x[] = {10, 200, 400, 650, 800};
  const char* header[] = {"Heure", "Matière", "Épreuve", "Salle"};
  std::vector<Word> page;
  for (int column = 0; column < 4; ++column) append(page, wordsAt(header[column], x[column + 1], 10));
  const char* first[] = {"04.04.2026", "", "Sociologie", "Examen", "Salle B12"};
  const char* second[] = {"07.04.2026", "10:00 - 11:00", "Gestion", "Partiel", "Salle C4"};
  for (int column = 0; column < 5; ++column) {
    append(page, wordsAt(first[column], x[column], 50));
    append(page, wordsAt(second[column], x[column], 90));
  }
  std::vector<ReadExam> exams = readExamLayout({page}, 2030);
  ASSERT_EQ(exams.size(), 2u);
  EXPECT_EQ(exams[0], (ReadExam{.subject = "Sociologie", .type = "Examen", .date = "2026-04-04", .room = "Salle B12"}));
  EXPECT_EQ(exams[1], (ReadExam{.subject = "Gestion",
                                .type = "Partiel",
                                .date = "2026-04-07",
                                .start = "10:00",
                                .end = "11:00",
                                .room = "Salle C4"}));
}

// A heading lost on a photo (a short word on a dark band, a faded one): the cells that
// start at one place in the rows, away from every heading, are a column of the field
// they tell, and no longer run into the column before.
TEST(ExamLayout, AColumnWhoseHeadingWasNotReadIsFoundFromItsCells) {
  struct Case {
    const char* lost;
    std::vector<const char*> headings;
  };
  int x[] = {10, 150, 350, 550, 750, 950};
  const char* headings[] = {"Data", "Ora", "Codice", "Insegnamento", "Tipo", "Aula"};
  const char* rows[][6] = {{"05.06.2027", "16:00 - 17:30", "BIO328", "Biologia", "Orale", "Aula Magna"},
                           {"07.06.2027", "12:30 - 15:30", "FIS232", "Fisica", "Scritto", "Aula 4"},
                           {"10.06.2027", "12:30 - 13:30", "ANA331", "Analisi", "Esame", "Aula 2"}};
  for (int lost = 1; lost < 6; ++lost) {
    std::vector<Word> page;
    for (int column = 0; column < 6; ++column) {
      if (column != lost) append(page, wordsAt(headings[column], x[column], 10));
    }
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 6; ++column) append(page, wordsAt(rows[row][column], x[column], 50 + 40 * row));
    }
    std::vector<ReadExam> exams = readExamLayout({page}, 2030);
    ASSERT_EQ(exams.size(), 3u) << "lost " << headings[lost];
    for (int row = 0; row < 3; ++row) {
      std::string times = rows[row][1];
      ReadExam expected{.code = rows[row][2],
                        .subject = rows[row][3],
                        .type = rows[row][4],
                        .date = "2027-06-" + std::string(rows[row][0]).substr(0, 2),
                        .start = times.substr(0, 5),
                        .end = times.substr(8, 5),
                        .room = rows[row][5]};
      EXPECT_EQ(exams[row], expected) << "lost " << headings[lost] << ", row " << row;
    }
  }
}

// What a photo does to a row's date and room: a weekday that is also a month's short
// name before the date, "Sala" read "Sata", "A12" read "Al2".
TEST(ExamLayout, WeekdaysThatNameAMonthAndMisreadRoomsAreMended) {
  struct Case {
    std::vector<std::string> cells;
    const char* date;
    const char* room;
  };
  const Case cases[] = {
      {{"Mar 26/01/2027", "8h30 - 10h00", "Química", "Escrito", "Aula B2"}, "2027-01-26", "Aula B2"},
      {{"Mar 26 enero 2027", "Química", "Aula B2"}, "2027-01-26", "Aula B2"},
      {{"Seg 13/09/2027", "08:30 - 11:30", "Matemática", "Sata 3.1"}, "2027-09-13", "Sala 3.1"},
      {{"03/03/2026", "16h00 - 17h00", "Linear Algebra", "Written exam", "Room Al2"}, "2026-03-03", "Room A12"},
      {{"04/03/2026", "Cell Biology", "Room 101"}, "2026-03-04", "Room 101"},
      {{"05/03/2026", "Statistics", "Lab 4"}, "2026-03-05", "Lab 4"},
  };
  for (const Case& item : cases) {
    std::vector<ReadExam> exams = readExamLayout({cellsAt(item.cells, 10)}, 2030);
    ASSERT_EQ(exams.size(), 1u) << item.cells.front();
    EXPECT_EQ(exams[0].date, item.date) << item.cells.front();
    EXPECT_EQ(exams[0].room, item.room) << item.cells.front();
  }
}

// Rows read without their header: the weekday printed with the date is no subject.
TEST(ExamLayout, AWeekdayPrintedBeforeTheDateIsNotTheSubject) {
  struct Case {
    std::vector<std::string> cells;
    const char* date;
    const char* subject;
  };
  const Case cases[] = {
      {{"Dimarts, 4 de agost de 2026", "09:00 – 12:00", "Matemàtiques", "Aula 3"}, "2026-08-04", "Matemàtiques"},
      {{"Dom 05/09/2027", "12:30 - 13:30", "Química"}, "2027-09-05", "Química"},
      {{"Lunedì 26 ottobre 2026", "08:00 - 10:00", "ANA224", "Analisi", "Orale"}, "2026-10-26", "Analisi"},
      {{"12/02/2027", "Marketing", "Sala 12"}, "2027-02-12", "Marketing"},
  };
  for (const Case& item : cases) {
    std::vector<ReadExam> exams = readExamLayout({cellsAt(item.cells, 10)}, 2030);
    ASSERT_EQ(exams.size(), 1u) << item.cells.front();
    EXPECT_EQ(exams[0].date, item.date) << item.cells.front();
    EXPECT_EQ(exams[0].subject, item.subject) << item.cells.front();
  }
}

// The long date and times push every cell right of its heading: the cells take the
// headings in order.
TEST(ExamLayout, CellsSetApartBySpacesTakeTheHeadingsInOrder) {
  std::vector<Word> page = cellsAt({"Date", "Time", "Code", "Course", "Type", "Room"}, 10);
  append(page, cellsAt({"12/05/2025", "09:00-11:00", "PHY101", "Physics", "Written exam", "Room 1.05"}, 50));
  append(page, cellsAt({"14/05/2025", "14:00-16:00", "LAT210", "Medieval Latin", "Oral exam", "Room 2.10"}, 90));
  std::vector<ReadExam> exams = readExamLayout({page}, 2030);
  ASSERT_EQ(exams.size(), 2u);
  ReadExam first{"PHY101", "Physics", "Written exam", "2025-05-12", "09:00", "11:00", "Room 1.05", "", false, ""};
  EXPECT_EQ(exams[0], first);
  ReadExam second{"LAT210", "Medieval Latin", "Oral exam", "2025-05-14", "14:00", "16:00", "Room 2.10", "", false, ""};
  EXPECT_EQ(exams[1], second);
}

TEST(ExamLayout, YearlessDatesAreFlagged) {
  std::vector<ReadExam> exams = readExamLayout({wordsAt("3 June   MATH101 Calculus", 10, 10)}, 2031);
  ASSERT_EQ(exams.size(), 1u);
  EXPECT_EQ(exams[0].date, "2031-06-03");
  EXPECT_TRUE(exams[0].flagged);
  EXPECT_FALSE(exams[0].flagReason.empty());
}

// A date without its year takes it from its own page: its dated rows first, then the
// session's title; the other pages and this year only when the page gives none.
TEST(ExamLayout, YearlessDatesTakeTheYearOfTheirPage) {
  struct Case {
    const char* name;
    std::vector<std::vector<Word>> pages;
    std::string date;  // of the year-less row, which is the last of the last page
  };
  auto page = [](std::initializer_list<const char*> lines) {
    std::vector<Word> words;
    int y = 10;
    for (const char* line : lines) append(words, wordsAt(line, 10, y)), y += 40;
    return words;
  };
  const Case cases[] = {
      {"session title", {page({"Convocatoria de octubre 2027", "03/10   PRO391 Programacion"})}, "2027-10-03"},
      {"title in another language", {page({"Session de janvier 2026", "12/01   Analyse"})}, "2026-01-12"},
      {"dated rows before the title",
       {page({"Exams October 2027", "2028-10-02   Physics", "2028-10-04   Chemistry", "5 October   Biology"})},
       "2028-10-05"},
      {"own page before the others",
       {page({"2029-05-02   Physics", "2029-05-03   Chemistry"}), page({"Exams June 2027", "4 June   Biology"})},
       "2027-06-04"},
      {"other pages when its own gives none",
       {page({"2029-05-02   Physics"}), page({"4 June   Biology"})},
       "2029-06-04"},
      {"a year without a month is no title", {page({"Room 2027 exams", "4 June   Biology"})}, "2031-06-04"},
  };
  for (const Case& item : cases) {
    std::vector<ReadExam> exams = readExamLayout(item.pages, 2031);
    ASSERT_FALSE(exams.empty()) << item.name;
    EXPECT_EQ(exams.back().date, item.date) << item.name;
    EXPECT_TRUE(exams.back().flagged) << item.name;
  }
}

TEST(PosterLayout, TallestTextIsTheTitleAndTheRestIsFoundByForm) {
  using namespace std::chrono;
  std::vector<Word> words = wordsAt("Spring Concert", 10, 10, 80);
  append(words, wordsAt("Friday, 12 March", 10, 200, 30));
  append(words, wordsAt("19:00 – 22:00", 10, 260, 30));
  append(words, wordsAt("Where: Main Hall", 10, 320, 30));
  append(words, wordsAt("Free entry for students.", 10, 380, 24));
  append(words, wordsAt("www.example.org/concert", 10, 440, 24));
  std::optional<ReadEvent> event = readPosterLayout(words, year{2027} / 4 / 1);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->title, "Spring Concert");
  EXPECT_EQ(event->date, "2028-03-12") << "a date without a year is the next one from today";
  EXPECT_EQ(event->start, "19:00");
  EXPECT_EQ(event->end, "22:00");
  EXPECT_EQ(event->location, "Main Hall");
  EXPECT_EQ(event->url, "www.example.org/concert");
  EXPECT_EQ(event->description, "Free entry for students.");
  EXPECT_TRUE(event->uncertain);
  EXPECT_EQ(event->uncertainReason, "Check the date.");
}

// Boxes as the engine gives them for a two-line title on a colour band: the band
// comes as a word of spaces over both lines.
TEST(PosterLayout, ATwoLineTitleOverABandKeepsItsLinesInOrder) {
  using namespace std::chrono;
  std::vector<Word> words = {
      {"Robotics", {82, 90, 350, 62}, 95}, {" ", {32, 32, 1036, 274}, 95}, {"Workshop", {76, 182, 403, 78}, 95}};
  append(words, wordsAt("18:00 – 20:00", 76, 420, 30));
  std::optional<ReadEvent> event = readPosterLayout(words, year{2027} / 4 / 1);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->title, "Robotics Workshop");
  EXPECT_EQ(event->start, "18:00");
}

TEST(PosterLayout, PlaceLabelsOfEveryLanguage) {
  using namespace std::chrono;
  struct Case {
    const char* line;
    const char* location;
  };
  const Case cases[] = {
      {"Where: Main Hall", "Main Hall"}, {"Lieu : Salle B12", "Salle B12"}, {"Lieu: Amphi A", "Amphi A"},
      {"Ort : Raum 1", "Raum 1"},        {"Lugar: Aula 21", "Aula 21"},     {"Lloc :Aula 12", "Aula 12"},
      {"at Main Hall", "Main Hall"},     {"Lieutenant: none", ""},          {"Lieu :", ""}};
  for (const Case& item : cases) {
    std::vector<Word> words = wordsAt("Open Day", 10, 10, 60);
    append(words, wordsAt(item.line, 10, 100, 24));
    std::optional<ReadEvent> event = readPosterLayout(words, year{2027} / 5 / 5);
    ASSERT_TRUE(event) << item.line;
    EXPECT_EQ(event->location, item.location) << item.line;
  }
}

TEST(PosterLayout, RelativeDaysCountFromToday) {
  using namespace std::chrono;
  year_month_day today = year{2027} / 5 / 5;  // a Wednesday
  struct Case {
    const char* line;
    const char* date;
  };
  const Case cases[] = {{"Tomorrow 18:00", "2027-05-06"},
                        {"heute ab 20h", "2027-05-05"},
                        {"Friday 21h", "2027-05-07"},
                        {"Lunes 9h", "2027-05-10"},
                        {"2027-06-01", "2027-06-01"}};
  for (const Case& item : cases) {
    std::vector<Word> words = wordsAt("Open Day", 10, 10, 60);
    append(words, wordsAt(item.line, 10, 100, 24));
    std::optional<ReadEvent> event = readPosterLayout(words, today);
    ASSERT_TRUE(event) << item.line;
    EXPECT_EQ(event->date, item.date) << item.line;
  }
  EXPECT_FALSE(readPosterLayout({}, today));
}

// The cells of a days-down grid: which classes a cell holds, and which day it is on.

// Classes of one colour side by side make one fill, and a ruling a photo lost one cell:
// a paper gap down through the cell's lines with a subject right of it parts them, a
// room set apart on the subject's line does not.
TEST(DaysDownCells, ACellOfClassesSideBySideIsAClassEach) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, cv::Point>> lines;
    std::vector<ReadClass> classes;
  };
  const Case cases[] = {
      {"two classes",
       {{"Mathe", {330, 160}}, {"Raum 1", {330, 184}}, {"Physik", {450, 160}}, {"Raum 2", {450, 184}}},
       {{"Mathe", "Raum 1", "", 1, "09:00", "10:00", false, {}},
        {"Physik", "Raum 2", "", 1, "10:00", "12:00", false, {}}}},
      {"two classes with their times",
       {{"Mathe", {330, 160}}, {"09:00 - 11:00", {330, 184}}, {"Physik", {570, 160}}, {"11:00 - 12:00", {570, 184}}},
       {{"Mathe", "", "", 1, "09:00", "11:00", false, {}}, {"Physik", "", "", 1, "11:00", "12:00", false, {}}}},
      {"a room set apart",
       {{"Statistik", {330, 160}}, {"HS 1", {500, 160}}},
       {{"Statistik", "HS 1", "", 1, "09:00", "12:00", false, {}}}},
  };
  for (const Case& item : cases) {
    std::vector<Word> words;
    appendHourLabelsAcross(words);
    append(words, wordsAt("Montag", 10, 60));
    append(words, wordsAt("Dienstag", 10, 160));
    for (const auto& [text, at] : item.lines) append(words, wordsAt(text, at.x, at.y));
    TimetableReading reading = readTimetableLayout(words, {{{320, 150, 360, 100}, {}}});
    EXPECT_EQ(reading.classes, item.classes) << item.name;
  }
}

// A cell's padding over its text reaches above where its day's label tells the row
// begins: the cell is on the day its text stands in.
TEST(DaysDownCells, ACellPaddedAboveItsTextIsOnItsTextsDay) {
  std::vector<Word> words;
  appendHourLabelsAcross(words);
  append(words, wordsAt("Montag", 10, 60));
  append(words, wordsAt("Dienstag", 10, 160));
  append(words, wordsAt("Mechanik", 330, 60));
  TimetableReading reading = readTimetableLayout(words, {{{320, 34, 240, 100}, {}}});
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0], (ReadClass{"Mechanik", "", "", 0, "09:00", "11:00", false, {}}));
}

TEST(PosterLayout, Links) {
  EXPECT_EQ(findLink("Tickets at https://example.org/t?id=4."), "https://example.org/t?id=4");
  EXPECT_EQ(findLink("see www.uni.example.de"), "www.uni.example.de");
  EXPECT_EQ(findLink("fest.example.cat/programa"), "fest.example.cat/programa");
  EXPECT_EQ(findLink("Write to info@example.org"), std::nullopt);
  EXPECT_EQ(findLink("Room 2.14 at 9.30"), std::nullopt);
}

}  // namespace
}  // namespace quorvel::server::reader
