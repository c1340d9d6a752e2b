// The school directory refreshed by the real AuthService from the real local service:
// PostgreSQL and our gateway on loopback, with a fresh database for this program.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "backend/school_records.h"
#include "backend/testing/backend_test_environment.h"
#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"
#include "stores/school_directory.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;
using Json = nlohmann::ordered_json;

// Repeated here because the constant in school_directory.cpp is local to that file.
constexpr const char* schoolsKey = "quorvel.schools.v1";

std::vector<std::string> slugsOf(const std::vector<SchoolInfo>& schools) {
  std::vector<std::string> slugs;
  for (const SchoolInfo& each : schools) slugs.push_back(each.slug);
  return slugs;
}

class SchoolDirectoryIntegrationTest : public BackendTest {
protected:
  // Beside the seeded schools: one with only the required columns, whose accent puts it
  // first in directory order, and one that is not listed; already there in a repeated run.
  static void SetUpTestSuite() {
    // Runs once for the suite, before any test. The conflict clause keeps a row that an earlier
    // run inserted instead of failing on it.
    Backend::shared().sql(
        "insert into public.universities (slug, name) values ('avila', 'Ávila') on conflict (slug) do nothing");
    Backend::shared().sql(
        "insert into public.universities (slug, name, listed) values ('hidden', 'Aaa Hidden', false) "
        "on conflict (slug) do nothing");
  }

  void SetUp() override {
    BackendTest::SetUp();
    // The slugs differ from all the backend's, so a result shows which source it came from, and
    // they are written in reverse to make the sorting visible. The temporary stream closes at the
    // end of the statement, so the file is complete before a directory reads it.
    std::ofstream(seedFile) << R"([{"slug":"seed-b","name":"Seed B"},{"slug":"seed-a","name":"Seed A"}])";
  }

  std::unique_ptr<AuthService> service() {
    return std::make_unique<AuthService>(
        configurationFor("http://127.0.0.1:" + std::to_string(Backend::shared().port()), Backend::publishableKey()));
  }

  // An AuthService whose project URL no longer answers.
  std::unique_ptr<AuthService> stoppedService() {
    std::string stoppedURL;
    {
      // The server lives only until the end of this block. Its URL then names a loopback port on
      // which it no longer listens, so requests fail without leaving the machine.
      LoopbackServer stopped([](LoopbackConnection&) {});
      stoppedURL = stopped.url("");
    }
    return std::make_unique<AuthService>(configurationFor(stoppedURL, Backend::publishableKey()));
  }

  static std::optional<Json> cached() {
    // nullopt tells "nothing cached" apart from a cached empty list.
    const std::optional<std::string> bytes = sharedDefaults().data(schoolsKey);
    if (!bytes) return std::nullopt;
    return Json::parse(*bytes);
  }

  // The order of these members matters: seedFile is built from the container's path, so the
  // container has to be declared first. The manual clock stands still at testNow unless a test
  // advances it, which lets lastRefresh be compared exactly.
  TemporaryContainer container;
  ScopedManualClock clock{testNow};
  std::filesystem::path seedFile = container.path() / "Schools.json";
};

TEST_F(SchoolDirectoryIntegrationTest, TheListedSchoolsArriveInDirectoryOrderAndAreCachedAsReturned) {
  auto auth = service();  // nobody signs in: the list is public
  SchoolDirectory directory(seedFile);
  runTask(directory.refresh(*auth));

  // "Ávila" folds to "avila" and leads the list. "Aaa Hidden" would come before it if unlisted
  // schools were sent. The order follows names, not slugs, which is why ist comes after nova-sbe.
  EXPECT_EQ(slugsOf(directory.all()), (std::vector<std::string>{"avila", "esad", "feup", "iscte", "nova-sbe", "ist"}));
  EXPECT_EQ(directory.lastRefresh(), testNow);
  EXPECT_EQ(slugsOf(directory.search("tecnico")), std::vector<std::string>{"ist"});

  const std::optional<Json> cache = cached();
  ASSERT_TRUE(cache);
  ASSERT_TRUE(cache->is_array());
  std::vector<std::string> cachedSlugs;
  for (const Json& school : *cache) cachedSlugs.push_back(school.at("slug").get<std::string>());
  // The expected order is asked from the database, by its own collation, because the cache must
  // keep the order of the answer and not the directory's.
  std::vector<std::string> serviceOrder;
  for (const auto& row :
       Backend::shared().sql("select slug from public.universities where listed order by name asc nulls last"))
    serviceOrder.push_back(row.at(0).value());
  EXPECT_EQ(cachedSlugs, serviceOrder);

  // Gives a null value for an absent slug, so the comparison below fails with a readable message
  // instead of an exception.
  const auto entry = [&](const std::string& slug) {
    for (const Json& school : *cache)
      if (school.at("slug") == slug) return school;
    return Json();
  };
  // For a row with only the required columns, the kind and the empty lists are written, while the
  // full name, group and city are left out rather than stored as null. Json keeps insertion order,
  // so the order of the keys is compared too.
  EXPECT_EQ(entry("avila"), Json::parse(R"({"slug":"avila","name":"Ávila","kind":"university",
    "aliases":[],"email_domains":[],"features":[]})"));
  EXPECT_EQ(entry("nova-sbe"), Json::parse(R"({"slug":"nova-sbe","name":"Nova SBE",
    "full_name":"Nova School of Business and Economics","group_name":"Universidade Nova de Lisboa",
    "kind":"university","city":"Carcavelos","aliases":["Nova","SBE"],
    "email_domains":["novasbe.pt","novasbe.unl.pt"],"features":["menu","locker"]})"));
}

TEST_F(SchoolDirectoryIntegrationTest, AStudentsUnlistedSchoolStaysOutOfTheDirectory) {
  auto auth = service();
  // A random address keeps a repeated run on the same database from meeting an account made
  // earlier.
  const std::string address = "student" + std::to_string(std::random_device{}()) + "@uni.example";
  runTask(auth->sendCode(address));
  runTask(auth->verifyCode(Backend::shared().latestCodeFor(address), address));
  // The service accepts an unlisted school for a student. The same signed-in service then loads
  // the directory, so a list widened by the student's own school would show up below.
  runTask(auth->setSchool("hidden"));

  SchoolDirectory directory(seedFile);
  runTask(directory.refresh(*auth));
  EXPECT_EQ(directory.lastRefresh(), testNow);
  EXPECT_EQ(directory.school("hidden"), std::nullopt);
  EXPECT_EQ(slugsOf(directory.all()), (std::vector<std::string>{"avila", "esad", "feup", "iscte", "nova-sbe", "ist"}));
}

TEST_F(SchoolDirectoryIntegrationTest, AStoppedServiceLeavesTheDirectoryAsItWas) {
  auto offline = stoppedService();
  try {
    runTask(offline->fetchSchools());
    // FAIL records the failure and returns from the test rather than throwing, so the catch block
    // does not swallow it.
    FAIL() << "a stopped service answered";
  } catch (...) {
    // Confirms that the fetch fails for want of a connection, so the refresh below meets that same
    // failure.
    EXPECT_EQ(AuthService::errorMessage(std::current_exception()),
              "Could not reach Quorvel. Check your connection and try again.");
  }

  SchoolDirectory directory(seedFile);
  runTask(directory.refresh(*offline));
  EXPECT_EQ(slugsOf(directory.all()), (std::vector<std::string>{"seed-a", "seed-b"}));
  EXPECT_EQ(directory.lastRefresh(), std::nullopt);
  // The seed is shown but never cached; only an accepted backend list is.
  EXPECT_EQ(cached(), std::nullopt);

  auto online = service();
  runTask(directory.refresh(*online));
  ASSERT_EQ(directory.lastRefresh(), testNow);
  const std::vector<SchoolInfo> accepted = directory.all();
  // Kept as raw text, so that even a rewrite with different formatting would be noticed.
  const std::optional<std::string> cache = sharedDefaults().data(schoolsKey);
  ASSERT_TRUE(cache);

  clock->advance(60);
  // Only 60 s have passed, so without forced the refresh would return before it tried the stopped
  // service and the test would prove nothing. Had the failure counted as a refresh, lastRefresh
  // would be a minute later.
  runTask(directory.refresh(*offline, SchoolDirectory::Refresh::forced));
  EXPECT_EQ(directory.all(), accepted);
  EXPECT_EQ(directory.lastRefresh(), testNow);
  EXPECT_EQ(sharedDefaults().data(schoolsKey), cache);
}

}  // namespace
}  // namespace quorvel
