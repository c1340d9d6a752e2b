/*
 * Checks the parsers of rest_query.h by themselves, with no database: text goes in, and the parsed
 * fields or the RestError are compared. Tests that run over a table of cases add the input text to
 * their failure messages. Lists are asserted to have the expected size before they are indexed
 * with [], because a failed ASSERT ends the test before an index can run past the end.
 */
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
  // The name before ":" is the alias and the one after it the column.
  EXPECT_EQ(items[2].alias, "label");
  EXPECT_EQ(items[2].column, "name");
}

TEST(RestQuery, Filters) {
  Filter in = parseFilter("id", R"(in.(a,"b,c",d))");
  EXPECT_EQ(in.op, FilterOperator::In);
  // Three values and not four: the comma inside the quotes does not split, and the quotes
  // themselves are gone.
  EXPECT_EQ(in.values, (std::vector<std::string>{"a", "b,c", "d"}));
  Filter negated = parseFilter("a", "not.eq.2");
  EXPECT_TRUE(negated.negated);
  EXPECT_EQ(negated.values, std::vector<std::string>{"2"});
  Filter dotted = parseFilter("email", "eq.a.b@c.d");
  EXPECT_EQ(dotted.values, std::vector<std::string>{"a.b@c.d"}) << "only the first dot ends the operator";
  // The letters "gt" match here as well, but an operator word has to be followed by a dot, a
  // parenthesis or the end, so only gte fits.
  EXPECT_EQ(parseFilter("d", "gte.2025-01-01").op, FilterOperator::Gte);
  EXPECT_EQ(parseFilter("x", "is.null").values, std::vector<std::string>{"null"});
}

TEST(RestQuery, OrderTerms) {
  auto terms = parseOrder("date.asc.nullslast,name.desc");
  ASSERT_EQ(terms.size(), 2u);
  EXPECT_FALSE(terms[0].descending);
  // nullsFirst is an optional, and an empty one does not equal false, so this also checks that
  // nullslast was recorded.
  EXPECT_EQ(terms[0].nullsFirst, false);
  EXPECT_TRUE(terms[1].descending);
  EXPECT_FALSE(terms[1].nullsFirst.has_value());
}

TEST(RestQuery, RepeatedOrderParametersContinueTheList) {
  // The limit in between shows that the two order parameters need not be neighbours; the terms
  // come out as day, start_time, id.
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
  // Each row is a single parameter that has to be refused. Some break off inside a name or path,
  // such as a,,b or data->>; others start well and fail on what is left over, such as 10; or
  // amount::text;drop. neq(any) is listed because neq takes no quantifier, and not.xor because it
  // is read as a filter key, whose name ends at the dot.
  for (const Case& item : std::vector<Case>{
           {"select", "name;drop table profiles"},
           {"select", "universities(slug"},
           {"select", "a,,b"},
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
           {"columns", "\"user_id\",\"subject"},
           {"columns", "\"\""},
           {"columns", "a,"},
           {"select", "data->>"},
           {"select", "amount::"},
           {"select", "amount::text;drop"},
           {"select", "\"a\x01\""},
           {"data->", "eq.1"},
           {"data->>k;", "eq.1"},
           {"id", "eq(any).1"},
           {"id", "eq(some).{1}"},
           {"id", "neq(any).{1}"},
           {"body", "fts(english;drop).x"},
           {"or", "a.eq.1,b.eq.2"},
           {"or", "(a.eq.1,b.between.2)"},
           {"or", "(a.eq.1,)"},
           {"not.xor", "(a.eq.1)"},
       }) {
    // Only RestError is caught, so an exception of another type, such as one escaping from
    // std::stoll, fails the test too.
    try {
      parseTableQuery({{item.name, item.value}});
      ADD_FAILURE() << item.name << "=" << item.value << " was accepted";
    } catch (const RestError& error) {
      EXPECT_EQ(error.status, 400u);
      EXPECT_EQ(error.code, "PGRST100");
    }
  }
}

TEST(RestQuery, QuotedNamesAsTheVendorClientSendsThem) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  // Spaces around a plain name are dropped while those within it stay. Inside quotes a backslash
  // yields the character after it, so the two backslashes in "c\\d" become one.
  for (const Case& item : std::vector<Case>{
           {R"("user_id","subject")", {"user_id", "subject"}},
           {R"("Full Name",plain, spaced out ,"a\"b","c\\d","x,y")",
            {"Full Name", "plain", "spaced out", "a\"b", "c\\d", "x,y"}},
           {"Capital$1,with-dash", {"Capital$1", "with-dash"}},
       }) {
    // Both parameters are read by parseNames, so one text serves to check both lists.
    TableQuery query = parseTableQuery({{"columns", item.text}, {"on_conflict", item.text}});
    EXPECT_EQ(query.columns, item.names) << item.text;
    EXPECT_EQ(query.onConflict, item.names) << item.text;
  }
}

TEST(RestQuery, SelectWithQuotedNamesJsonPathsAndCasts) {
  // Packs the places where two readings compete into one text: a comma inside quotes, ":" beside
  // "::", digits as an index and not a key, and a negative index.
  auto items = parseSelect(R"("Full Name",n:"a,b"::text,data->tags->>0,kind:data->>"the kind",amount::int4,x->-1)");
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].column, "Full Name");
  EXPECT_EQ(items[1].alias, "n");
  EXPECT_EQ(items[1].column, "a,b");
  EXPECT_EQ(items[1].cast, "text");
  EXPECT_EQ(items[2].column, "data");
  ASSERT_EQ(items[2].path.size(), 2u);
  EXPECT_EQ(items[2].path[0].key, "tags");
  EXPECT_EQ(items[2].path[0].arrow, JsonArrow::Json);
  EXPECT_EQ(items[2].path[1].index, 0);
  EXPECT_EQ(items[2].path[1].arrow, JsonArrow::Text);
  EXPECT_EQ(items[3].alias, "kind");
  EXPECT_EQ(items[3].path.at(0).key, "the kind");
  EXPECT_EQ(items[4].cast, "int4");
  EXPECT_EQ(items[5].path.at(0).index, -1);
  auto embedded = parseSelect(R"(*,"My Table"(id,"Other Col"))");
  ASSERT_EQ(embedded.size(), 2u);
  EXPECT_EQ(embedded[1].column, "My Table");
  EXPECT_EQ(embedded[1].children.at(1).column, "Other Col");
}

TEST(RestQuery, EveryOperatorAndItsModifiers) {
  struct Case {
    std::string text;
    FilterOperator op;
    Quantifier quantifier;
    std::vector<std::string> values;
  };
  // Without a quantifier the braces belong to the value, so cs.{a,b} has one value, while
  // like(any) takes its list apart. Ranges with uneven brackets such as [1,5) are accepted because
  // a plain filter value is not split.
  for (const Case& item : std::vector<Case>{
           {"match.^a.*$", FilterOperator::Match, Quantifier::None, {"^a.*$"}},
           {"imatch.x", FilterOperator::Imatch, Quantifier::None, {"x"}},
           {"isdistinct.3", FilterOperator::IsDistinct, Quantifier::None, {"3"}},
           {"cs.{a,b}", FilterOperator::Contains, Quantifier::None, {"{a,b}"}},
           {"cd.[1,2]", FilterOperator::ContainedBy, Quantifier::None, {"[1,2]"}},
           {"ov.{x}", FilterOperator::Overlaps, Quantifier::None, {"{x}"}},
           {"sl.[1,5)", FilterOperator::StrictlyLeft, Quantifier::None, {"[1,5)"}},
           {"sr.(1,5]", FilterOperator::StrictlyRight, Quantifier::None, {"(1,5]"}},
           {"nxr.[1,5)", FilterOperator::NotExtendingRight, Quantifier::None, {"[1,5)"}},
           {"nxl.[1,5)", FilterOperator::NotExtendingLeft, Quantifier::None, {"[1,5)"}},
           {"adj.[1,5)", FilterOperator::Adjacent, Quantifier::None, {"[1,5)"}},
           {"lte.5", FilterOperator::Lte, Quantifier::None, {"5"}},
           {"like(any).{a*,\"b,c\"}", FilterOperator::Like, Quantifier::Any, {"a*", "b,c"}},
           {"ilike(all).{*x*}", FilterOperator::Ilike, Quantifier::All, {"*x*"}},
           {"gte(any).{1,2}", FilterOperator::Gte, Quantifier::Any, {"1", "2"}},
           {"wfts.cat or dog", FilterOperator::WebFullText, Quantifier::None, {"cat or dog"}},
           {"in.()", FilterOperator::In, Quantifier::None, {}},
       }) {
    Filter filter = parseFilter("c", item.text);
    EXPECT_EQ(filter.op, item.op) << item.text;
    EXPECT_EQ(filter.quantifier, item.quantifier) << item.text;
    EXPECT_EQ(filter.values, item.values) << item.text;
  }
  // Negation, operator and language in one text; the space in "fat cats" is simply part of the
  // value.
  Filter search = parseFilter("body", "not.plfts(english).fat cats");
  EXPECT_TRUE(search.negated);
  EXPECT_EQ(search.op, FilterOperator::PlainFullText);
  EXPECT_EQ(search.language, "english");
}

TEST(RestQuery, FilterKeysWithQuotesAndJsonPaths) {
  TableQuery query = parseTableQuery({{R"("Full Name")", "eq.Ada"}, {"data->a->>b", "eq.x"}, {"name desc", "eq.1"}});
  ASSERT_EQ(query.filters.size(), 3u);
  EXPECT_EQ(query.filters[0].column, "Full Name");
  EXPECT_EQ(query.filters[1].column, "data");
  ASSERT_EQ(query.filters[1].path.size(), 2u);
  EXPECT_EQ(query.filters[1].path[1].arrow, JsonArrow::Text);
  EXPECT_EQ(query.filters[2].column, "name desc") << "spaces belong to a plain name, as the protocol reads it";
}

TEST(RestQuery, LogicTreesNestAndQuoteTheirValues) {
  TableQuery query =
      parseTableQuery({{"or", R"((age.lt.18,name.eq."a,b",and(id.in.(1,2),"Full Name".not.is.null),not.or(x.eq.1)))"},
                       {"not.and", "(a.eq.1,tags.cs.{a,b})"}});
  // Each logic parameter makes its own tree, in the order the parameters were given.
  ASSERT_EQ(query.logic.size(), 2u);
  const LogicTree& either = query.logic[0];
  EXPECT_EQ(either.junction, LogicTree::Junction::Or);
  EXPECT_FALSE(either.negated);
  // Filters and subtrees are kept in separate lists, so the four conditions of the "or" come out
  // as two and two: and(…) is subtree 0 and not.or(…) is subtree 1.
  ASSERT_EQ(either.filters.size(), 2u);
  EXPECT_EQ(either.filters[1].values, std::vector<std::string>{"a,b"});
  ASSERT_EQ(either.subtrees.size(), 2u);
  EXPECT_EQ(either.subtrees[0].junction, LogicTree::Junction::And);
  EXPECT_EQ(either.subtrees[0].filters.at(0).values, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(either.subtrees[0].filters.at(1).column, "Full Name");
  // Here the negation belongs to the single filter; in the two checks that follow it belongs to a
  // whole tree.
  EXPECT_TRUE(either.subtrees[0].filters.at(1).negated);
  EXPECT_TRUE(either.subtrees[1].negated);
  EXPECT_TRUE(query.logic[1].negated);
  // The braces keep this comma from separating conditions, and without a quantifier they stay in
  // the value.
  EXPECT_EQ(query.logic[1].filters.at(1).values, std::vector<std::string>{"{a,b}"});
}

TEST(RestQuery, OrderOnQuotedNamesAndJsonPaths) {
  // In data->0.asc the digits end at a dot and not at a letter, so 0 is read as an index and .asc
  // is left for the direction.
  auto terms = parseOrder(R"("Due Date".desc.nullsfirst,data->>rank,data->0.asc)");
  ASSERT_EQ(terms.size(), 3u);
  EXPECT_EQ(terms[0].column, "Due Date");
  EXPECT_TRUE(terms[0].descending);
  EXPECT_EQ(terms[0].nullsFirst, true);
  EXPECT_EQ(terms[1].path.at(0).key, "rank");
  EXPECT_EQ(terms[2].path.at(0).index, 0);
}

}  // namespace
}  // namespace quorvel::server
