// The REST grammar a table query writes: method, path with its filters and
// transforms, headers and body, for each operation the API methods use.
#include <gtest/gtest.h>

#include <functional>

#include "backend/backend_client.h"
#include "backend/testing/backend_test_environment.h"

namespace quorvel {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct GrammarCase {
  const char* why;
  std::function<TableQuery(BackendClient&)> build;
  std::string method;
  std::string pathAndQuery;
  Headers headers;
  std::optional<std::string> body;
};

class TableQueryGrammar : public BackendTest {};

TEST_F(TableQueryGrammar, EachOperationWritesItsRequest) {
  const std::string user = "5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F";
  const std::vector<GrammarCase> cases = {
      {"select with a column list, spaces dropped",
       [](BackendClient& c) { return c.from("universities").select("slug, name,full_name"); },
       "GET",
       "/rest/v1/universities?select=slug%2Cname%2Cfull_name",
       {},
       std::nullopt},
      {"eq, gte and an order with nulls last",
       [&](BackendClient& c) {
         return c.from("cafeteria_menu")
             .select("*")
             .eq("user_id", user)
             .gte("date", "2025-03-03")
             .order("date", SortOrder::ascending, NullsPlacement::last);
       },
       "GET",
       "/rest/v1/cafeteria_menu?select=%2A&user_id=eq." + user + "&date=gte.2025-03-03&order=date.asc.nullslast",
       {},
       std::nullopt},
      {"descending with nulls first, limit and single",
       [](BackendClient& c) {
         return c.from("profiles")
             .select("id")
             .order("created_at", SortOrder::descending, NullsPlacement::first)
             .limit(1)
             .single();
       },
       "GET",
       "/rest/v1/profiles?select=id&order=created_at.desc.nullsfirst&limit=1",
       {{"Accept", "application/vnd.pgrst.object+json"}},
       std::nullopt},
      {"two orders make one list, the first deciding first",
       [](BackendClient& c) {
         return c.from("classes").select("*").order("day").order("start_time", SortOrder::ascending,
                                                                 NullsPlacement::last);
       },
       "GET",
       "/rest/v1/classes?select=%2A&order=day.asc%2Cstart_time.asc.nullslast",
       {},
       std::nullopt},
      {"in with items that need quotes",
       [](BackendClient& c) { return c.from("meetups").select("id").in("name", {"plain", "a,b", "say \"hi\"", ""}); },
       "GET",
       "/rest/v1/meetups?select=id&name=in.%28plain%2C%22a%2Cb%22%2C%22say%20%5C%22hi%5C%22%22%2C%22%22%29",
       {},
       std::nullopt},
      {"insert",
       [](BackendClient& c) { return c.from("school_requests").insert({{"name", "Escola"}}); },
       "POST",
       "/rest/v1/school_requests",
       {{"Content-Type", "application/json"}},
       R"({"name":"Escola"})"},
      {"upsert on the primary key",
       [](BackendClient& c) { return c.from("profiles").upsert({{"id", "x"}, {"name", nullptr}}); },
       "POST",
       "/rest/v1/profiles",
       {{"Content-Type", "application/json"}, {"Prefer", "resolution=merge-duplicates"}},
       R"({"id":"x","name":null})"},
      {"upsert on named columns, returning the rows",
       [](BackendClient& c) {
         return c.from("meetup_reminders").upsert({{"leads", {10}}}, "user_id,meetup_id").returningRows();
       },
       "POST",
       "/rest/v1/meetup_reminders?on_conflict=user_id%2Cmeetup_id",
       {{"Content-Type", "application/json"}, {"Prefer", "resolution=merge-duplicates,return=representation"}},
       R"({"leads":[10]})"},
      {"update with a filter",
       [&](BackendClient& c) { return c.from("profiles").update({{"accent", "rose"}}).eq("id", user); },
       "PATCH",
       "/rest/v1/profiles?id=eq." + user,
       {{"Content-Type", "application/json"}},
       R"({"accent":"rose"})"},
      {"delete with a filter that needs encoding",
       [](BackendClient& c) { return c.from("student cards").remove().eq("number", "A&B=1"); },
       "DELETE",
       "/rest/v1/student%20cards?number=eq.A%26B%3D1",
       {},
       std::nullopt},
  };
  BackendClient client(configurationFor("http://127.0.0.1:9", "key"));
  for (const GrammarCase& grammar : cases) {
    const TableQuery query = grammar.build(client);
    EXPECT_EQ(query.method(), grammar.method) << grammar.why;
    EXPECT_EQ(query.pathAndQuery(), grammar.pathAndQuery) << grammar.why;
    EXPECT_EQ(query.headers(), grammar.headers) << grammar.why;
    EXPECT_EQ(query.body(), grammar.body) << grammar.why;
  }
}

}  // namespace
}  // namespace quorvel
