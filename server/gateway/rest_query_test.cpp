#include "server/gateway/rest_query.h"

#include "server/gateway/rest_error.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

TEST(RestQuery, SelectWithEmbeddedRelationAndAliases) {
  auto items = parseSelect("*,universities(slug,name),label:name");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0].star);
  EXPECT_TRUE(items[1].embedded);
  EXPECT_EQ(items[1].column, "universities");
  ASSERT_EQ(items[1].children.size(), 2u);
  EXPECT_EQ(items[1].children[1].column, "name");
  EXPECT_EQ(items[2].alias, "label");
  EXPECT_EQ(items[2].column, "name");
}

TEST(RestQuery, Filters) {
  Filter in = parseFilter("id", R"(in.(a,"b,c",d))");
  EXPECT_EQ(in.op, FilterOperator::In);
  EXPECT_EQ(in.values, (std::vector<std::string>{"a", "b,c", "d"}));
  Filter negated = parseFilter("a", "not.eq.2");
  EXPECT_TRUE(negated.negated);
  EXPECT_EQ(negated.values, std::vector<std::string>{"2"});
  Filter dotted = parseFilter("email", "eq.a.b@c.d");
  EXPECT_EQ(dotted.values, std::vector<std::string>{"a.b@c.d"}) << "only the first dot ends the operator";
  EXPECT_EQ(parseFilter("d", "gte.2025-01-01").op, FilterOperator::Gte);
  EXPECT_EQ(parseFilter("x", "is.null").values, std::vector<std::string>{"null"});
}

TEST(RestQuery, OrderTerms) {
  auto terms = parseOrder("date.asc.nullslast,name.desc");
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_FALSE(terms[0].descending);
  EXPECT_EQ(terms[0].nullsFirst, false);
  EXPECT_TRUE(terms[1].descending);
  EXPECT_FALSE(terms[1].nullsFirst.has_value());
}

TEST(RestQuery, RepeatedOrderParametersContinueTheList) {
  TableQuery query = parseTableQuery({{"order", "day.asc"}, {"limit", "5"}, {"order", "start_time.desc,id"}});
  ASSERT_EQ(query.order.size(), 3u);
  EXPECT_EQ(query.order[0].column, "day");
  EXPECT_EQ(query.order[1].column, "start_time");
  EXPECT_TRUE(query.order[1].descending);
  EXPECT_EQ(query.order[2].column, "id");
}

TEST(RestQuery, RefusesWhatItCannotRead) {
  struct Case {
    std::string name;
    std::string value;
  };
  for (const Case& item : std::vector<Case>{
           {"select", "name;drop table profiles"},
           {"select", "universities(slug"},
           {"select", "a,,b"},
           {"order", "name desc"},
           {"order", "name.sideways"},
           {"order", "(select 1)"},
           {"limit", "-1"},
           {"limit", "10;"},
           {"id", "eq"},
           {"id", "between.1.2"},
           {"id", "is.maybe"},
           {"id", "in.1,2"},
           {"id;--", "eq.1"},
           {"on_conflict", "user_id,1=1"},
       }) {
    try {
      parseTableQuery({{item.name, item.value}});
      ADD_FAILURE() << item.name << "=" << item.value << " was accepted";
    } catch (const RestError& error) {
      EXPECT_EQ(error.status, 400u);
      EXPECT_EQ(error.code, "PGRST100");
    }
  }
}

}  // namespace
}  // namespace quorvel::server
