/*
 * Runs findDates over short strings of numbers joined by commas, colons, dots, slashes and dashes,
 * and checks either the day with the place and length of its match, or that nothing is found.
 */
#include "server/reader/written_dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::server::reader {
namespace {

TEST(WrittenDates, ADayWithOneMarkAPhotoReadAsACommaOrAColon) {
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
      {"02.12:2027", "2027-12-02"},
      {"02:12.2027", "2027-12-02"},
      // A comma or a colon between numbers alone, and such marks for both, are no date.
      {"12,5", std::nullopt},
      {"3,5,2027", std::nullopt},
      {"05,04.27", std::nullopt},
      {"05,04.1850", std::nullopt},
      {"05,04-2027", std::nullopt},
      {"31,02.2027", std::nullopt},
      {"105,04.2027", std::nullopt},
      {"9:30", std::nullopt},
      {"02:12:2027", std::nullopt},
      {"09:30-2027", std::nullopt},
  };
  for (const Case& item : cases) {
    std::vector<FoundDate> found = findDates(item.text);
    // A wrong count ends the test here, so further down a found date has an expected day to go
    // with it.
    ASSERT_EQ(found.size(), item.day ? 1u : 0u) << item.text;
    if (found.empty()) continue;
    // A missing year becomes 0000 and fails the comparison.
    EXPECT_EQ(formatDay(found[0].year.value_or(0), found[0].month, found[0].day), *item.day) << item.text;
    EXPECT_EQ(found[0].position, 0u) << item.text;
    std::string_view text = item.text;
    // The match has to stop at the first space: "09:00" stays outside "12/02,2027".
    EXPECT_EQ(found[0].length, text.substr(0, text.find(' ')).size()) << item.text;
  }
}

}  // namespace
}  // namespace quorvel::server::reader
