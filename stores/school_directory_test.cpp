/*
 * Tests SchoolDirectory with an in-process loader in place of the backend, and the SchoolInfo
 * matching that it builds on. Seeds are files in the fixture's temporary container and the cache
 * lives in the shared defaults, so both must be written before a directory is created. Refreshes
 * run as tasks on the fixture's clock, which moves only when a test advances it; the loader's call
 * count then shows whether a refresh reached it or stopped at the six-hour limit.
 */
#include "stores/school_directory.h"

#include <fstream>
#include <stdexcept>

#include "platform/bundle/bundle.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "stores/testing/store_test_fixture.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// Fields not given here keep the defaults of SchoolInfo.
SchoolInfo school(std::string slug, std::string name, std::optional<std::string> group = std::nullopt) {
  SchoolInfo info;
  info.slug = std::move(slug);
  info.name = std::move(name);
  info.groupName = std::move(group);
  return info;
}

std::vector<std::string> slugsOf(const std::vector<SchoolInfo>& schools) {
  std::vector<std::string> slugs;
  for (const SchoolInfo& each : schools) slugs.push_back(each.slug);
  return slugs;
}

// The backend's answer, handed out by a plain in-process loader.
class ListLoader final : public SchoolsLoader {
public:
  Awaitable<std::vector<SchoolInfo>> fetchSchools() override {
    // Counted before the wait and the failure, so failed and cancelled fetches are included.
    ++calls;
    // Waits on the shared clock, which gives a test time to cancel while the fetch is under way.
    if (answersAfter > 0) co_await Clock::shared().sleep(answersAfter);
    if (failing) throw std::runtime_error("offline");
    co_return answer;
  }
  std::vector<SchoolInfo> answer;
  double answersAfter = 0;
  bool failing = false;
  int calls = 0;
};

class SchoolDirectoryTest : public StoreTest {
protected:
  // No file exists here until writeSeed is called, so most tests begin with an empty directory.
  std::filesystem::path seed() const { return container.path() / "Schools.json"; }
  void writeSeed(const std::string& text) const { std::ofstream(seed()) << text; }
  void refresh(SchoolDirectory& directory, ListLoader& loader,
               SchoolDirectory::Refresh force = SchoolDirectory::Refresh::ifStale) {
    (void)Task::start(directory.refresh(loader, force));
    // Lets the started task run without moving the time. That is enough while answersAfter is 0;
    // with a delay the refresh would still be waiting afterwards.
    clock->advance(0);
  }
};

TEST_F(SchoolDirectoryTest, TheBundledSeedListsTheSchoolsTheServiceStartsWith) {
  const std::optional<std::filesystem::path> bundled = Bundle::main().url("Schools", "json");
  ASSERT_TRUE(bundled);
  const SchoolDirectory directory(*bundled);
  EXPECT_EQ(slugsOf(directory.all()), (std::vector<std::string>{"esad", "feup", "iscte", "nova-sbe", "ist"}));
  // Index 3 is nova-sbe in the order checked above.
  EXPECT_EQ(directory.all()[3].features, (std::vector<std::string>{"menu", "locker"}));
}

TEST_F(SchoolDirectoryTest, StartsFromTheCacheElseTheSeed) {
  // A null alias list and an unknown key must not make the seed unreadable.
  writeSeed(R"([{"slug":"seed","name":"Seed School","aliases":null,"extra":true}])");
  EXPECT_EQ(slugsOf(SchoolDirectory(seed()).all()), std::vector<std::string>{"seed"});
  // An empty cached list does not hide the seed.
  store("quorvel.schools.v1", "[]");
  EXPECT_EQ(slugsOf(SchoolDirectory(seed()).all()), std::vector<std::string>{"seed"});
  store("quorvel.schools.v1", R"([{"slug":"cached","name":"Cached"}])");
  const SchoolDirectory cached(seed());
  EXPECT_EQ(slugsOf(cached.all()), std::vector<std::string>{"cached"});
  // The cached entry names no kind, so this is the default.
  EXPECT_EQ(cached.all()[0].kind, "university");
  // A number as the name spoils the cache and the seed is not JSON, so the directory starts empty.
  // The unreadable cache stays as it was.
  store("quorvel.schools.v1", R"([{"slug":"bad","name":7}])");
  writeSeed("not json");
  EXPECT_TRUE(SchoolDirectory(seed()).all().empty());
  EXPECT_EQ(sharedDefaults().data("quorvel.schools.v1"), R"([{"slug":"bad","name":7}])");
}

TEST_F(SchoolDirectoryTest, DirectoryOrderAndLetterSections) {
  SchoolDirectory directory(seed());
  // Digits compare by value, so "2nd" comes before "10th" although "1" sorts before "2" as text.
  // The two "alpha" schools differ only in their group, and the one without comes first. "Échelle"
  // sorts as "echelle", between "alpha" and "Zeta".
  directory.setAll({school("z", "Zeta"), school("e", "Échelle"), school("n", "2nd School"),
                    school("a2", "alpha", "North"), school("a1", "alpha"), school("t", "10th School")});
  EXPECT_EQ(slugsOf(directory.all()), (std::vector<std::string>{"n", "t", "a1", "a2", "e", "z"}));
  std::vector<std::string> letters;
  for (const auto& [letter, schools] : SchoolDirectory::sections(directory.all())) letters.push_back(letter);
  // Six schools make four sections: both numbered names share "#", which leads because digits sort
  // before letters, and both "alpha" schools share "A".
  EXPECT_EQ(letters, (std::vector<std::string>{"#", "A", "E", "Z"}));
}

TEST_F(SchoolDirectoryTest, SearchMatchesEveryFoldedWordOfTheNamesOnly) {
  SchoolInfo saoPaulo = school("usp", "Universidade", "Rede Paulista");
  saoPaulo.city = "São";
  saoPaulo.emailDomains = {"usp.br"};
  SchoolInfo other = school("other", "Other");
  other.aliases = {"OTH"};
  SchoolDirectory directory(seed());
  directory.setAll({saoPaulo, other});
  // Words match anywhere in the text, so "pauli" is found in "paulista"; the double space adds no
  // empty word.
  EXPECT_EQ(slugsOf(directory.search("sao  PAULI")), std::vector<std::string>{"usp"});
  // "sao" is found but "paulo" is not, and one missing word rules the school out.
  EXPECT_TRUE(directory.search("sao paulo").empty());
  EXPECT_EQ(slugsOf(directory.search("paulista sao")), std::vector<std::string>{"usp"});
  EXPECT_EQ(slugsOf(directory.search("oth")), std::vector<std::string>{"other"});
  // A query without words gives the whole list in directory order, not in the order it was set.
  EXPECT_EQ(slugsOf(directory.search("   ")), (std::vector<std::string>{"other", "usp"}));
  EXPECT_TRUE(directory.search("usp.br").empty());
  EXPECT_EQ(directory.school("usp")->name, "Universidade");
  EXPECT_EQ(directory.school(std::nullopt), std::nullopt);
  // The two spaces after "universidade" surround the missing full name.
  EXPECT_EQ(directory.haystacks().at("usp"), "universidade  rede paulista sao");
}

TEST_F(SchoolDirectoryTest, TheMostSpecificEmailDomainWins) {
  SchoolInfo broad = school("broad", "Broad");
  broad.emailDomains = {"uni.example"};
  SchoolInfo mail = school("mail", "Mail");
  mail.emailDomains = {"mail.uni.example", "x.example"};
  SchoolInfo twin = school("twin", "Twin");
  // One domain listed twice in different case must not make the school appear twice.
  twin.emailDomains = {"MAIL.UNI.EXAMPLE", "mail.uni.example"};
  SchoolDirectory directory(seed());
  directory.setAll({twin, broad, mail});
  // Spaces around the address and its case are ignored. Mail and Twin tie on the longer domain and
  // are both kept, in directory order; Broad matches only the shorter "uni.example" and drops out.
  EXPECT_EQ(slugsOf(directory.schoolsForEmail("  ana@Mail.Uni.Example\t")), (std::vector<std::string>{"mail", "twin"}));
  EXPECT_EQ(slugsOf(directory.schoolsForEmail("ana@x.uni.example")), std::vector<std::string>{"broad"});
  // The address ends in "uni.example", but a domain matches only whole or after a dot.
  EXPECT_TRUE(directory.schoolsForEmail("ana@xuni.example").empty());
  // The score equals the length of the matching domain: "uni.example" has 11 characters.
  EXPECT_EQ(broad.emailMatchScore("a@uni.example"), 11);
  // The domain starts after the last "@" and, as the next check shows, needs a dot.
  EXPECT_EQ(emailDomain("a@b@c.d"), "c.d");
  EXPECT_EQ(emailDomain("a@localhost"), std::nullopt);
  EXPECT_EQ(emailDomain("a@"), std::nullopt);
  EXPECT_EQ(emailDomain("a\n@c.d"), "c.d");
  EXPECT_FALSE(twin.matchesEmail("ana"));
}

TEST_F(SchoolDirectoryTest, DetailLineAndShortestDomain) {
  SchoolInfo info = school("s", "North", "North Group");
  info.fullName = "North";
  info.city = "north";
  // The full name equals the name, and the city differs from it only in case, so neither is
  // repeated; the group remains.
  EXPECT_EQ(info.detailLine(), "North Group");
  info.city = "Lakeside";
  EXPECT_EQ(info.detailLine(), "North Group \u00B7 Lakeside");
  info.fullName = "North University of Lakeside";
  // A full name that differs from the name replaces both group and city.
  EXPECT_EQ(info.detailLine(), "North University of Lakeside");
  EXPECT_EQ(school("b", "Bare").detailLine(), "");
  info.emailDomains = {"abc.example", "ab.example", "xy.example"};
  // "ab.example" and "xy.example" are equally short; the first one listed wins.
  EXPECT_EQ(info.shortestDomain(), "ab.example");
  EXPECT_EQ(school("b", "Bare").shortestDomain(), std::nullopt);
}

TEST_F(SchoolDirectoryTest, RefreshAcceptsTwoSchoolsOrMoreAtMostEverySixHours) {
  SchoolInfo full = school("b", "Beta");
  full.fullName = "Beta Institute";
  ListLoader loader;
  loader.answer = {full, school("a", "Alpha")};
  SchoolDirectory directory(seed());
  refresh(directory, loader);
  EXPECT_EQ(slugsOf(directory.all()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(directory.lastRefresh(), testNow);
  // Cached in the backend's order, in the backend's keys.
  EXPECT_EQ(*stored("quorvel.schools.v1"), Json::parse(R"([
    {"slug":"b","name":"Beta","full_name":"Beta Institute","kind":"university","aliases":[],"email_domains":[],"features":[]},
    {"slug":"a","name":"Alpha","kind":"university","aliases":[],"email_domains":[],"features":[]}])"));

  loader.answer.push_back(school("c", "Gamma"));
  // One second short of six hours, so the plain refresh must not reach the loader.
  clock->advance(21599);
  refresh(directory, loader);
  EXPECT_EQ(loader.calls, 1);
  refresh(directory, loader, SchoolDirectory::Refresh::forced);
  EXPECT_EQ(directory.all().size(), 3u);
  // The forced refresh restarted the interval, so a full 21600 s has to pass again; at exactly
  // that point the list is loaded.
  clock->advance(21600);
  refresh(directory, loader);
  EXPECT_EQ(loader.calls, 3);
}

TEST_F(SchoolDirectoryTest, AFailedOrTooShortAnswerChangesNothing) {
  ListLoader loader;
  loader.answer = {school("a", "Alpha"), school("b", "Beta")};
  SchoolDirectory directory(seed());
  refresh(directory, loader);
  const std::optional<std::string> cache = sharedDefaults().data("quorvel.schools.v1");
  // Makes a refresh due. The failed one and the short one then run at the same moment without
  // being forced, which shows that a failure does not start a new interval.
  clock->advance(21600);
  loader.failing = true;
  refresh(directory, loader);
  loader.failing = false;
  loader.answer = {school("only", "Only")};
  refresh(directory, loader);
  EXPECT_EQ(loader.calls, 3);  // neither answer counts as a refresh
  EXPECT_EQ(slugsOf(directory.all()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(sharedDefaults().data("quorvel.schools.v1"), cache);
  EXPECT_EQ(directory.lastRefresh(), testNow);
}

TEST_F(SchoolDirectoryTest, CancellingARefreshEndsItsTaskWithACancellation) {
  ListLoader loader;
  loader.answer = {school("a", "Alpha"), school("b", "Beta")};
  loader.answersAfter = 5;
  SchoolDirectory directory(seed());
  std::exception_ptr error;
  Task task = Task::start(directory.refresh(loader), [&](std::exception_ptr failure) { error = failure; });
  clock->advance(1);
  // Cancelled 1 s into the loader's 5 s wait; the advance by 0 lets the task finish.
  task.cancel();
  clock->advance(0);
  EXPECT_TRUE(task.isFinished());
  // A cancellation has to reach the task's callback and must not be swallowed like a failed fetch.
  EXPECT_TRUE(isCancellation(error));
  // Passes the moment at which the answer would have come, to show that it is no longer applied.
  clock->advance(5);
  EXPECT_TRUE(directory.all().empty());
  EXPECT_EQ(directory.lastRefresh(), std::nullopt);
}

}  // namespace
}  // namespace quorvel
