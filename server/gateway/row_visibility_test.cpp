// Which tables' policies the realtime hub may decide in process: only those
// that admit exactly the rows a signed-in user owns, as PostgreSQL renders them.

#include "server/gateway/row_visibility.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

// The defaults let the policies alone decide: row security is on, select is granted, and three
// uuid columns are there to compare with the user. The text column `note` is for the case where
// the compared column has the wrong type.
TableInfo tableWith(std::vector<PolicyInfo> policies) {
  TableInfo table;
  table.name = "rows";
  table.columns = {{"id", "uuid", 'U'}, {"user_id", "uuid", 'U'}, {"other_id", "uuid", 'U'}, {"note", "text", 'S'}};
  table.rowSecurity = true;
  table.selectGranted = true;
  table.selectPolicies = std::move(policies);
  return table;
}

// The leading `true` marks a permissive policy; the restrictive case below spells out its
// PolicyInfo with `false`.
PolicyInfo permissive(const std::string& condition, std::vector<std::string> roles = {"authenticated"}) {
  return {true, std::move(roles), condition};
}

TEST(OwnerColumns, OnlyPoliciesThatCompareTheUserWithOwnerColumns) {
  using Columns = std::optional<std::vector<std::string>>;
  // Written as PostgreSQL prints a stored policy, with its added parentheses and the `AS uid`
  // alias, not as one would type it in a migration.
  const std::string own = "(( SELECT auth.uid() AS uid) = user_id)";
  const std::string either = "((( SELECT auth.uid() AS uid) = user_id) OR (( SELECT auth.uid() AS uid) = other_id))";
  struct Case {
    const char* what;
    TableInfo table;
    Columns columns;
  };
  // Each of these copies a table that would yield `user_id` and switches off one flag, so only
  // that flag can explain the nullopt.
  TableInfo withoutRowSecurity = tableWith({permissive(own)});
  withoutRowSecurity.rowSecurity = false;
  TableInfo withoutSelectGrant = tableWith({permissive(own)});
  withoutSelectGrant.selectGranted = false;
  // Permissive policies add up with OR: two owner policies yield both columns, while a second
  // policy of `true` shows rows beyond the user's own and must yield nullopt. A policy for
  // `public` applies to `authenticated` too, one for `anon` does not.
  for (const Case& test : std::vector<Case>{
           {"one owner column", tableWith({permissive(own)}), Columns{{"user_id"}}},
           {"either of two", tableWith({permissive(either)}), Columns{{"user_id", "other_id"}}},
           {"two owner policies", tableWith({permissive(own), permissive("(( SELECT auth.uid() AS uid) = other_id)")}),
            Columns{{"user_id", "other_id"}}},
           {"for every role", tableWith({permissive(own, {"public"})}), Columns{{"user_id"}}},
           {"a function decides", tableWith({permissive("private.feed_row_visible(user_id, other_id)")}), std::nullopt},
           {"an owner and more", tableWith({permissive("((( SELECT auth.uid() AS uid) = user_id) OR true)")}),
            std::nullopt},
           {"an owner and a second policy", tableWith({permissive(own), permissive("true")}), std::nullopt},
           {"a restrictive policy", tableWith({permissive(own), {false, {"authenticated"}, "(note <> 'x')"}}),
            std::nullopt},
           {"a text column", tableWith({permissive("(( SELECT auth.uid() AS uid) = note)")}), std::nullopt},
           {"no such column", tableWith({permissive("(( SELECT auth.uid() AS uid) = owner)")}), std::nullopt},
           {"only another role's policy", tableWith({permissive(own, {"anon"})}), std::nullopt},
           {"no select grant", withoutSelectGrant, std::nullopt},
           {"no row security", withoutRowSecurity, std::nullopt},
       })
    EXPECT_EQ(ownerColumns(test.table, "authenticated"), test.columns) << test.what;
}

}  // namespace
}  // namespace quorvel::server
