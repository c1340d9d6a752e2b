// AuthService against the real local service: PostgreSQL and our gateway on loopback,
// with a fresh database for this program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "backend/backend_client.h"
#include "backend/fast_track.h"
#include "backend/menu_row.h"
#include "backend/profile_records.h"
#include "backend/row_fields.h"
#include "backend/school_records.h"
#include "backend/testing/backend_test_environment.h"
#include "platform/foundation/uuid.h"
#include "platform/http/testing/loopback_server.h"
#include "platform/image/test_bitmap.h"
#include "platform/runtime/blocking_call.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "server/gateway/testing/backend_fixture.h"

namespace quorvel {
namespace {

using server::testing::Backend;

// Builds services against the backend shared by the tests. The session lives in the keychain
// rather than in the service object, so destroying one service and building another stands for an
// app restart.
class AuthServiceIntegrationTest : public BackendTest {
protected:
  std::string serviceURL() const { return "http://127.0.0.1:" + std::to_string(Backend::shared().port()); }

  std::unique_ptr<AuthService> service() {
    return std::make_unique<AuthService>(configurationFor(serviceURL(), Backend::publishableKey()));
  }

  // The random number keeps the address apart from accounts that other tests left in the shared
  // backend. Checks such as "no answers yet" and "no card yet" rely on a new account.
  static std::string freshAddress() { return "student" + std::to_string(std::random_device{}()) + "@uni.example"; }

  // Signs in through the mailed code, as the onboarding flow does.
  std::unique_ptr<AuthService> signedIn(const std::string& address) {
    auto auth = service();
    // The code must have been sent before the next line looks it up, so each step is run to its
    // end in turn.
    runTask(auth->sendCode(address));
    runTask(auth->verifyCode(Backend::shared().latestCodeFor(address), address));
    return auth;
  }
};

TEST_F(AuthServiceIntegrationTest, AMailedCodeSignsInAndTheSessionSurvivesARestart) {
  const std::string address = freshAddress();
  auto auth = signedIn(address);
  ASSERT_TRUE(auth->userID().get());
  // Converting the id changes nothing, so it is already in the platform's UUID spelling. Ids read
  // from table rows are converted before they are compared with it.
  EXPECT_EQ(*auth->userID().get(), platformUUIDText(*auth->userID().get()));
  EXPECT_EQ(auth->email().get(), address);
  const std::string user = *auth->userID().get();
  // The first service goes away before the second is built, so what the second knows can only come
  // from the keychain. The user id was copied out beforehand for that reason.
  auth.reset();

  auto restarted = service();
  // Nothing has been awaited yet: the constructor itself must restore the user and the address.
  EXPECT_EQ(restarted->userID().get(), user);
  EXPECT_EQ(restarted->email().get(), address);
  // A request to the service shows that the restored token still works, beyond the identity having
  // been kept.
  const ProfileRow profile = runTask(restarted->fetchProfile());
  EXPECT_EQ(platformUUIDText(profile.id), user);
}

TEST_F(AuthServiceIntegrationTest, ADeviceClockAheadOfTheServiceCountsTheSessionOnItsOwnClock) {
  // A day ahead: by the service's own expiry the new token would look spent at once, and
  // every request would refresh it until the service's refresh limit refused them all.
  ScopedManualClock clock(Date::fromUnixSeconds(
      double(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                 .count()) +
      86'400));
  // Signing in happens under the shifted clock, so the expiry is counted from it. With a lifetime
  // of 3600 seconds and real time N, the session ends at N + 90000; the service's own figure of N
  // + 3600 would already lie 82800 seconds in the past.
  auto auth = signedIn(freshAddress());
  const std::optional<AuthSession> first = runTask(auth->client().auth().validSession());
  ASSERT_TRUE(first);
  // A refresh falls due the margin before the expiry, so the new token must have more than the
  // margin left.
  EXPECT_GT(first->expiresAt - AuthClient::refreshMarginSeconds, clock->now().unixSeconds());
  const std::optional<AuthSession> second = runTask(auth->client().auth().validSession());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->accessToken, first->accessToken) << "the session was refreshed though it had just begun";
}

TEST_F(AuthServiceIntegrationTest, TheServicesRefusalsBecomeTheirMessages) {
  const std::string address = freshAddress();
  auto auth = service();
  runTask(auth->sendCode(address));
  const std::string code = Backend::shared().latestCodeFor(address);
  // The wrong code must differ from the mailed one: a mailed "000000" selects "111111", and any
  // other code selects "000000".
  const std::string wrong = code == "000000" ? "111111" : "000000";
  try {
    runTask(auth->verifyCode(wrong, address));
    FAIL() << "a wrong code signed in";
  } catch (...) {
    // The message is made from the exception in flight, so it has to be read inside the handler.
    EXPECT_EQ(AuthService::errorMessage(std::current_exception()),
              "That code is wrong or has expired. Request a new one.");
  }
  EXPECT_EQ(auth->userID().get(), std::nullopt);

  std::string stoppedURL;
  {
    // This server exists only to obtain a port. It is gone at the end of the block, so the URL
    // kept from it leads to an address where nothing answers.
    LoopbackServer stopped([](LoopbackConnection&) {});
    stoppedURL = stopped.url("");
  }
  AuthService offline(configurationFor(stoppedURL, Backend::publishableKey()));
  try {
    runTask(offline.sendCode(address));
    FAIL() << "a stopped service answered";
  } catch (...) {
    EXPECT_EQ(AuthService::errorMessage(std::current_exception()),
              "Could not reach Quorvel. Check your connection and try again.");
  }
}

TEST_F(AuthServiceIntegrationTest, ARefusedRefreshEndsTheSessionOnce) {
  auto auth = signedIn(freshAddress());
  // The session is copied by value because the client that holds it is destroyed on the next line.
  AuthSession stored = *auth->client().auth().currentSession();
  auth.reset();
  stored.refreshToken = "revoked";
  // An expiry of 0 makes the refresh due as soon as the next service starts, and the replaced
  // refresh token makes the service refuse it.
  stored.expiresAt = 0;
  // Saved after the old service is gone and before the new one reads the keychain.
  keychain::save(sessionItem, encodeAuthSession(stored));

  auto restarted = service();
  // The stored user counts as signed in until the refusal arrives. The session ends in later main
  // queue work, so a callback set after construction still catches it.
  EXPECT_TRUE(restarted->userID().get());
  int ended = 0;
  restarted->onSessionEnded = [&] { ++ended; };
  runMainQueueUntil([&] { return !restarted->userID().get().has_value(); });
  // Runs whatever is still queued after the user was cleared, so that a second call of the
  // callback would be counted too.
  MainQueue::shared().runReady();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(keychain::copy(sessionItem), std::nullopt);
}

TEST_F(AuthServiceIntegrationTest, ARateLimitedRefreshKeepsTheSession) {
  // Many students behind one campus address: the service limits their refreshes.
  Backend limited({"--refresh-requests-per-minute", "0"});
  const std::string address = freshAddress();
  // The limit applies to a backend of its own, leaving the shared one unaffected. The mailed code
  // must therefore come from `limited` as well. A limit of 0 refuses refreshes, while signing in
  // still works.
  AuthService auth(configurationFor("http://127.0.0.1:" + std::to_string(limited.port()), Backend::publishableKey()));
  runTask(auth.sendCode(address));
  runTask(auth.verifyCode(limited.latestCodeFor(address), address));
  int ended = 0;
  auth.onSessionEnded = [&] { ++ended; };
  try {
    // Forces a refresh although the token is new; `validSession` would hand back the current one
    // without asking the service.
    runTask(auth.client().auth().refreshSession());
    FAIL() << "the limited refresh went through";
  } catch (const AuthError& error) {
    EXPECT_EQ(error.status, 429);
  }
  // Lets queued work run first; otherwise a pending end of the session could be missed by the
  // checks below.
  MainQueue::shared().runReady();
  EXPECT_TRUE(auth.userID().get());
  EXPECT_NE(keychain::copy(sessionItem), std::nullopt);
  EXPECT_EQ(ended, 0);
}

TEST_F(AuthServiceIntegrationTest, OnlyARefusedTokenEndsTheSessionAndOtherFailuresAreTriedAgain) {
  // One refusal of the refresh and its expected outcome: `ends` tells whether the user is signed
  // out, and `what` names the row in failure messages.
  struct Case {
    std::string what;
    int status;
    std::string body;
    bool ends;
  };
  // The status alone does not decide: 400 keeps the session for "validation_failed" and ends it
  // for "refresh_token_not_found". The deciding code comes in three forms, as "error_code", as a
  // text in "code", or as the OAuth "error". Bodies that are empty or not JSON keep the session.
  for (const Case& item : std::vector<Case>{
           {"rate limit", 429, R"({"code":429,"error_code":"over_request_rate_limit","msg":"slow down"})", false},
           {"failing service", 503, "<html>busy</html>", false},
           {"gateway timeout", 504, "", false},
           {"other refusal", 400, R"({"code":400,"error_code":"validation_failed","msg":"?"})", false},
           {"unknown token", 400, R"({"code":400,"error_code":"refresh_token_not_found","msg":"x"})", true},
           {"reused token", 400, R"({"code":400,"error_code":"refresh_token_already_used","msg":"x"})", true},
           {"session gone", 403, R"({"code":"session_not_found","msg":"x"})", true},
           {"banned", 403, R"({"code":403,"error_code":"user_banned","msg":"x"})", true},
           {"OAuth form", 400, R"({"error":"invalid_grant","error_description":"Invalid Refresh Token"})", true},
       }) {
    // Atomic because the server's handler runs beside the test's own thread. Both variables are
    // declared before the server, so they outlive its handler.
    std::atomic<int> refreshes = 0;
    // The first reply waits until the second ask has joined the refresh: answered at once,
    // the background refresh could end first, and the ask would rightly send its own.
    std::atomic<bool> replyHeld = true;
    LoopbackServer service([&](LoopbackConnection& connection) {
      while (auto request = connection.readRequest()) {
        // Counted on arrival, before the reply is held, and only for token requests, so other
        // calls do not disturb the count.
        if (request->target.starts_with("/auth/v1/token")) ++refreshes;
        while (replyHeld) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        connection.respond(item.status, item.body, {{"Content-Type", "application/json"}});
      }
    });
    ScopedManualClock clock(Date::fromUnixSeconds(1'900'000'000));
    // The expiry is exactly the margin away from the frozen time, which makes the refresh due at
    // this very second.
    const AuthSession stored{.accessToken = "access",
                             .refreshToken = "refresh",
                             .expiresAt = 1'900'000'000 + AuthClient::refreshMarginSeconds,
                             .user = {.id = "6F9619FF-8B86-D011-B42D-00C04FC964FF", .email = "a@uni.example"}};
    // The service reads the keychain when it is built, so the session has to be there first.
    keychain::save(sessionItem, encodeAuthSession(stored));
    AuthService auth(configurationFor(service.url(""), Backend::publishableKey()));
    // The due background refresh starts; asking for the session joins it and sees its end.
    clock->advance(0);
    // The ask is started without waiting for it. `runTask` would wait for a reply that is held
    // until further down, and the test would never get there.
    std::exception_ptr askError;
    bool asked = false;
    (void)Task::start([&]() -> Awaitable<void> { co_await auth.client().auth().refreshSession(); },
                      [&](std::exception_ptr error) {
                        askError = error;
                        // Set after the error is stored, because the wait below ends as soon as it
                        // sees this flag.
                        asked = true;
                      });
    // Brings the ask as far as the refresh already under way; only then may the reply go out.
    MainQueue::shared().runReady();
    replyHeld = false;
    runMainQueueUntil([&] { return asked; });
    // The asker gets the error in both outcomes, whether the session is kept or ended.
    EXPECT_THROW(std::rethrow_exception(askError), AuthError) << item.what;
    MainQueue::shared().runReady();
    // One request for two askers shows that the ask joined the background refresh.
    EXPECT_EQ(refreshes, 1) << item.what;
    // The published user and the keychain entry must agree: both stay or both go.
    EXPECT_EQ(auth.userID().get().has_value(), !item.ends) << item.what;
    EXPECT_EQ(keychain::copy(sessionItem).has_value(), !item.ends) << item.what;
    // An ended session has nothing left to refresh, so the retry is checked only for the kept
    // ones.
    if (item.ends) continue;
    clock->advance(AuthClient::refreshRetrySeconds);
    // The limit runs on real time because the manual clock stands still. If no retry comes, the
    // wait gives up after ten seconds and the count below fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    runMainQueueUntil([&] { return refreshes == 2 || std::chrono::steady_clock::now() > deadline; });
    EXPECT_EQ(refreshes, 2) << item.what << ": tried again while still signed in";
  }
}

TEST_F(AuthServiceIntegrationTest, SigningOutWithTheServiceStoppedStillForgetsTheSession) {
  auto auth = signedIn(freshAddress());
  const std::string user = *auth->userID().get();
  auth.reset();
  // Keyed by the lower-cased user id, the spelling under which signing out must find and remove
  // it.
  const KeychainQuery locker{"app.quorvel.locker", lowercased(user)};
  keychain::save(locker, "4321");

  std::string stoppedURL;
  {
    LoopbackServer stopped([](LoopbackConnection&) {});
    stoppedURL = stopped.url("");
  }
  AuthService offline(configurationFor(stoppedURL, Backend::publishableKey()));
  // Stops here if the session was not restored, since signing out would then prove nothing.
  ASSERT_EQ(offline.userID().get(), user);
  int ended = 0;
  offline.onSessionEnded = [&] { ++ended; };
  // An exception would fail the test, so signing out must also finish normally when the service
  // cannot be reached.
  runTask(offline.signOut());
  MainQueue::shared().runReady();
  EXPECT_EQ(offline.userID().get(), std::nullopt);
  EXPECT_EQ(offline.email().get(), std::nullopt);
  EXPECT_EQ(keychain::copy(sessionItem), std::nullopt);
  EXPECT_EQ(keychain::copy(locker), std::nullopt);
  // Signing out by choice does not report an ended session, unlike a refused refresh.
  EXPECT_EQ(ended, 0);
}

TEST_F(AuthServiceIntegrationTest, SignedOutMethodsThrowOrReturnQuietlyWithoutSending) {
  auto auth = service();
  EXPECT_THROW(runTask(auth->fetchProfile()), BackendError);
  EXPECT_THROW(runTask(auth->fetchMenu("2025-01-01")), BackendError);
  EXPECT_THROW(runTask(auth->fastTrackURL()), BackendError);
  EXPECT_THROW(runTask(auth->setSchool(std::nullopt)), BackendError);
  EXPECT_THROW(runTask(auth->fetchCard()), BackendError);
  // These writes end without an error when nobody is signed in, so a missing exception does not
  // tell a caller that something was stored.
  EXPECT_NO_THROW(runTask(auth->updateProfile({})));
  EXPECT_NO_THROW(
      runTask(auth->saveMeetupReminder("5F0C6F1E-2B1A-4C3D-9E8F-0A1B2C3D4E5F", std::vector<std::int64_t>{10})));
}

TEST_F(AuthServiceIntegrationTest, ProfileAndAnswersRoundTrip) {
  auto auth = signedIn(freshAddress());
  const std::string user = *auth->userID().get();
  // A user without an answers row yields no value rather than an error.
  EXPECT_EQ(runTask(auth->fetchAnswers()), std::nullopt);

  // The fields are filled by position, so a change of their order in `AnswersRow` must be carried
  // over here.
  AnswersRow answers{user, "Engineering", "PT", std::nullopt, std::nullopt, std::nullopt, false};
  runTask(auth->completeOnboarding({"Ana", true, "2025-03-01T10:00:00Z"}, answers));
  const std::optional<AnswersRow> stored = runTask(auth->fetchAnswers());
  ASSERT_TRUE(stored);
  EXPECT_EQ(platformUUIDText(stored->userId), user);
  EXPECT_EQ(stored->study, "Engineering");
  EXPECT_EQ(stored->source, std::nullopt);
  ProfileRow profile = runTask(auth->fetchProfile());
  EXPECT_EQ(profile.name, "Ana");
  EXPECT_TRUE(profile.outsideEurozone);
  EXPECT_TRUE(profile.onboardingCompletedAt.has_value());

  // Fields left unset are written as well: `outsideEurozone` was stored as true by the onboarding
  // and reads false after this update.
  ProfileUpdate update;
  update.name = "Ana Silva";
  update.accent = "rose";
  update.customAccent = "#FF0000";
  update.reminderLead = "30";
  update.reminderDefaults.exams = {2880};
  runTask(auth->updateProfile(update));
  profile = runTask(auth->fetchProfile());
  EXPECT_EQ(profile.name, "Ana Silva");
  EXPECT_EQ(profile.accent, "rose");
  EXPECT_FALSE(profile.outsideEurozone);
  EXPECT_EQ(profile.customAccent, "#FF0000");
  ASSERT_TRUE(profile.reminderDefaults);
  EXPECT_EQ(profile.reminderDefaults->exams, std::vector<std::int64_t>{2880});

  // An absent value must clear the stored colour, not leave it as it was.
  update.customAccent.reset();
  runTask(auth->updateProfile(update));
  profile = runTask(auth->fetchProfile());
  EXPECT_EQ(profile.customAccent, std::nullopt);
}

TEST_F(AuthServiceIntegrationTest, AvatarAndCardPhotosRoundTrip) {
  auto auth = signedIn(freshAddress());
  const std::string user = *auth->userID().get();
  const ImageRef wide = Image::decode(testing::patternBitmap(2000, 1001));
  ASSERT_TRUE(wide);

  runTask(auth->setAvatar(wide));
  ProfileRow profile = runTask(auth->fetchProfile());
  // The path is dereferenced next, so a missing one has to stop the test here.
  ASSERT_EQ(profile.avatarPath, lowercased(user) + "/avatar.jpg");
  const ImageRef avatar = runTask(auth->downloadAvatar(*profile.avatarPath));
  ASSERT_TRUE(avatar);
  // The longer side is reduced to 512 and the other follows: 1001 × 512 / 2000 = 256.256, which
  // gives 256.
  EXPECT_EQ(avatar->width(), 512);
  EXPECT_EQ(avatar->height(), 256);
  // A null image removes the avatar. The profile loses its path, and the download by the old path
  // shows that the stored object is gone too.
  runTask(auth->setAvatar(nullptr));
  EXPECT_EQ(runTask(auth->fetchProfile()).avatarPath, std::nullopt);
  EXPECT_THROW(runTask(auth->downloadAvatar(lowercased(user) + "/avatar.jpg")), StorageError);

  EXPECT_FALSE(runTask(auth->cardExists()));
  EXPECT_EQ(runTask(auth->fetchCard()), std::nullopt);
  const ImageRef front = Image::decode(testing::patternBitmap(300, 190));
  const ImageRef back = Image::decode(testing::patternBitmap(300, 190));
  runTask(auth->uploadCard(front, back, {"Ana Silva", "A123", "2026-09-30"}));
  EXPECT_TRUE(runTask(auth->cardExists()));
  std::optional<FetchedCard> card = runTask(auth->fetchCard());
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->front && card->back);
  EXPECT_EQ(card->details.number, "A123");
  EXPECT_EQ(card->details.expires, "2026-09-30");

  // Uploading without a back must also drop the back stored before, or the old one would appear
  // beside the new front.
  runTask(auth->uploadCard(front, nullptr, {"Ana Silva", "A123", ""}));
  card = runTask(auth->fetchCard());
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->back);
  EXPECT_EQ(card->details.expires, "");

  runTask(auth->updateCardDetails({"Ana S.", "B9", "2027-01-31"}));
  EXPECT_EQ(runTask(auth->fetchCard())->details.name, "Ana S.");
  runTask(auth->deleteCard());
  EXPECT_FALSE(runTask(auth->cardExists()));
}

// Photos are encoded before their upload and decoded after their download on the worker
// pool; a stored object that is no bounded picture comes back as no photo.
TEST_F(AuthServiceIntegrationTest, PhotosAreEncodedAndDecodedOffTheMainQueueAndHostileOnesAreNoPhoto) {
  auto auth = signedIn(freshAddress());
  const std::string user = lowercased(*auth->userID().get());
  const ImageRef photo = Image::decode(testing::patternBitmap(1200, 900));
  // Taken after the sign-in and the test's own decoding, so only the four photo calls below can
  // change the difference.
  const std::size_t before = blockingCallsInMainQueueWork();
  runTask(auth->setAvatar(photo));
  EXPECT_NE(runTask(auth->downloadAvatar(user + "/avatar.jpg")), nullptr);
  runTask(auth->uploadCard(photo, photo, {"Ana Silva", "A123", ""}));
  EXPECT_TRUE(runTask(auth->fetchCard()));
  EXPECT_EQ(blockingCallsInMainQueueWork(), before) << "no picture work in the main queue's own turns";

  const std::string whole = testing::patternBitmap(64, 48);
  // The forged header claims 32768 × 32768 = 1,073,741,824 pixels, so the claimed size has to be
  // refused before memory is set aside for it.
  const struct {
    const char* what;
    std::string bytes;
  } hostile[] = {
      {"a strip of 1 x 4000", testing::patternBitmap(1, 4000)},
      {"a header claiming 32768 x 32768", testing::forgedBitmap(32768, 32768)},
      {"a truncated picture", whole.substr(0, whole.size() / 2)},
  };
  // Each round writes to the same two paths, where photos already exist, so overwriting must be
  // allowed.
  const FileOptions jpeg{.contentType = "image/jpeg", .upsert = true};
  for (const auto& each : hostile) {
    // Uploads the bytes through the storage client directly, since `setAvatar` would encode a
    // picture of its own.
    runTask(auth->client().storage("avatars").upload(user + "/avatar.jpg", each.bytes, jpeg));
    // An unusable picture gives null, while a missing object throws `StorageError`.
    EXPECT_EQ(runTask(auth->downloadAvatar(user + "/avatar.jpg")), nullptr) << each.what;
    // Only the front is replaced; the good back from the earlier upload does not save the card.
    runTask(auth->client().storage("cards").upload(user + "/front.jpg", each.bytes, jpeg));
    EXPECT_EQ(runTask(auth->fetchCard()), std::nullopt) << each.what << ": a card without its front is none";
  }
}

TEST_F(AuthServiceIntegrationTest, MenuRemindersAndSchoolCallsRoundTrip) {
  auto auth = signedIn(freshAddress());
  // The rows lie one day before, on and one day after the requested date, so the fetch has to
  // leave out "Antes".
  Backend::shared().sql(
      "insert into public.cafeteria_menu (date, kind, position, name_pt, name_en) values "
      "('2031-05-04','soup',1,'Sopa',null),('2031-05-05','main',1,'Bacalhau','Cod'),('2031-05-03','main',1,'Antes',null)"
      " on conflict do nothing");
  const std::vector<MenuRow> menu = runTask(auth->fetchMenu("2031-05-04"));
  // At least two, as the table may hold further later rows. The check also guards the access to
  // the first row.
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu[0].date, "2031-05-04");
  EXPECT_EQ(menu[0].nameEN, std::nullopt) << "a row without an English name has none";
  // Dates written as year, month and day sort as text in calendar order.
  for (const MenuRow& row : menu) EXPECT_GE(row.date, "2031-05-04");

  const std::string meetup = makeUUID();
  runTask(auth->saveMeetupReminder(meetup, std::vector<std::int64_t>{30, 30, 10, -5, 20000}));
  auto reminders = runTask(auth->fetchMeetupReminders());
  // The times are limited to 0 through 10079, freed of duplicates and sorted downwards: 20000
  // becomes 10079, -5 becomes 0, and the two 30s become one. The key is the lower-cased id.
  EXPECT_EQ(reminders[lowercased(meetup)], (std::vector<std::int64_t>{10079, 30, 10, 0}));
  runTask(auth->saveMeetupReminder(meetup, std::vector<std::int64_t>{}));
  // An empty list is kept as an entry of its own. `at` throws if the entry is missing, where `[]`
  // would create an empty one and hide the loss.
  EXPECT_EQ(runTask(auth->fetchMeetupReminders()).at(lowercased(meetup)), std::vector<std::int64_t>{});
  // No value at all removes the entry, also when the id is given in lower case.
  runTask(auth->saveMeetupReminder(lowercased(meetup), std::nullopt));
  EXPECT_EQ(runTask(auth->fetchMeetupReminders()).count(lowercased(meetup)), 0u);

  const SchoolSelection none = runTask(auth->setSchool(std::nullopt));
  EXPECT_EQ(none.slug, std::nullopt);
  EXPECT_FALSE(none.verified);
  EXPECT_NO_THROW(runTask(auth->requestSchool("Escola de Teste")));
  try {
    runTask(auth->verifySchoolEmail({"send", "ana@uni.example", std::nullopt}));
    FAIL() << "a school address was accepted without a school";
  } catch (const SchoolEmailError& error) {
    EXPECT_EQ(error.which, SchoolEmailErrorCase::noSchool);
    EXPECT_EQ(schoolEmailMessage(std::current_exception()), "Choose your school first.");
  }
  // With a user but no school the failure is a `FastTrackFailure`; signed out, the same call
  // throws `BackendError`.
  EXPECT_THROW(runTask(auth->fastTrackURL()), FastTrackFailure);
}

}  // namespace
}  // namespace quorvel
