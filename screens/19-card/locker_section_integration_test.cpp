// The locker code panel against the real gateway and database: a code is added behind
// the owner's authentication and backed up, revealed for 20 s, restored from the account
// on a second home whose keychain is empty, and removed from both places.
#include "screens/19-card/locker_section.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/container/testing/temporary_container.h"
#include "platform/defaults/defaults.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "screens/19-card/card_test_support.h"
#include "server/gateway/testing/backend_fixture.h"
#include "services/locker/locker_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using server::testing::Backend;
using testing::ScriptedReply;
using testing::turnUntil;

// Runs one backend for the whole suite and gives each test a newly signed-in user, model and
// panel. The scripted owner is shared by all devices of a test, so its list of requests covers
// them all.
class LockerSectionTest : public AppModelTest {
protected:
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  void SetUp() override {
    AppModelTest::SetUp();
    // The random part gives each test its own account, so codes left in the shared database by one
    // test do not reach another.
    address = "locker" + std::to_string(std::random_device{}()) + "@uni.example";
    model = modelOn(container.path());
    // Signing in comes before showing, because the panel draws nothing without a user and a school
    // that offers the locker.
    signIn(*model);
    section = show(*model);
  }

  // Models with different homes talk to the same backend, which is how one process plays two
  // devices of a student.
  std::shared_ptr<AppModel> modelOn(const std::filesystem::path& home) {
    AppModelSettings settings =
        settingsFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey());
    settings.home = home;
    return createModel(std::move(settings));
  }

  // Signs in and joins a verified school that offers the locker.
  void signIn(AppModel& device) {
    runTask(device.auth.sendCode(address));
    // The code can be read from the backend only after sendCode has asked for it.
    runTask(device.auth.verifyCode(backend->latestCodeFor(address), address));
    device.onboarding.setSession(true);
    OnboardingState state = device.onboarding.state();
    state.schoolSlug = "iscte";
    state.schoolVerified = true;
    device.onboarding.setState(state);
    ASSERT_TRUE(device.lockerAvailable());
  }

  std::unique_ptr<ViewTester> show(AppModel& device) {
    return testing::showOn(device, owner, [](ViewContext&) { return LockerSection(); });
  }

  // Lower case as in lockerFlagKey. It needs a signed-in user, since the optional is dereferenced
  // unchecked.
  std::string user(AppModel& device) const { return text::lowercased(*device.auth.userID().get()); }
  std::optional<std::string> keychainCode(AppModel& device) {
    // Reading prompts the scripted owner as well, with the reason "test". Check the last request's
    // reason before calling this, or it will be the helper's own.
    return readKeychainLockerCode(user(device), runTask(authenticateDeviceOwner(owner, "test")));
  }
  std::optional<std::string> toastText(AppModel& device) const {
    return device.toast.get() ? std::optional<std::string>(device.toast.get()->text) : std::nullopt;
  }
  // Returns at once when a toast is already up, so clear an earlier one before waiting for the
  // next.
  bool waitForToast(ViewTester& tester, AppModel& device) {
    return turnUntil([&] {
      tester.settle();
      return device.toast.get().has_value();
    });
  }

  // Waits for the toast because saveCode raises it after the account has answered. The toast stays
  // set afterwards, and tests that look for another one clear it first.
  void addCode(ViewTester& tester, AppModel& device, const std::string& typed) {
    tester.tap(ViewTester::text(tester.shows("Change code") ? "Change code" : "Add code"));
    ASSERT_TRUE(tester.shows("Type the code of your locker."));
    tester.type(ViewTester::label("Code"), typed);
    tester.tap(ViewTester::text("Save"));
    ASSERT_TRUE(waitForToast(tester, device));
  }

  static inline Backend* backend = nullptr;
  testing::ScriptedAuthentication owner;
  std::string address;
  // Declared after the owner and therefore destroyed before it, as the view holds a plain pointer
  // to it.
  std::unique_ptr<ViewTester> section;
};

TEST_F(LockerSectionTest, ACodeAddedBehindTheOwnersAuthenticationIsKeptHereAndInTheAccount) {
  EXPECT_TRUE(section->shows("Locker"));
  EXPECT_TRUE(section->shows("Not set"));
  EXPECT_FALSE(section->shows("Remove"));
  // The outer spaces and the newline are to be trimmed, while the inner spaces, the dot and the
  // "ñ" must survive both stores.
  addCode(*section, *model, "  Taquilla 12 · ñ \n");
  EXPECT_EQ(toastText(*model), "Locker code saved");
  EXPECT_EQ(owner.requests.front().reason, "Save your locker code");
  EXPECT_TRUE(section->shows("••••••"));
  EXPECT_TRUE(section->shows("Change code"));
  EXPECT_TRUE(section->shows("Remove"));
  EXPECT_EQ(keychainCode(*model), "Taquilla 12 · ñ") << "trimmed, stored as typed";
  EXPECT_EQ(runTask(model->auth.fetchLockerCode()), "Taquilla 12 · ñ");
  EXPECT_TRUE(Defaults::standard().boolean("locker.has." + user(*model)));
  for (const std::string& shown : section->shownTexts())
    EXPECT_EQ(shown.find("Taquilla"), std::string::npos) << "hidden until revealed";

  // Too long a code is dropped without a word; the stored one stays.
  model->toast.set(std::nullopt);
  section->tap(ViewTester::text("Change code"));
  EXPECT_EQ(owner.requests.back().reason, "Change your locker code");
  // One character over the limit of 32.
  section->type(ViewTester::label("Code"), std::string(33, '7'));
  section->tap(ViewTester::text("Save"));
  // Settling is enough here: the code is dropped before saveCode reaches its first suspension, so
  // there is no worker or server to wait for.
  section->settle();
  EXPECT_EQ(toastText(*model), std::nullopt);
  EXPECT_EQ(keychainCode(*model), "Taquilla 12 · ñ");
}

TEST_F(LockerSectionTest, RevealShowsTheCodeFor20SecondsAndASecondHomeRestoresItFromTheAccount) {
  addCode(*section, *model, "4321");
  section->tap(ViewTester::label("Show locker code"));
  // The reveal passes through several asynchronous steps, so the queue is turned until the code
  // appears.
  ASSERT_TRUE(turnUntil([&] {
    section->settle();
    return section->shows("4321");
  }));
  EXPECT_EQ(owner.requests.back().reason, "Show your locker code");
  EXPECT_TRUE(section->exists(ViewTester::label("Locker code shown")));
  // The two advances stop at 19.9 s and 20.1 s, one on each side of the limit, without real
  // waiting.
  clock->advance(19.9);
  section->settle();
  EXPECT_TRUE(section->shows("4321"));
  clock->advance(0.2);
  section->settle();
  EXPECT_FALSE(section->shows("4321")) << "hidden after 20 s";
  EXPECT_TRUE(section->shows("••••••"));

  // A second device of the same student: its own home, nothing in its keychain, no flag.
  const std::string student = user(*model);
  // The view goes first, because its environment holds a plain pointer to the model.
  section.reset();
  model.reset();
  // The keychain entry and the flag belong to the user, not to the home directory, so a new home
  // alone would still find them.
  keychain::remove(lockerKeychainQuery(student));
  Defaults::standard().setBoolean("locker.has." + student, false);
  TemporaryContainer secondHome;
  std::shared_ptr<AppModel> second = modelOn(secondHome.path());
  signIn(*second);
  std::unique_ptr<ViewTester> secondSection = show(*second);
  EXPECT_TRUE(secondSection->shows("Not set"));
  // The eye works even while the row says "Not set", which is how a new device gets its code back.
  secondSection->tap(ViewTester::label("Show locker code"));
  ASSERT_TRUE(turnUntil([&] {
    secondSection->settle();
    return secondSection->shows("4321");
  })) << "fetched from the account";
  EXPECT_EQ(keychainCode(*second), "4321") << "and stored on this device";
  // The restored code has set hasCode, so the button no longer offers to add one.
  EXPECT_TRUE(secondSection->shows("Change code"));
  secondSection->tap(ViewTester::label("Hide locker code"));
  EXPECT_FALSE(secondSection->shows("4321")) << "hiding needs no authentication";
}

TEST_F(LockerSectionTest, RemovingTheCodeAsksTheOwnerAndClearsBothPlaces) {
  addCode(*section, *model, "9999");
  model->toast.set(std::nullopt);
  section->tap(ViewTester::text("Remove"));
  ASSERT_TRUE(section->shows("It is deleted from this phone and from your account."));
  // One scripted refusal, used up by the prompt of the next tap; the keychain read that follows is
  // granted again.
  owner.replies = {ScriptedReply::cancel};
  section->tap(ViewTester::text("Remove"));
  section->settle();
  EXPECT_EQ(keychainCode(*model), "9999") << "a cancelled prompt removes nothing";

  // The first tap opens the question and the second answers it.
  section->tap(ViewTester::text("Remove"));
  section->tap(ViewTester::text("Remove"));
  // Waits on the account itself, since a successful removal raises no toast and the account is the
  // last place cleared.
  ASSERT_TRUE(turnUntil([&] {
    section->settle();
    return !runTask(model->auth.fetchLockerCode()).has_value();
  }));
  EXPECT_EQ(owner.requests.back().reason, "Remove your locker code");
  EXPECT_EQ(keychainCode(*model), std::nullopt);
  EXPECT_TRUE(section->shows("Not set"));
  EXPECT_FALSE(Defaults::standard().boolean("locker.has." + user(*model)));
  EXPECT_EQ(toastText(*model), std::nullopt) << "a removal that worked says nothing";

  // With nothing anywhere, a reveal says so and keeps "Not set".
  section->tap(ViewTester::label("Show locker code"));
  // The toast was emptied before the removal and checked to be empty since, so the one awaited
  // here comes from the reveal.
  ASSERT_TRUE(waitForToast(*section, *model));
  EXPECT_EQ(toastText(*model), "No locker code saved yet");
  EXPECT_TRUE(section->shows("Not set"));
}

TEST_F(LockerSectionTest, WithoutAPasscodeEveryGuardedActionSaysSoAndChangesNothing) {
  owner.passcodeSet = false;
  section->tap(ViewTester::label("Show locker code"));
  section->settle();
  EXPECT_EQ(toastText(*model), "Set a password on this Mac to use the locker code");
  // Without this the second check would pass on the toast of the first action.
  model->toast.set(std::nullopt);
  section->tap(ViewTester::text("Add code"));
  section->settle();
  EXPECT_EQ(toastText(*model), "Set a password on this Mac to use the locker code");
  // The alert must stay closed, as editing is set only after a successful authentication.
  EXPECT_FALSE(section->shows("Type the code of your locker."));
  EXPECT_TRUE(section->shows("Not set"));
}

TEST_F(LockerSectionTest, TheSectionIsAbsentWithoutTheLockerFeatureOrAUser) {
  OnboardingState state = model->onboarding.state();
  // Only the school changes here, with the verification left in place.
  state.schoolSlug = "feup";
  model->onboarding.setState(state);
  section->settle();
  EXPECT_FALSE(section->shows("Locker"));
  // The first school is back, so the missing verification alone has to keep the panel away.
  state.schoolSlug = "iscte";
  state.schoolVerified = false;
  model->onboarding.setState(state);
  section->settle();
  EXPECT_FALSE(section->shows("Locker"));
}

}  // namespace
}  // namespace quorvel
