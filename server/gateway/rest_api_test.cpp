/*
 * Drives the REST service over HTTP and checks statuses, headers and bodies, using SQL directly to
 * seed rows or to see what was stored. The tests share one backend, except for the one that needs
 * an extra function, so each test that signs in uses a user of its own to keep its rows apart.
 * Within a test the order of requests matters, as later ones read what earlier ones wrote.
 */
#include "server/gateway/testing/backend_fixture.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

using testing::Backend;
using testing::Headers;

Backend& backend() { return Backend::shared(); }

// Takes the headers by value, so the caller's list stays as it was. It appends and does not
// replace an entry of the same name.
Headers with(Headers headers, const std::string& name, const std::string& value) {
  headers.emplace_back(name, value);
  return headers;
}

// Used to send user ids in upper case, since uuids compare by value and not by spelling. The cast
// to unsigned char is needed because toupper is undefined for most negative values.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(RestApi, ListedSchoolsAreReadableWithoutSignIn) {
  auto reply = backend().client().send(
      "GET",
      "/rest/v1/universities?select=slug,name,full_name,group_name,kind,city,aliases,email_domains,features"
      "&listed=eq.true&order=name.asc.nullslast",
      Backend::anonymous());
  ASSERT_EQ(reply.status, 200u) << reply.body;
  auto schools = reply.json();
  // With fewer than two schools the order check below would have no pair to compare.
  ASSERT_GE(schools.size(), 2u);
  for (size_t index = 1; index < schools.size(); ++index)
    EXPECT_LE(schools[index - 1]["name"].get<std::string>(), schools[index]["name"].get<std::string>());
  EXPECT_TRUE(schools[0]["aliases"].is_array());
  EXPECT_FALSE(schools[0].contains("id")) << "only the asked columns";
}

// Seven rows, a limit of 3 and an offset of 2 send the rows at positions 2, 3 and 4, hence 2-4.
// The total is 7 when a count is asked for and * when it is not. The reads name no user, so seven
// is right as long as the caller sees just their own rows.
TEST(RestApi, CountsTheWholeMatchWhenAskedAndRangesFromTheOffset) {
  auto di = backend().signIn("di.rest@example.com");
  auto http = backend().client();
  for (int index = 0; index < 7; ++index)
    backend().sql("insert into public.meetup_reminders (user_id, meetup_id) values ($1, gen_random_uuid())",
                  {di.userId});
  const std::string page = "/rest/v1/meetup_reminders?select=meetup_id&order=meetup_id&limit=3&offset=2";
  struct Case {
    std::string method;
    std::string prefer;
    std::string range;
  };
  for (const Case& test : std::vector<Case>{{"GET", "", "2-4/*"},
                                            {"GET", "count=exact", "2-4/7"},
                                            {"GET", "count=planned", "2-4/7"},
                                            {"HEAD", "count=exact", "2-4/7"}}) {
    Headers headers = test.prefer.empty() ? Backend::as(di) : with(Backend::as(di), "Prefer", test.prefer);
    auto reply = http.send(test.method, page, headers);
    ASSERT_EQ(reply.status, 200u) << test.method << " " << test.prefer << " " << reply.body;
    EXPECT_EQ(reply.header("Content-Range"), test.range) << test.method << " " << test.prefer;
    if (test.method == "GET") {
      EXPECT_EQ(reply.json().size(), 3u);
    }
    // Planned is reported as exact, since that is the count that was made.
    if (!test.prefer.empty()) {
      EXPECT_EQ(reply.header("Preference-Applied"), "count=exact");
    }
  }
  // Offset 50 lies past the seven rows: nothing is sent, so there is no range, but the total still
  // stands.
  auto beyond = http.send("GET", "/rest/v1/meetup_reminders?offset=50", with(Backend::as(di), "Prefer", "count=exact"));
  EXPECT_EQ(beyond.header("Content-Range"), "*/7");
  auto removed = http.send("DELETE", "/rest/v1/meetup_reminders?user_id=eq." + di.userId,
                           with(Backend::as(di), "Prefer", "count=exact"));
  EXPECT_EQ(removed.status, 204u);
  EXPECT_EQ(removed.header("Content-Range"), "*/7") << "a write counts the rows it wrote";
}

// One lesson has custom_hex, the other a key named ignored. The same two rows are sent twice, and
// the columns parameter alone makes the difference.
TEST(RestApi, ArrayInsertsWithColumnsMayNameDifferentKeys) {
  auto ed = backend().signIn("ed.rest@example.com");
  auto http = backend().client();
  auto lesson = [](const std::string& id) {
    return nlohmann::json{{"id", id}, {"subject", "Maths"}, {"day", 1}, {"start_time", "09:00"}, {"end_time", "10:00"}};
  };
  nlohmann::json tinted = lesson("6F9619FF-8B86-D011-B42D-00C04FC96401"),
                 plain = lesson("6F9619FF-8B86-D011-B42D-00C04FC96402");
  tinted["custom_hex"] = "#AABBCC";
  plain["ignored"] = true;
  const nlohmann::json rows = {tinted, plain};
  auto refused = http.send("POST", "/rest/v1/classes", Backend::as(ed), rows.dump());
  EXPECT_EQ(refused.status, 400u) << "without columns the keys must match";
  // The columns list decides what is stored: ignored is not in it and is dropped, while custom_hex
  // is in it and becomes null where a row lacks it.
  auto written = http.send("POST", "/rest/v1/classes?columns=id,subject,day,start_time,end_time,custom_hex",
                           Backend::as(ed), rows.dump());
  ASSERT_EQ(written.status, 201u) << written.body;
  // The coalesce turns a null into text that can be compared, and ordering by id puts the tinted
  // lesson first. The lessons carry no user_id, so finding them by it shows that the caller's was
  // filled in.
  auto stored = backend().sql("select coalesce(custom_hex, 'null') from public.classes where user_id = $1 order by id",
                              {ed.userId});
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][0], "#AABBCC");
  EXPECT_EQ(stored[1][0], "null") << "a key the row leaves out is null";
}

// A function returning the caller's reminders, as a set of table rows.
Backend& backendWithRowFunction() {
  // A static local, built on first use and kept for later calls. The setup adds the function to
  // this backend, and being stable it may be called with GET. It returns a reminder when every
  // lead is at least p_min_lead: 15 leaves out {10} and keeps {20}.
  static Backend backend({}, R"sql(do $setup$ begin
    create function public.my_reminders(p_min_lead integer default 0) returns setof public.meetup_reminders
      language sql stable as
      $$ select * from public.meetup_reminders where user_id = auth.uid() and p_min_lead <= all(leads) $$;
    grant execute on function public.my_reminders(integer) to authenticated;
  end $setup$)sql");
  return backend;
}

TEST(RestApi, FunctionsReturningRowsTakeFiltersOrderAndLimit) {
  Backend& service = backendWithRowFunction();
  auto fe = service.signIn("fe.rest@example.com");
  for (const char* leads : {"{10}", "{20}", "{30}", "{40}"})
    service.sql("insert into public.meetup_reminders (user_id, meetup_id, leads) values ($1, gen_random_uuid(), $2)",
                {fe.userId, leads});
  auto http = service.client();
  auto leadsOf = [](const testing::HttpReply& reply) {
    std::vector<int> leads;
    for (const auto& row : reply.json()) leads.push_back(row["leads"][0]);
    return leads;
  };
  // %7B30%7D is the array literal {30}. The argument 15 removes 10, the filter removes 30, and
  // descending order leaves 40, 20.
  auto got = http.send("GET", "/rest/v1/rpc/my_reminders?p_min_lead=15&leads=neq.%7B30%7D&order=leads.desc&limit=2",
                       Backend::as(fe));
  ASSERT_EQ(got.status, 200u) << got.body;
  EXPECT_EQ(leadsOf(got), (std::vector<int>{40, 20})) << "the argument, then the filter, order and limit";
  // On POST the argument is in the body and the query only shapes the rows. All four pass a
  // minimum of 0; skipping one and taking two gives 20, 30.
  auto posted = http.send("POST", "/rest/v1/rpc/my_reminders?select=leads&order=leads.asc&offset=1&limit=2",
                          Backend::as(fe), R"({"p_min_lead":0})");
  ASSERT_EQ(posted.status, 200u) << posted.body;
  EXPECT_EQ(leadsOf(posted), (std::vector<int>{20, 30}));
  EXPECT_EQ(posted.json()[0].size(), 1u) << "only the selected column";
  // The rows have no such column, which counts as a bad request and not as a server error.
  auto unknown = http.send("GET", "/rest/v1/rpc/my_reminders?order=nope.asc", Backend::as(fe));
  EXPECT_EQ(unknown.status, 400u) << unknown.body;
}

TEST(RestApi, ProfileWithEmbeddedSchoolAsSingleObject) {
  auto ana = backend().signIn("ana.rest@example.com");
  auto http = backend().client();
  Headers single = with(Backend::as(ana), "Accept", "application/vnd.pgrst.object+json");
  std::string target = "/rest/v1/profiles?select=*,universities(slug,name)&id=eq." + upper(ana.userId);

  auto before = http.send("GET", target, single);
  ASSERT_EQ(before.status, 200u) << before.body;
  EXPECT_TRUE(before.json().is_object());
  // Without a school the profile still comes back, with null in place of the embedded object.
  EXPECT_TRUE(before.json()["universities"].is_null());
  EXPECT_EQ(before.json()["share_mode"], "free");

  auto chosen = http.send("POST", "/rest/v1/rpc/set_my_university", Backend::as(ana), R"({"p_slug":"nova-sbe"})");
  ASSERT_EQ(chosen.status, 200u) << chosen.body;
  EXPECT_EQ(chosen.json(), (nlohmann::json{{"slug", "nova-sbe"}, {"verified", false}}));

  auto after = http.send("GET", target, single);
  EXPECT_EQ(after.json()["universities"], (nlohmann::json{{"slug", "nova-sbe"}, {"name", "Nova SBE"}}));

  // No profile matches, so there is no object to send, and asking for a single one ends in 406.
  auto none = http.send("GET", "/rest/v1/profiles?id=eq.00000000-0000-0000-0000-000000000000", single);
  EXPECT_EQ(none.status, 406u);
  EXPECT_EQ(none.json()["code"], "PGRST116");
  EXPECT_EQ(none.json()["details"], "The result contains 0 rows");
}

TEST(RestApi, ProfileUpdatesAndColumnPrivileges) {
  auto bo = backend().signIn("bo.rest@example.com");
  auto http = backend().client();
  std::string target = "/rest/v1/profiles?id=eq." + upper(bo.userId);
  auto updated =
      http.send("PATCH", target, Backend::as(bo),
                R"({"name":"Bo","custom_accent":null,"reminder_defaults":{"classes":[10]},"share_mode":"full"})");
  EXPECT_EQ(updated.status, 204u) << updated.body;
  // The update's reply has no body, so the stored values are read by SQL. The JSON is compared as
  // the database prints it, with a space after the colon that the request did not have.
  auto rows =
      backend().sql("select name, share_mode, reminder_defaults::text from public.profiles where id = $1", {bo.userId});
  EXPECT_EQ(rows[0][0], "Bo");
  EXPECT_EQ(rows[0][1], "full");
  EXPECT_EQ(rows[0][2], R"({"classes": [10]})");

  // The school and its verification change only through the functions.
  auto verified = http.send("PATCH", target, Backend::as(bo), R"({"university_verified_at":"2025-01-01T00:00:00Z"})");
  // 42501 is the SQLSTATE for insufficient privilege. It becomes 403 here because the caller is
  // signed in; an anonymous caller would get 401.
  EXPECT_EQ(verified.status, 403u) << verified.body;
  EXPECT_EQ(verified.json()["code"], "42501");
}

// Both parts write the same key twice and expect one row with the later values. The card is
// matched on the primary key, the reminder on the columns named in on_conflict.
TEST(RestApi, UpsertsMergeOnThePrimaryKeyOrTheNamedColumns) {
  auto cy = backend().signIn("cy.rest@example.com");
  auto http = backend().client();
  Headers merge = with(Backend::as(cy), "Prefer", "return=representation,resolution=merge-duplicates");
  std::string card =
      nlohmann::json{{"user_id", upper(cy.userId)}, {"name", "Cy"},        {"number", "1"}, {"expires", nullptr},
                     {"front_path", "x/front.jpg"}, {"back_path", nullptr}}
          .dump();
  auto first = http.send("POST", "/rest/v1/student_cards", merge, card);
  ASSERT_EQ(first.status, 201u) << first.body;
  EXPECT_NE(first.header("Preference-Applied").value_or("").find("resolution=merge-duplicates"), std::string::npos);
  auto changed = nlohmann::json::parse(card);
  changed["number"] = "2";
  // Still 201: the status follows from the POST, not from whether a row was added or merged.
  auto second = http.send("POST", "/rest/v1/student_cards", merge, changed.dump());
  ASSERT_EQ(second.status, 201u) << second.body;
  EXPECT_EQ(second.json()[0]["number"], "2");

  std::string meetup = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
  std::string target = "/rest/v1/meetup_reminders?on_conflict=user_id,meetup_id";
  // The second pass sends an empty array, which must replace 60 and 10. It is spelled
  // json::array() because empty braces would make a null.
  for (auto leads : {nlohmann::json{60, 10}, nlohmann::json::array()}) {
    auto reply =
        http.send("POST", target, merge,
                  nlohmann::json{{"user_id", upper(cy.userId)}, {"meetup_id", meetup}, {"leads", leads}}.dump());
    ASSERT_EQ(reply.status, 201u) << reply.body;
  }
  auto read = http.send("GET", "/rest/v1/meetup_reminders?select=*", Backend::as(cy));
  ASSERT_EQ(read.json().size(), 1u);
  EXPECT_EQ(read.json()[0]["leads"], nlohmann::json::array());
  auto removed = http.send("DELETE", "/rest/v1/meetup_reminders?meetup_id=eq." + meetup,
                           with(Backend::as(cy), "Prefer", "return=representation"));
  EXPECT_EQ(removed.json().size(), 1u);
}

TEST(RestApi, MenuFiltersAndOrder) {
  auto dee = backend().signIn("dee.rest@example.com");
  // Today is asked of the database, so the test does not depend on its own clock or time zone.
  auto rows = backend().sql("select to_char(current_date, 'YYYY-MM-DD')");
  std::string today = *rows[0][0];
  auto reply = backend().client().send("GET",
                                       "/rest/v1/cafeteria_menu?select=date,kind,position,name_pt,name_en&date=gte." +
                                           today + "&order=date.asc.nullslast",
                                       Backend::as(dee));
  ASSERT_EQ(reply.status, 200u) << reply.body;
  // Dates written as YYYY-MM-DD sort as text in date order, so comparing strings is enough.
  for (const auto& dish : reply.json()) EXPECT_GE(dish["date"].get<std::string>(), today);
  auto anonymous = backend().client().send("GET", "/rest/v1/cafeteria_menu", Backend::anonymous());
  EXPECT_EQ(anonymous.status, 401u) << "the menu is for signed-in users";
}

TEST(RestApi, FunctionsAndTheirRefusals) {
  auto eli = backend().signIn("eli.rest@example.com");
  auto http = backend().client();
  struct Case {
    std::string function;
    std::string body;
    unsigned status;
    std::string reply;
  };
  // The cases run in order on one user's state: the locker code is null at first, is stored
  // trimmed as 4321, and is null again once deleted. The first case sends no body, which counts as
  // no arguments. An argument name that the function does not have gives 404, like an unknown
  // function.
  for (const Case& item : std::vector<Case>{
           {"get_locker_code", "", 200, "null"},
           {"set_locker_code", R"({"p_code":"  4321 "})", 204, ""},
           {"get_locker_code", "{}", 200, R"("4321")"},
           {"set_locker_code", R"({"p_code":"   "})", 400, ""},
           {"delete_locker_code", "{}", 204, ""},
           {"get_locker_code", "{}", 200, "null"},
           {"request_school", R"({"p_name":"Escola de Teste"})", 204, ""},
           {"set_my_university", R"({"p_slug":"no-such-school"})", 400, ""},
           {"set_my_university", R"({"p_slug":null})", 200, R"({"slug":null,"verified":false})"},
           {"set_my_university", R"({"p_wrong":1})", 404, ""},
           {"no_such_function", "{}", 404, ""},
       }) {
    auto reply = http.send("POST", "/rest/v1/rpc/" + item.function, Backend::as(eli), item.body);
    EXPECT_EQ(reply.status, item.status) << item.function << " " << item.body << " " << reply.body;
    // An empty expected reply means that only the status is checked, as a 204 has no body to
    // parse.
    if (!item.reply.empty()) {
      EXPECT_EQ(reply.json(), nlohmann::json::parse(item.reply)) << item.function;
    }
  }
  auto anonymous = http.send("POST", "/rest/v1/rpc/get_locker_code", Backend::anonymous(), "{}");
  EXPECT_EQ(anonymous.status, 401u) << anonymous.body;
}

}  // namespace
}  // namespace quorvel::server
