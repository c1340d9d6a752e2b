/*
 * Checks row filters without a database: which rows pass, which filters give exact texts to look
 * subscribers up by, and which are refused at parsing. The cases are tables of filter texts, each
 * parsed afresh against one small table description.
 */
#include "server/gateway/realtime_row_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::server {
namespace {

// The column types matter: uuid is the one here that is lowered and gives exact texts, while
// integer, date and boolean values reach the number, text and boolean branches of the comparison.
TableInfo remindersTable() {
  TableInfo table;
  table.name = "meetup_reminders";
  table.columns = {
      {"meetup_id", "uuid", 'U'}, {"lead", "integer", 'N'}, {"day", "date", 'D'}, {"done", "boolean", 'B'}};
  return table;
}

TEST(RealtimeRowFilter, PassesTheRowsItsConditionHolds) {
  const nlohmann::json row = {{"meetup_id", "a1"}, {"lead", 30}, {"day", "2025-03-10"}, {"done", false}};
  struct Case {
    std::string filter;
    bool passes;
  };
  // As text "30" would sort before "4", so gt.4 tells the two orders apart. In the last case the
  // quotes keep "a1,x" one value; split at its comma, it would yield a1 and pass.
  for (const Case& test : std::vector<Case>{
           {"meetup_id=eq.a1", true},
           {"meetup_id=eq.b2", false},
           {"meetup_id=neq.b2", true},
           {"lead=lt.31", true},
           {"lead=lt.30", false},
           {"lead=lte.30", true},
           {"lead=gt.4", true},  // as numbers, not as text
           {"lead=gte.30.5", false},
           {"lead=eq.thirty", false},
           {"day=gte.2025-03-10", true},
           {"day=gt.2025-03-10", false},
           {"done=eq.false", true},
           {"meetup_id=in.(b2,a1)", true},
           {"meetup_id=in.(B2,A1)", true},  // ids in any case, as the database compares them
           {"meetup_id=eq.A1", true},
           {"meetup_id=in.(b2,\"a1,x\")", false},
       }) {
    EXPECT_EQ(RowFilter::parse(test.filter, remindersTable()).accepts(row), test.passes) << test.filter;
  }
  EXPECT_FALSE(RowFilter::parse("lead=eq.30", remindersTable()).accepts({{"lead", nullptr}})) << "null matches nothing";
  EXPECT_FALSE(RowFilter::parse("lead=eq.30", remindersTable()).accepts(nlohmann::json::object()))
      << "a delete's old row without the column";
}

// The hub looks subscribers up by the texts exactTexts gives: a row passes exactly when its value is one of them.
TEST(RealtimeRowFilter, GivesTheExactTextsOfEqualityOnTextsAndIds) {
  // An empty `texts` expects no result at all, not an empty list.
  struct Case {
    std::string filter;
    std::vector<std::string> texts;  // none: no exact texts
  };
  // "A1" must fail even where the filter wrote A1: parsing lowers the filter's texts, while the
  // row's value is compared as it stands. The values that are not texts must fail as well.
  const std::vector<nlohmann::json> values{"a1", "b2", "A1", 30, nullptr, "2025-03-10", false};
  for (const Case& test : std::vector<Case>{
           {"meetup_id=eq.a1", {"a1"}},
           {"meetup_id=in.(B2,A1)", {"b2", "a1"}},
           {"meetup_id=neq.b2", {}},
           {"lead=eq.30", {}},
           {"day=eq.2025-03-10", {}},
           {"done=eq.false", {}},
       }) {
    // A named local, since `exact` refers into it.
    const RowFilter filter = RowFilter::parse(test.filter, remindersTable());
    const auto exact = filter.exactTexts();
    ASSERT_EQ(exact.has_value(), !test.texts.empty()) << test.filter;
    if (!exact) continue;
    EXPECT_EQ(exact->column, "meetup_id");
    EXPECT_EQ(exact->values, test.texts) << test.filter;
    for (const nlohmann::json& value : values) {
      // Membership is worked out here without the filter, so `accepts` is held to the same answer
      // a lookup by text would give.
      const bool listed =
          value.is_string() && std::ranges::find(test.texts, value.get<std::string>()) != test.texts.end();
      EXPECT_EQ(filter.accepts({{"meetup_id", value}}), listed) << test.filter << " " << value.dump();
    }
  }
}

TEST(RealtimeRowFilter, RefusesFiltersItCannotApply) {
  // These cover a text without '=', columns the table lacks ("nope", "lead;drop"), a negated
  // operator and operators outside the accepted seven. Each must surface as RowFilterError, the
  // one type callers of `parse` catch.
  for (const std::string filter : {"meetup_id", "nope=eq.1", "lead=like.3*", "lead=not.eq.3", "lead=is.null",
                                   "lead=between.1.2", "lead;drop=eq.1"}) {
    EXPECT_THROW(RowFilter::parse(filter, remindersTable()), RowFilterError) << filter;
  }
}

}  // namespace
}  // namespace quorvel::server
