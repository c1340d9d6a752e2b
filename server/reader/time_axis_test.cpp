// The times of a class, from the labels down a grid's side and the edges of its block.
#include "server/reader/testing/placed_words.h"
#include "server/reader/timetable_layout.h"

#include <gtest/gtest.h>

namespace quorvel::server::reader {
namespace {

using testing::append;
using testing::wordsAt;

// Monday and Tuesday across the top of an unruled page, and a label down the side for
// each of `labels`, in rows of 60 px from y = 50.
void drawSideLabels(std::vector<Word>& words, const std::vector<std::string>& labels) {
  append(words, wordsAt("Lunes", 150, 10));
  append(words, wordsAt("Martes", 350, 10));
  for (std::size_t row = 0; row < labels.size(); ++row) append(words, wordsAt(labels[row], 10, 50 + int(row) * 60 + 8));
}

// On a page without rulings, a label down the side stands where its text does, a
// cell's padding under its row's top, and a class's fill where its row begins: the
// fill is placed by its text as the labels are, and a class at half past begins there.
TEST(TimeAxis, AFillIsPlacedByItsTextAsTheLabelsAre) {
  struct Case {
    const char* name;
    int top, bottom;  // of the fill, past 08:00's row top at y = 50
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {"from half past, between two labels", 90, 180, "09:30", "11:00"},
      {"on the hours", 240, 360, "12:00", "14:00"},
  };
  for (const Case& item : cases) {
    std::vector<Word> words;
    std::vector<TableCell> cells;
    drawSideLabels(words, {"08:00", "09:00", "10:00", "11:00", "12:00", "13:00", "14:00", "15:00"});
    append(words, wordsAt("Física", 110, 50 + item.top + 8));
    append(words, wordsAt("Aula 3", 110, 50 + item.top + 30));
    cells.push_back({{100, 50 + item.top, 200, item.bottom - item.top}, "#CAFFBF"});
    TimetableReading reading = readTimetableLayout(words, cells);
    ASSERT_EQ(reading.classes.size(), 1u) << item.name;
    EXPECT_EQ(reading.classes[0].start, item.start) << item.name;
    EXPECT_EQ(reading.classes[0].end, item.end) << item.name;
  }
}

// An unruled grid of half hours whose cells print their own ranges: a class's type and
// room stand level with the next half hour's label, inside the class's range, and are
// the class's, not a class of their own.
TEST(TimeAxis, AClassRunsOnOverTheRowsOfItsOwnRange) {
  std::vector<Word> words;
  drawSideLabels(words, {"8h00 - 8h30", "8h30 - 9h00", "9h00 - 9h30", "9h30 - 10h00", "10h00 - 10h30"});
  append(words, wordsAt("Geografia", 110, 58));
  append(words, wordsAt("8h00 - 9h30", 110, 84));
  append(words, wordsAt("TP · Aula 1.2", 110, 118));
  append(words, wordsAt("Física", 290, 118));
  append(words, wordsAt("8h30 - 9h30", 290, 144));
  append(words, wordsAt("TP · Aula 12", 290, 178));
  // The next class, at the row its range ends on.
  append(words, wordsAt("Economia", 290, 238));
  append(words, wordsAt("9h30 - 10h30", 290, 264));
  append(words, wordsAt("TP · Aula 3", 290, 298));
  TimetableReading reading = readTimetableLayout(words, {});
  std::vector<std::string> read;
  for (const ReadClass& item : reading.classes) {
    read.push_back(item.subject + ", " + item.room + ", " + item.start + "-" + item.end);
  }
  EXPECT_EQ(read, (std::vector<std::string>{"Geografia, Aula 1.2, 08:00-09:30", "Física, Aula 12, 08:30-09:30",
                                            "Economia, Aula 3, 09:30-10:30"}));
}

// Half-hour rows whose side labels a photo misread to a time another row prints: the
// second label lost its start ("03. 09:00" for "08:30 – 09:00"), or read as the next
// row's time. Of two labels of one time, the one whose row fits its neighbours' step
// is the time's, and a range label's lone time is its end where its row says so.
TEST(TimeAxis, OfTwoLabelsOfOneTimeTheRowsOwnIsKept) {
  struct Case {
    const char* name;
    std::vector<std::string> labels;
    bool ruled;
  };
  const Case cases[] = {
      {"a range that lost its start",
       {"08:00 – 08:30", "03. 09:00", "09:00 – 09:30", "09:30 – 10:00", "10:00 – 10:30"},
       false},
      {"a ruled range that lost its start",
       {"08:00 – 08:30", "03. 09:00", "09:00 – 09:30", "09:30 – 10:00", "10:00 – 10:30"},
       true},
      {"a time read as the next row's", {"08:00", "09:00", "09:00", "09:30", "10:00", "10:30"}, false},
      {"the first time read as the next row's", {"08:30", "08:30", "09:00", "09:30", "10:00", "10:30"}, false},
  };
  for (const Case& item : cases) {
    // Rows of 50 px from y = 50 under "Time", "Monday" and "Tuesday".
    std::vector<Word> words;
    std::vector<TableCell> cells;
    append(words, wordsAt("Time", 10, 10, 16));
    append(words, wordsAt("Monday", 250, 10, 16));
    append(words, wordsAt("Tuesday", 450, 10, 16));
    for (std::size_t row = 0; row < item.labels.size(); ++row) {
      int y = 50 + int(row) * 50;
      append(words, wordsAt(item.labels[row], 5, y + 8, 16));
      if (item.ruled) cells.push_back({{0, y, 180, 50}, {}});
    }
    // Monday 08:00–09:00 over two rows; Tuesday 08:30–09:00 and 09:00–09:30, a row each.
    const char* physics[] = {"Physics", "Dr. Weber", "Lab 4", "Lecture"};
    for (int line = 0; line < 4; ++line) append(words, wordsAt(physics[line], 210, 58 + line * 24, 16));
    append(words, wordsAt("Chemistry", 410, 108, 16));
    append(words, wordsAt("Lab 2", 410, 124, 16));
    append(words, wordsAt("Biology", 410, 158, 16));
    append(words, wordsAt("Lab 3", 410, 174, 16));
    if (item.ruled) {
      cells.push_back({{200, 50, 200, 100}, {}});
      cells.push_back({{400, 100, 200, 50}, {}});
      cells.push_back({{400, 150, 200, 50}, {}});
    }
    TimetableReading reading = readTimetableLayout(words, cells);
    std::vector<std::string> read;
    for (const ReadClass& found : reading.classes) {
      read.push_back(found.subject + " " + std::to_string(found.day) + " " + found.start + "-" + found.end);
    }
    EXPECT_EQ(read,
              (std::vector<std::string>{"Physics 0 08:00-09:00", "Chemistry 1 08:30-09:00", "Biology 1 09:00-09:30"}))
        << item.name;
  }
}

// A ruled grid whose rows grow to hold their classes: a class running to the foot of the
// grid ends where the last label's row does, not on the slope of the taller rows above.
TEST(TimeAxis, AClassToTheFootOfTheGridEndsWithTheLastRow) {
  std::vector<Word> words;
  std::vector<TableCell> cells;
  append(words, wordsAt("Zeit", 10, 10));
  append(words, wordsAt("Montag", 250, 10));
  append(words, wordsAt("Dienstag", 450, 10));
  const std::pair<const char*, int> rows[] = {{"08:00", 50}, {"09:00", 150}, {"10:00", 250}, {"11:00", 310}};
  for (const auto& [label, top] : rows) {
    append(words, wordsAt(label, 10, top + 8));
    cells.push_back({{0, top, 200, top < 250 ? 100 : 60}, {}});
  }
  append(words, wordsAt("Statistik", 410, 258));
  cells.push_back({{400, 250, 200, 120}, "#CAFFBF"});
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0].start, "10:00");
  EXPECT_EQ(reading.classes[0].end, "12:00");
}

// A photo's side labels as one read them: most lost their "h" or had it read as a
// digit, "13800" and "1500" for 13h00 and 15h00, and of the two read whole one is a
// misread, "17h00" for 12h00. The digits are the hours they stand for, and the misread
// label is off their rise.
TEST(TimeAxis, SideLabelsThatLostTheirMarkAreTheirHours) {
  std::vector<Word> words;
  drawSideLabels(words, {"8hoo 7", "x", "10h00", "Lihoo", "17h00", "13800", "14800", "1500", "1600", "170"});
  append(words, wordsAt("Statistics", 110, 50 + 5 * 60 + 8));
  append(words, wordsAt("Room 305", 110, 50 + 5 * 60 + 30));
  std::vector<TableCell> cells{{{100, 50 + 5 * 60, 200, 120}, "#D2DAF5"}};
  TimetableReading reading = readTimetableLayout(words, cells);
  ASSERT_EQ(reading.classes.size(), 1u);
  EXPECT_EQ(reading.classes[0].start, "13:00");
  EXPECT_EQ(reading.classes[0].end, "15:00");
}

}  // namespace
}  // namespace quorvel::server::reader
