// The days over a grid's columns, as a photo reads its header.
#include "server/reader/testing/placed_words.h"
#include "server/reader/timetable_layout.h"

#include <gtest/gtest.h>

namespace quorvel::server::reader {
namespace {

using testing::append;
using testing::wordsAt;

// A header of `names`, the first over the times down the side and the rest over columns
// 280 px apart from x = 467 (their centres), a label at 08:00 and 09:00 down the side,
// and a class under the first day's column and under the fourth's.
std::vector<Word> drawHeaderOver(const std::vector<std::string>& names) {
  std::vector<Word> words;
  for (std::size_t index = 0; index < names.size(); ++index) {
    int centre = index == 0 ? 187 : 467 + 280 * int(index - 1);
    int width = int(names[index].size()) * 12;
    append(words, wordsAt(names[index], centre - width / 2, 140));
  }
  append(words, wordsAt("08:00", 62, 220));
  append(words, wordsAt("09:00", 62, 295));
  append(words, wordsAt("10:00", 62, 372));
  append(words, wordsAt("Història", 343, 222));
  append(words, wordsAt("Química", 1182, 297));
  return words;
}

// The names stand evenly spaced in the week's order: a name misread as another day's,
// "Di" for the Catalan "Dl", "Mi" for "Mo", or as no name ("Or", "oj"), keeps its
// column, and the one over the times down the side ("Hora") is no day's.
TEST(HeaderDays, AMisreadNameKeepsItsPlaceInTheWeek) {
  struct Case {
    const char* name;
    std::vector<std::string> header;
  };
  const Case cases[] = {
      {"Catalan, as drawn", {"Hora", "Dl", "Dt", "Dc", "Dj", "Dv"}},
      {"Catalan, Monday read as Tuesday's German name", {"Hora", "Di", "Dt", "Dc", "Dj", "Dv"}},
      {"Catalan photo, two names read, one of them a day off", {"Hora", "Di", "Or", "De", "Dj", "Ov"}},
      {"Catalan photo, Thursday garbled", {"Hora", "Di", "De", "De", "oj", "Dv"}},
      {"German, Monday read as Wednesday", {"Zeit", "Mi", "Dl", "Ml", "Oo", "Fr"}},
      {"French, Tuesday and Thursday a letter off", {"Heure", "Lun", "Mor", "Mer", "Jeo", "Ven"}},
      {"Italian, Monday read as Tuesday", {"Ora", "Mar", "Mor", "Mer", "Gio", "Ven"}},
      {"Portuguese, two names garbled", {"Hora", "Seg", "Tor", "Qua", "Oui", "Sex"}},
  };
  for (const Case& item : cases) {
    TimetableReading reading = readTimetableLayout(drawHeaderOver(item.header), {});
    ASSERT_EQ(reading.classes.size(), 2u) << item.name;
    EXPECT_EQ(reading.classes[0], (ReadClass{"Història", "", "", 0, "08:00", "09:00", true, {}})) << item.name;
    EXPECT_EQ(reading.classes[1], (ReadClass{"Química", "", "", 3, "09:00", "10:00", true, {}})) << item.name;
  }
}

// A header of the names of a week, each `inset` px right of its column's left edge,
// over columns 300 px wide from x = 200, with `side` down the side at `sideX`, a line
// a row from 08:00, and classes on Monday at 08:00 and 10:00 and on Thursday at 09:00,
// their text at the columns' left; a side of no lines leaves the times in the cells.
std::vector<Word> drawWeekBeside(const std::vector<std::string>& side, int sideX, int inset) {
  std::vector<Word> words;
  const char* names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
  for (int day = 0; day < 5; ++day) append(words, wordsAt(names[day], 200 + inset + 300 * day, 140));
  for (std::size_t row = 0; row < side.size(); ++row) append(words, wordsAt(side[row], sideX, 220 + 75 * int(row)));
  struct Placed {
    const char* subject;
    int day;
    int row;
    const char* times;
  };
  for (Placed item : {Placed{"Analysis", 0, 0, "08:00 - 09:00"}, Placed{"Physics", 0, 2, "10:00 - 11:00"},
                      Placed{"Chemistry", 3, 1, "09:00 - 10:00"}}) {
    int x = 208 + 300 * item.day, y = 222 + 75 * item.row;
    append(words, wordsAt(item.subject, x, y));
    if (side.empty()) append(words, wordsAt(item.times, x, y + 28));
  }
  return words;
}

// A name at the left of a wide column puts its half pitch over the times down the side:
// Monday's column begins right of them, whatever the pitch says. On a page without
// them it stays where the pitch puts it, though the times in its cells stand left of
// its name.
TEST(HeaderDays, TheFirstDaysColumnBeginsRightOfTheTimesDownTheSide) {
  struct Case {
    const char* name;
    std::vector<std::string> side;
    int sideX;
    int inset;
  };
  const Case cases[] = {
      {"labels reaching over the half pitch", {"08:00", "09:00", "10:00", "11:00"}, 90, 20},
      {"labels inside the half pitch", {"08:00", "09:00", "10:00", "11:00"}, 40, 20},
      {"twelve-hour labels, the AM over the half pitch", {"8:00 AM", "9:00 AM", "10:00 AM", "11:00 AM"}, 40, 20},
      {"ranges, their ends over the half pitch",
       {"08:00 - 09:00", "09:00 - 10:00", "10:00 - 11:00", "11:00 - 12:00"},
       40,
       20},
      {"no labels, the times in the cells left of a centred name", {}, 0, 110},
  };
  for (const Case& item : cases) {
    TimetableReading reading = readTimetableLayout(drawWeekBeside(item.side, item.sideX, item.inset), {});
    bool byLabels = !item.side.empty();
    ASSERT_EQ(reading.classes.size(), 3u) << item.name;
    EXPECT_EQ(reading.classes[0], (ReadClass{"Analysis", "", "", 0, "08:00", "09:00", byLabels, {}})) << item.name;
    EXPECT_EQ(reading.classes[1], (ReadClass{"Physics", "", "", 0, "10:00", "11:00", byLabels, {}})) << item.name;
    EXPECT_EQ(reading.classes[2], (ReadClass{"Chemistry", "", "", 3, "09:00", "10:00", byLabels, {}})) << item.name;
  }
}

}  // namespace
}  // namespace quorvel::server::reader
