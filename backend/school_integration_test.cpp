// A school proven by its e-mail address, with the code read from the real service's
// outbox, and the Fast Track link that a verified school with a menu unlocks.
#include <gtest/gtest.h>

#include <random>

#include "backend/fast_track.h"
#include "backend/row_fields.h"
#include "backend/school_records.h"
#include "backend/testing/backend_test_environment.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;
using server::testing::Rows;

// Given to the suite's backend as its link setting; the unlocked user must get back exactly this
// text.
constexpr const char* fastTrackLink = "https://fasttrack.example/queue";

// The tests of a suite share a backend, so addresses and slugs carry a random number to keep one
// test, or an earlier run, from colliding with another.
std::string unique() { return std::to_string(std::random_device{}()); }

// Runs the call and returns which Fast Track failure it threw. An exception of another type is not
// caught here and fails the test by itself.
template <class Call>
FastTrackError fastTrackErrorOf(Call call) {
  try {
    call();
  } catch (const FastTrackFailure& failure) {
    return failure.which;
  }
  // ADD_FAILURE records the failure without leaving the function, so a value must still be
  // returned; `other` also makes a comparison with a specific case fail.
  ADD_FAILURE() << "no Fast Track error";
  return FastTrackError::other;
}

// Works like fastTrackErrorOf but returns the whole error, because the tests also check the text
// built from its domains.
template <class Call>
SchoolEmailError schoolEmailErrorOf(Call call) {
  try {
    call();
  } catch (const SchoolEmailError& error) {
    return error;
  }
  ADD_FAILURE() << "no school e-mail error";
  return SchoolEmailError(SchoolEmailErrorCase::other);
}

// Runs the tests against a second backend that has a Fast Track link; Backend::shared() serves the
// test that needs none. The backend is started once for the suite, so tests share its database and
// must use fresh addresses and slugs.
class SchoolIntegrationTest : public BackendTest {
protected:
  static void SetUpTestSuite() { withFastTrack = new Backend({"--fasttrack-url", fastTrackLink}); }
  static void TearDownTestSuite() {
    delete withFastTrack;
    withFastTrack = nullptr;
  }

  // Signs in the way a user does: the code must be sent before it can be read from the outbox and
  // verified. The returned service holds the new session.
  std::unique_ptr<AuthService> signedIn(const Backend& backend, const std::string& address) {
    auto auth = std::make_unique<AuthService>(
        configurationFor("http://127.0.0.1:" + std::to_string(backend.port()), Backend::publishableKey()));
    runTask(auth->sendCode(address));
    runTask(auth->verifyCode(backend.latestCodeFor(address), address));
    return auth;
  }

  // A listed school with a menu whose addresses end in one of `domains`; its slug.
  static std::string schoolWithMenu(const Backend& backend, const std::string& domains) {
    const std::string slug = "school-" + unique();
    // `domains` is the text of a PostgreSQL array, such as `{a.example,b.example}`, and is cast on
    // insertion. The menu feature is part of the row because Fast Track depends on it.
    backend.sql(
        "insert into public.universities (slug, name, email_domains, features) values ($1, 'Escola', $2::text[], "
        "'{menu}')",
        {slug, domains});
    return slug;
  }

  // Null outside the suite's run: set by SetUpTestSuite, deleted and cleared by TearDownTestSuite.
  static inline Backend* withFastTrack = nullptr;
};

TEST_F(SchoolIntegrationTest, FastTrackIsNotConfiguredWithoutALinkSetting) {
  auto auth = signedIn(Backend::shared(), "plain" + unique() + "@uni.example");
  EXPECT_EQ(fastTrackErrorOf([&] { runTask(auth->fastTrackURL()); }), FastTrackError::notConfigured);
}

// Walks one account through the whole path in order: no school, unverified school, foreign
// address, code sent, resent too early, wrong code, right code, link. Later steps rely on the
// state the earlier ones left behind.
TEST_F(SchoolIntegrationTest, AVerifiedSchoolAddressUnlocksFastTrack) {
  const Backend& backend = *withFastTrack;
  // Two domains of different length, the longer one first, so that the message checked below shows
  // that the shortest is picked and not merely the first.
  const std::string slug = schoolWithMenu(backend, "{mail.escola.example,escola.example}");
  auto auth = signedIn(backend, "student" + unique() + "@gmail.example");

  // This backend has a link, so the refusal is notAllowed and concerns the user, unlike
  // notConfigured in the test above.
  EXPECT_EQ(fastTrackErrorOf([&] { runTask(auth->fastTrackURL()); }), FastTrackError::notAllowed) << "no school";
  const SchoolSelection chosen = runTask(auth->setSchool(slug));
  EXPECT_EQ(chosen.slug, slug);
  EXPECT_FALSE(chosen.verified);
  EXPECT_EQ(fastTrackErrorOf([&] { runTask(auth->fastTrackURL()); }), FastTrackError::notAllowed) << "unverified";

  const SchoolEmailError foreign =
      schoolEmailErrorOf([&] { runTask(auth->verifySchoolEmail({"send", "ana@elsewhere.example", std::nullopt})); });
  EXPECT_EQ(foreign.which, SchoolEmailErrorCase::wrongDomain);
  // `escola.example` has 14 characters and `mail.escola.example` 19, so the text names the first.
  EXPECT_EQ(foreign.message(), "That address does not belong to your school. Use one that ends in @escola.example.");

  const std::string schoolAddress = "ana" + unique() + "@escola.example";
  const SchoolEmailReply sent = runTask(auth->verifySchoolEmail({"send", schoolAddress, std::nullopt}));
  EXPECT_EQ(sent.error, std::nullopt);
  // Read before the refused resend; the same code must still confirm the address after that
  // refusal and one wrong attempt.
  const std::string code = backend.latestCodeFor(schoolAddress);
  EXPECT_EQ(schoolEmailErrorOf([&] { runTask(auth->verifySchoolEmail({"send", schoolAddress, std::nullopt})); }).which,
            SchoolEmailErrorCase::tooSoon);

  // The wrong code must differ from the real one even if that happens to be 000000.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  EXPECT_EQ(schoolEmailErrorOf([&] { runTask(auth->verifySchoolEmail({"confirm", schoolAddress, wrong})); }).which,
            SchoolEmailErrorCase::wrongCode);
  const SchoolEmailReply confirmed = runTask(auth->verifySchoolEmail({"confirm", schoolAddress, code}));
  EXPECT_EQ(confirmed.error, std::nullopt);
  // The inner join gives a row only if the user has both a profile and a verified address, so one
  // row shows that both were written. The Boolean comes back as PostgreSQL's text `t`.
  const Rows verified = backend.sql(
      "select p.university_verified_at is not null, v.email from public.profiles p "
      "join public.verified_school_emails v on v.user_id = p.id where p.id = $1::uuid",
      {lowercased(*auth->userID().get())});
  ASSERT_EQ(verified.size(), 1u);
  EXPECT_EQ(verified[0][0], "t");
  EXPECT_EQ(verified[0][1], schoolAddress);
  EXPECT_EQ(runTask(auth->fastTrackURL()), fastTrackLink);

  // A second account at the same school asks for the address the first has just confirmed; with
  // the school set, the address itself is what gets refused.
  auto other = signedIn(backend, "other" + unique() + "@gmail.example");
  runTask(other->setSchool(slug));
  EXPECT_EQ(schoolEmailErrorOf([&] { runTask(other->verifySchoolEmail({"send", schoolAddress, std::nullopt})); }).which,
            SchoolEmailErrorCase::taken);
}

TEST_F(SchoolIntegrationTest, AnExpiredSchoolCodeIsRefusedAsExpired) {
  const Backend& backend = *withFastTrack;
  const std::string slug = schoolWithMenu(backend, "{escola.example}");
  auto auth = signedIn(backend, "late" + unique() + "@gmail.example");
  runTask(auth->setSchool(slug));
  const std::string schoolAddress = "late" + unique() + "@escola.example";
  runTask(auth->verifySchoolEmail({"send", schoolAddress, std::nullopt}));
  const std::string code = backend.latestCodeFor(schoolAddress);
  // Moves the expiry one second into the past instead of waiting. The code confirmed below is the
  // right one, so only its age can cause the refusal.
  backend.sql("update public.school_email_codes set expires_at = now() - interval '1 second' where email = $1",
              {schoolAddress});
  const SchoolEmailError expired =
      schoolEmailErrorOf([&] { runTask(auth->verifySchoolEmail({"confirm", schoolAddress, code})); });
  EXPECT_EQ(expired.which, SchoolEmailErrorCase::expired);
  EXPECT_EQ(expired.message(), "That code has expired. Ask for a new one.");
}

}  // namespace
}  // namespace quorvel
