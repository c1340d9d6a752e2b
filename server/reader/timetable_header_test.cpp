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

}  // namespace
}  // namespace quorvel::server::reader
