#include "server/reader/written_dates.h"
#include "server/reader/exam_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::server::reader {
namespace {

TEST(WrittenDates, ADayWithOneMarkAPhotoReadAsAComma) {
  struct Case {
    const char* text;
    std::optional<std::string> day;  // "yyyy-MM-dd"
  };
  const Case cases[] = {
      {"05,04.2027", "2027-04-05"},
      {"05.04,2027", "2027-04-05"},
      {"5,4.2027", "2027-04-05"},
      {"12,02/2027", "2027-02-12"},
      {"12/02,2027 09:00", "2027-02-12"},
      // A comma between numbers alone, and commas for both marks, are no date.
      {"12,5", std::nullopt},
      {"3,5,2027", std::nullopt},
      {"05,04.27", std::nullopt},
      {"05,04.1850", std::nullopt},
      {"05,04-2027", std::nullopt},
      {"31,02.2027", std::nullopt},
      {"105,04.2027", std::nullopt},
  };
  for (const Case& item : cases) {
    std::vector<FoundDate> found = findDates(item.text);
    ASSERT_EQ(found.size(), item.day ? 1u : 0u) << item.text;
    if (found.empty()) continue;
    EXPECT_EQ(formatDay(found[0].year.value_or(0), found[0].month, found[0].day), *item.day) << item.text;
    EXPECT_EQ(found[0].position, 0u) << item.text;
    std::string_view text = item.text;
    EXPECT_EQ(found[0].length, text.substr(0, text.find(' ')).size()) << item.text;
  }
}

// The words of `text` on one line from (x, y), 12 px a letter.
std::vector<Word> printedAt(const std::string& text, int x, int y) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = std::min(text.size(), text.find(' ', at));
    int width = int(end - at) * 12;
    words.push_back({text.substr(at, end - at), {x, y, width, 20}, 95});
    x += width + 10;
    at = end + 1;
  }
  return words;
}

TEST(WrittenDates, AnExamRowWhoseDateAPhotoReadWithACommaIsKept) {
  std::vector<Word> page;
  int x[] = {10, 200, 420, 600, 900};
  const char* header[] = {"Date", "Heure", "Code", "Matière", "Salle"};
  const char* rows[][5] = {{"02.04.2027", "09:00 - 11:00", "MAT101", "Analyse", "Salle 12"},
                           {"05,04.2027", "14:00 - 16:00", "PHY202", "Optique", "Salle 3"}};
  for (int column = 0; column < 5; ++column) {
    std::vector<Word> words = printedAt(header[column], x[column], 10);
    page.insert(page.end(), words.begin(), words.end());
  }
  int y = 50;
  for (const auto& row : rows) {
    for (int column = 0; column < 5; ++column) {
      std::vector<Word> words = printedAt(row[column], x[column], y);
      page.insert(page.end(), words.begin(), words.end());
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

}  // namespace
}  // namespace quorvel::server::reader
