// The onboarding flow and the school sheet against the real gateway and database: a new
// student signs in with the code from the outbox, gets the school of the address's
// domain, and finishes with "I'll do it later"; a wrong code, the resend countdown, a
// finished account on a fresh home, the school sheet's verification and a school request;
// a timetable photo of the last step read by the backend's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "app/model/testing/app_model_fixture.h"
#include "backend/school_records.h"
#include "model/schedule_store.h"
#include "platform/image/image.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "screens/14-photo-input/scan_controller.h"
#include "screens/21-onboarding/onboarding_flow.h"
#include "screens/21-onboarding/onboarding_test_support.h"
#include "screens/21-onboarding/school_sheet.h"
#include "server/gateway/testing/backend_fixture.h"
#include "server/reader/testing/fixture_pictures.h"
#include "stores/onboarding_store.h"
#include "stores/scan_consent.h"

namespace quorvel {
namespace {

using server::testing::Backend;
using testing::settleUntil;

// Shared ground for the tests: one backend per suite, and for each test a new address and a model
// on the fixture's own home. The clock is moved by hand, so countdowns and animations advance
// where a test calls `clock->advance`, while answers of the backend are waited for with
// `settleUntil` or `waitFor`.
class OnboardingIntegrationTest : public AppModelTest {
protected:
  // A derived fixture runs these hooks again for its own suite, so the pointer is set anew there.
  // The high request allowance keeps the suite's many sign-ins from meeting the per-minute limit.
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    // Cleared so that a later suite never sees the deleted backend.
    backend = nullptr;
  }

  void SetUp() override {
    AppModelTest::SetUp();
    // The database lives as long as the suite, so a fixed address would bring back the account of
    // an earlier test. The random tag gives each test an account nobody has finished yet.
    const std::string tag = std::to_string(std::random_device{}());
    address = "ada" + tag + "@novasbe.pt";
    model = modelOn(container.path());
  }

  // The home decides which device a model stands for: a second home on the same backend acts as
  // another device of the student, and the same home opened again acts as a restart.
  std::shared_ptr<AppModel> modelOn(const std::filesystem::path& home) {
    AppModelSettings settings =
        settingsFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey());
    settings.home = home;
    return createModel(std::move(settings));
  }

  // Shows the flow without the root view around it. Nothing replaces the flow when onboarding
  // ends, so tests look at the session flag and not for the shell.
  std::unique_ptr<ViewTester> showFlow(AppModel& device) {
    return testing::showWith(device, [] { return OnboardingFlow(); });
  }

  // Returns whether the text came, so that the caller can stop its own function with ASSERT_TRUE.
  // On a timeout the failure lists the texts on screen, which tells a wrong page from a missing
  // one.
  bool waitFor(ViewTester& tester, const std::string& text) {
    if (settleUntil(tester, [&] { return tester.shows(text); })) return true;
    std::string shown;
    for (const std::string& each : tester.shownTexts()) shown += "\n  " + each;
    ADD_FAILURE() << "no \"" << text << "\" among:" << shown;
    return false;
  }

  // From the welcome page to the code page, with `typed` in the e-mail field.
  void askForCode(ViewTester& flow, const std::string& typed) {
    flow.tap(ViewTester::text("Continue with email"));
    ASSERT_TRUE(waitFor(flow, "What's your email?"));
    flow.type(ViewTester::label("Email"), typed);
    flow.tap(ViewTester::text("Send code"));
    // Callers read the code from the outbox right after this, so the request has to be through
    // before the helper returns.
    ASSERT_TRUE(waitFor(flow, "Check your inbox"));
  }

  // Taps no button: the sixth digit is enough to start the check. Callers must then wait for its
  // outcome, since the answer comes from the backend.
  void typeCode(ViewTester& flow, const std::string& code) {
    flow.type(ViewTester::label("6 digit verification code"), code);
    clock->advance(0.25);
  }

  // Signs the flow in and goes through every step up to the timetable photo.
  void reachTimetableStep(ViewTester& flow, const std::string& typed) {
    askForCode(flow, typed);
    // The code is looked up under `address` and not under `typed`, so `typed` must be the same
    // address once trimmed and lower-cased.
    typeCode(flow, backend->latestCodeFor(address));
    ASSERT_TRUE(waitFor(flow, "Where do you study?"));
    // Accepts the school the step has already chosen from the address's domain; without a choice
    // made here the helper relies on that match.
    flow.tap(ViewTester::text("Continue"));
    ASSERT_TRUE(waitFor(flow, "What should we call you?"));
    flow.type(ViewTester::label("First name"), "  Ada ");
    flow.tap(ViewTester::text("Continue"));
    ASSERT_TRUE(waitFor(flow, "A little about you"));
    flow.tap(ViewTester::text("Master"));
    // Skipping after an answer was tapped takes the other way out of the questions than Continue
    // does, and has to reach the same last step.
    flow.tap(ViewTester::text("Skip for now"));
    ASSERT_TRUE(waitFor(flow, "Add your schedule"));
  }

  // ... and on to the app with "I'll do it later".
  void finishOnboarding(AppModel& device, const std::string& typed) {
    auto flow = showFlow(device);
    reachTimetableStep(*flow, typed);
    flow->tap(ViewTester::text("I'll do it later"));
    // The final save goes to the backend, so the flag turns true some time after the tap. The flow
    // is dropped when the helper returns, and callers show a new one.
    ASSERT_TRUE(settleUntil(*flow, [&] { return device.onboarding.session(); }));
  }

  // The number the reading page shows once the classes are found, "N classes found".
  static bool showsClassesFound(ViewTester& flow) {
    // Matches by the ending because the number in front depends on how many classes the reader
    // makes out, which a test cannot know beforehand.
    for (const std::string& text : flow.shownTexts())
      if (text.ends_with(" found")) return true;
    return false;
  }

  // Expects the account to exist: with no row for the address, `at(0)` throws and the test fails
  // there.
  std::string userOf(const std::string& email) const {
    return *backend->sql("select id::text from auth.users where email = $1", {email}).at(0).at(0);
  }

  inline static Backend* backend = nullptr;
  std::string address;
};

// Walks the whole path once and checks the gate of each field on the way, then compares what the
// database holds with what the model holds.
TEST_F(OnboardingIntegrationTest, ANewStudentGoesFromWelcomeToTheAppWithTheSchoolOfTheirDomain) {
  auto flow = showFlow(*model);
  EXPECT_TRUE(flow->shows("Your schedule, beautifully simple."));
  flow->tap(ViewTester::text("Continue with email"));
  ASSERT_TRUE(waitFor(*flow, "What's your email?"));
  EXPECT_FALSE(flow->find(ViewTester::text("Send code")).enabled) << "an empty field";
  EXPECT_FALSE(flow->shows("Enter a valid email address."));
  // The part after the @ has no dot, so the address is refused; the hint appears for this input
  // but not for the empty field above.
  flow->type(ViewTester::label("Email"), "ada@novasbe");
  EXPECT_TRUE(flow->shows("Enter a valid email address."));
  // A pasted address may bring a no-break space along; the address sent is the one checked.
  flow->type(ViewTester::label("Email"), " \t" + text::uppercased(address) + "\u00A0 ");
  flow->tap(ViewTester::text("Send code"));
  // The field got an upper-cased, padded address, while the sentence is compared with the plain
  // lower-case one. It therefore proves that the flow shows the normalized form.
  ASSERT_TRUE(waitFor(*flow, "We sent a 6 digit code to " + address + "."));
  EXPECT_TRUE(flow->shows("Resend code in 60s"));
  EXPECT_FALSE(flow->find(ViewTester::text("Resend code in 60s")).enabled);

  typeCode(*flow, backend->latestCodeFor(address));
  ASSERT_TRUE(waitFor(*flow, "Where do you study?"));
  EXPECT_TRUE(flow->shows("Matches your email"));
  EXPECT_TRUE(flow->shows("Your novasbe.pt email verifies this school.")) << "the one school of the domain is chosen";
  flow->tap(ViewTester::text("Continue"));
  ASSERT_TRUE(waitFor(*flow, "What should we call you?"));
  // Continue saves the school before the page changes, so the slug can be read once the name page
  // is up.
  EXPECT_EQ(model->onboarding.state().schoolSlug, "nova-sbe");

  EXPECT_FALSE(flow->find(ViewTester::text("Continue")).enabled);
  // Three spaces count as no name, so Continue stays disabled.
  flow->type(ViewTester::label("First name"), "   ");
  EXPECT_FALSE(flow->find(ViewTester::text("Continue")).enabled);
  flow->type(ViewTester::label("First name"), " Ada ");
  flow->tap(ViewTester::text("Continue"));
  ASSERT_TRUE(waitFor(*flow, "A little about you"));
  flow->tap(ViewTester::text("Bachelor"));
  flow->tap(ViewTester::text("Brazil"));
  flow->tap(ViewTester::text("Continue"));
  ASSERT_TRUE(waitFor(*flow, "Add your schedule"));
  flow->tap(ViewTester::text("I'll do it later"));
  ASSERT_TRUE(settleUntil(*flow, [&] { return model->onboarding.session(); }));

  const std::string user = userOf(address);
  const auto profile = backend->sql(
      "select name, outside_eurozone::text, onboarding_completed_at is not null from public.profiles where id = $1",
      {user});
  // The name was typed with a space on either side; the stored one has neither.
  EXPECT_EQ(profile.at(0).at(0), "Ada");
  EXPECT_EQ(profile.at(0).at(1), "true") << "Brazil is outside the euro area";
  const auto answers =
      backend->sql("select study, country, skipped::text from public.onboarding_answers where user_id = $1", {user});
  EXPECT_EQ(answers.at(0).at(0), "Bachelor");
  EXPECT_EQ(answers.at(0).at(1), "Brazil");
  // Leaving the questions with Continue records them as answered, whereas "Skip for now" would
  // take the skipping path.
  EXPECT_EQ(answers.at(0).at(2), "false");
  EXPECT_EQ(model->profile.profile().name, "Ada");
  EXPECT_TRUE(model->schedule.classes().empty());
}

// Tries a drop too early, then a picture without classes, then a real timetable, in that order,
// because the last one ends the onboarding.
TEST_F(OnboardingIntegrationTest, ATimetablePhotoIsReadOnTheLastStepOnlyAndItsClassesEndTheOnboarding) {
  const server::reader::testing::TimetableFixture timetable =
      server::reader::testing::timetableFixtures(server::reader::testing::Wear::Clean).front();
  const UploadedFile picture{"Timetable.png", "image/png", timetable.image};
  // White, with no text on it: the reader finds no classes.
  const ImageRef blank = Image::fromGrayPixels(900, 600, std::string(900 * 600, '\xff'));
  const UploadedFile wall{"Wall.png", "image/png", blank->pngData().value()};
  auto flow = showFlow(*model);
  flow->tap(ViewTester::text("Continue with email"));
  ASSERT_TRUE(waitFor(*flow, "What's your email?"));
  // A drop that no view accepts surfaces as an exception from the tester. The consent must stay
  // unset too, since a refused picture is never sent to be read.
  EXPECT_THROW(flow->dropFiles(ViewTester::text("What's your email?"), {picture}), std::exception)
      << "no drops before the last step";
  EXPECT_FALSE(model->scanConsent.dates().contains("schedule"));
  // Back to the welcome page, where `reachTimetableStep` has to start.
  flow->tap(ViewTester::label("Back"));
  ASSERT_TRUE(waitFor(*flow, "Continue with email"));
  reachTimetableStep(*flow, address);
  // Checked again on the last step, so that the consent found after the drop can come from the
  // drop alone and not from reaching the page.
  EXPECT_FALSE(model->scanConsent.dates().contains("schedule"));

  flow->dropFiles(ViewTester::text("Drop a photo here"), {wall});
  // Needs no waiting: the consent is recorded before the reading page is shown, so it is there
  // even though this picture ends in an error.
  EXPECT_TRUE(model->scanConsent.dates().contains("schedule")) << "a dropped picture records the consent";
  ASSERT_TRUE(waitFor(*flow, "We couldn't read your timetable"));
  EXPECT_TRUE(
      flow->shows("We could not find any classes in this photo. Try a clearer, straight-on photo of your timetable."));
  flow->tap(ViewTester::text("OK"));
  ASSERT_TRUE(waitFor(*flow, "Add your schedule"));
  // A failed reading leads back to the photo page and leaves the onboarding open, so the student
  // can try another picture.
  EXPECT_FALSE(model->onboarding.session());

  // Past the photo input's guard against the same picture twice.
  clock->advance(2);
  flow->tap(ViewTester::text("Choose a picture…"));
  flow->chooseFiles({picture});
  ASSERT_TRUE(waitFor(*flow, "Uploading your photo"));
  EXPECT_FALSE(flow->exists(ViewTester::label("Back"))) << "no way back while the photo is read";
  ASSERT_TRUE(settleUntil(*flow, [&] { return showsClassesFound(*flow); }));
  // The reading page plays its stages by the clock. Settling between the two advances lets the
  // flow enter the next stage before time moves on; a single large step would not give it that
  // chance.
  clock->advance(0.65);
  flow->settle();
  // The building stage grows with the number of classes. The time is worked out from the true
  // count, as the read count may differ, with one second to spare.
  clock->advance(buildingSeconds(timetable.truth.size()) + 1);
  ASSERT_TRUE(settleUntil(*flow, [&] { return model->onboarding.session(); }));

  std::vector<std::string> read;
  for (const ClassItem& item : model->schedule.classes()) read.push_back(item.subject);
  // The reader's own accuracy is measured by its benchmark; here most classes come through.
  std::size_t matched = 0;
  // Compares subjects, not times or rooms. A subject with several true classes counts for each of
  // them as soon as it was read once.
  for (const server::reader::ReadClass& truth : timetable.truth)
    matched += std::count(read.begin(), read.end(), truth.subject) > 0 ? 1 : 0;
  // Doubling avoids the rounding of an integer division: of 7 classes, 4 matches pass (8 >= 7) and
  // 3 do not (6 < 7).
  EXPECT_GE(matched * 2, timetable.truth.size());
  ASSERT_TRUE(model->toast.get().has_value());
  // The toast counts the classes that were stored, so it is compared with `read` and not with the
  // true timetable.
  EXPECT_TRUE(model->toast.get()->text.starts_with("We found " + std::to_string(read.size()) + " classes."));
}

// Follows the countdown to its end on the hand-moved clock, then checks that a wrong code neither
// restarts it nor uses up the right one.
TEST_F(OnboardingIntegrationTest, AWrongCodeShowsTheBackendsSentenceAndTheCountdownRunsSixtySeconds) {
  auto flow = showFlow(*model);
  askForCode(*flow, address);
  clock->advance(1);
  flow->settle();
  EXPECT_TRUE(flow->shows("Resend code in 59s"));
  clock->advance(58.5);
  flow->settle();
  // Now 59.5 of the 60 seconds have passed. The half second left shows as 1, so the label rounds
  // up and never reads 0s.
  EXPECT_TRUE(flow->shows("Resend code in 1s"));
  clock->advance(0.5);
  flow->settle();
  // At exactly 60 seconds the number is gone and the button can be used.
  ASSERT_TRUE(flow->shows("Resend code"));
  typeCode(*flow, "000000");
  ASSERT_TRUE(waitFor(*flow, "That code is wrong or has expired. Request a new one."));
  EXPECT_FALSE(flow->shows("000000")) << "the boxes are emptied";
  EXPECT_TRUE(flow->find(ViewTester::text("Resend code")).enabled);
  // No new code was asked for, so this is the first one, still valid after the wrong attempt.
  typeCode(*flow, backend->latestCodeFor(address));
  EXPECT_TRUE(waitFor(*flow, "Where do you study?"));
}

// The second home knows nothing of the account, so the finished state and the name must come from
// the backend after the sign-in.
TEST_F(OnboardingIntegrationTest, AFinishedAccountOnAFreshHomeGoesStraightToTheApp) {
  finishOnboarding(*model, address);
  // Declared before the model that lives in it, so that it is destroyed after that model and after
  // the flow.
  TemporaryContainer otherHome;
  std::shared_ptr<AppModel> other = modelOn(otherHome.path());
  auto flow = showFlow(*other);
  askForCode(*flow, address);
  typeCode(*flow, backend->latestCodeFor(address));
  ASSERT_TRUE(settleUntil(*flow, [&] { return other->onboarding.session(); }));
  EXPECT_EQ(other->profile.profile().name, "Ada");
  EXPECT_FALSE(flow->shows("Where do you study?"));
}

// For a moment after `signOut` the user ID is still set although the session flag is already
// false. That looks like a finished account just signed in, and the flow must not set the flag
// again because of it.
TEST_F(OnboardingIntegrationTest, ASignedOutAccountStaysOutWhileItsSessionEnds) {
  finishOnboarding(*model, address);
  model->signOut();
  // The flow is back at once, before the backend has heard of the sign-out.
  auto flow = showFlow(*model);
  // The ID disappears once the sign-out is through; the checks below would prove nothing before
  // that.
  ASSERT_TRUE(settleUntil(*flow, [&] { return !model->auth.userID().get(); }));
  EXPECT_TRUE(waitFor(*flow, "Your schedule, beautifully simple."));
  EXPECT_FALSE(model->onboarding.session()) << "the finished account was taken up again";
  EXPECT_FALSE(flow->shows("Where do you study?"));
}

TEST_F(OnboardingIntegrationTest, AfterTheAccountIsDeletedANewOneResumesOnAReloadAndAfterARestart) {
  finishOnboarding(*model, address);
  ASSERT_TRUE(runTask(model->deleteAccount()));
  // A sign-out still counted would keep the flow from resuming the next account, which the rest of
  // the test depends on.
  EXPECT_FALSE(model->isSigningOut()) << "the deletion left a sign-out counted";
  const std::string next = "lin" + std::to_string(std::random_device{}()) + "@novasbe.pt";
  runTask(model->auth.sendCode(next));
  runTask(model->auth.verifyCode(backend->latestCodeFor(next), next));
  // Signing in through the store leaves an account that has a school but never finished. The
  // school differs from the one of the address's domain, so the last check can tell the two apart.
  runTask(model->auth.setSchool(std::string("ist")));
  {
    // A reload of the page shows the flow anew.
    auto flow = showFlow(*model);
    ASSERT_TRUE(waitFor(*flow, "Where do you study?"));
  }
  // Tasks may hold the old model a little longer. Waiting until it has expired keeps two models
  // from working on the same home at once. The flow above is in its own block for the same reason:
  // it has to be gone first.
  const std::weak_ptr<AppModel> old = model;
  model.reset();
  runMainQueueUntil([&] { return old.expired(); });
  model = modelOn(container.path());
  auto flow = showFlow(*model);
  ASSERT_TRUE(waitFor(*flow, "Where do you study?"));
  EXPECT_EQ(model->onboarding.state().schoolSlug, "ist");
}

// Signs in before the flow is shown, as after an app closed halfway through the onboarding.
TEST_F(OnboardingIntegrationTest, AnUnfinishedSignedInAccountResumesAtTheSchoolStepWithItsSchool) {
  runTask(model->auth.sendCode(address));
  runTask(model->auth.verifyCode(backend->latestCodeFor(address), address));
  runTask(model->auth.setSchool(std::string("ist")));
  auto flow = showFlow(*model);
  ASSERT_TRUE(waitFor(*flow, "Where do you study?"));
  EXPECT_FALSE(flow->shows("Your novasbe.pt email verifies this school.")) << "the account's own school is chosen";
  // Nothing is tapped in the list, so Continue saves the preselected school; the slug must come
  // out unchanged.
  flow->tap(ViewTester::text("Continue"));
  ASSERT_TRUE(waitFor(*flow, "What should we call you?"));
  EXPECT_EQ(model->onboarding.state().schoolSlug, "ist");
}

// The address's domain has already chosen a school here, so the test also shows that a request
// clears that choice.
TEST_F(OnboardingIntegrationTest, AMissingSchoolIsRequestedAndTheStudentGoesOnWithoutOne) {
  auto flow = showFlow(*model);
  askForCode(*flow, address);
  typeCode(*flow, backend->latestCodeFor(address));
  ASSERT_TRUE(waitFor(*flow, "Where do you study?"));
  flow->tap(ViewTester::text("My school isn't listed"));
  ASSERT_TRUE(waitFor(*flow, "Send and continue"));
  flow->type(ViewTester::label("School name"), "  Harbour College ");
  flow->tap(ViewTester::text("Send and continue"));
  ASSERT_TRUE(waitFor(*flow, "What should we call you?"));
  EXPECT_EQ(model->onboarding.state().schoolSlug, std::nullopt) << "a school picked before is not saved";
  const auto requests = backend->sql("select name from public.school_requests where user_id = $1", {userOf(address)});
  ASSERT_EQ(requests.size(), 1u);
  // The school name is trimmed like the first name, and one tap leaves one request.
  EXPECT_EQ(requests[0][0], "Harbour College");
}

// Starts past the onboarding, with the school sheet on screen. As a suite of its own it gets its
// own backend and database.
class SchoolSheetIntegrationTest : public OnboardingIntegrationTest {
protected:
  void SetUp() override {
    OnboardingIntegrationTest::SetUp();
    // Signed in with a personal address, at a school whose addresses it has to confirm.
    address = "grace" + std::to_string(std::random_device{}()) + "@mail.example";
    runTask(model->auth.sendCode(address));
    runTask(model->auth.verifyCode(backend->latestCodeFor(address), address));
    // Set by hand in place of walking through the flow; the account itself has not finished the
    // onboarding on the backend.
    model->onboarding.setSession(true);
    runTask(model->chooseSchool("nova-sbe"));
    ASSERT_EQ(model->onboarding.state().schoolVerified, false);
    // The sheet is shown directly below, without the root view. Presenting it in the model as well
    // gives the Close button something to clear.
    model->presentSheet(AppSheet{AppSheet::Plain::school});
    sheet = testing::showWith(*model, [] { return SchoolSheet(); }, {390, 844});
  }

  // Being a member of the derived class, it is destroyed before the model in the base class that
  // it shows.
  std::unique_ptr<ViewTester> sheet;
};

// Covers one refusal for each of the two fields before the success, and checks that an old error
// disappears once a request goes through.
TEST_F(SchoolSheetIntegrationTest, AnAddressAtTheSchoolIsConfirmedWithTheCodeFromTheOutbox) {
  ASSERT_TRUE(waitFor(*sheet, "Send code"));
  EXPECT_TRUE(sheet->shows("Nova SBE"));
  EXPECT_TRUE(sheet->shows("Verification"));
  EXPECT_TRUE(sheet->shows(
      "Confirm an address at Nova SBE to unlock its extras, like the cafeteria menu. You do not need to change how you sign in."));
  EXPECT_FALSE(sheet->find(ViewTester::text("Send code")).enabled);
  sheet->type(ViewTester::label("School email"), "grace@gmail.com");
  sheet->tap(ViewTester::text("Send code"));
  ASSERT_TRUE(waitFor(*sheet, "That address does not belong to your school. Use one that ends in @novasbe.pt."));

  const std::string schoolAddress = "grace" + std::to_string(std::random_device{}()) + "@novasbe.pt";
  sheet->type(ViewTester::label("School email"), " " + text::uppercased(schoolAddress));
  sheet->tap(ViewTester::text("Send code"));
  ASSERT_TRUE(waitFor(*sheet, "We sent a 6 digit code to " + schoolAddress + "."));
  EXPECT_FALSE(sheet->shows("That address does not belong to your school. Use one that ends in @novasbe.pt."));
  // Spaces and letters do not count: five digits remain, one short of a code, so Verify stays
  // disabled.
  sheet->type(ViewTester::label("6 digit code"), "1 2 3 4 5 x");
  EXPECT_FALSE(sheet->find(ViewTester::text("Verify")).enabled);
  // Six digits start the check without a tap on Verify.
  sheet->type(ViewTester::label("6 digit code"), "000000");
  ASSERT_TRUE(waitFor(*sheet, "That code is not right. Check it and try again."));
  sheet->type(ViewTester::label("6 digit code"), backend->latestCodeFor(schoolAddress));
  ASSERT_TRUE(waitFor(*sheet, "Verified"));
  EXPECT_TRUE(sheet->shows("Cafeteria menu"));
  EXPECT_TRUE(sheet->shows("Locker code"));
  EXPECT_TRUE(sheet->shows("An address at Nova SBE is linked to your account."));
  EXPECT_EQ(model->onboarding.state().schoolVerified, true);
  // The toast follows the re-read of the school status and the menu it unlocks.
  ASSERT_TRUE(settleUntil(*sheet, [&] { return model->toast.get().has_value(); }));
  EXPECT_EQ(model->toast.get()->text, "School verified");
  // After 2.4 seconds on the clock the toast has taken itself away.
  clock->advance(2.4);
  sheet->settle();
  EXPECT_FALSE(model->toast.get().has_value());
}

TEST_F(SchoolSheetIntegrationTest, ChangingTheSchoolAndAskingForAMissingOneGoThroughTheBackend) {
  ASSERT_TRUE(waitFor(*sheet, "Change school"));
  sheet->tap(ViewTester::text("Change school"));
  ASSERT_TRUE(waitFor(*sheet, "My school isn't listed"));
  sheet->tap(ViewTester::text("Iscte"));
  // The choice is saved through the backend, so the slug changes some time after the tap.
  ASSERT_TRUE(settleUntil(*sheet, [&] { return model->onboarding.state().schoolSlug == "iscte"; }));
  ASSERT_TRUE(waitFor(*sheet, "Change school"));
  EXPECT_TRUE(sheet->shows("Iscte"));

  sheet->tap(ViewTester::text("Change school"));
  sheet->tap(ViewTester::text("My school isn't listed"));
  ASSERT_TRUE(waitFor(*sheet, "Send and continue"));
  sheet->type(ViewTester::label("School name"), "Harbour College");
  sheet->tap(ViewTester::text("Send and continue"));
  ASSERT_TRUE(waitFor(*sheet, "No school selected"));
  EXPECT_EQ(model->onboarding.state().schoolSlug, std::nullopt);
  EXPECT_TRUE(sheet->shows("Choose your school")) << "the button, with no school";
  EXPECT_FALSE(sheet->shows("Verification"));
  // Looks in the database as well, since the sheet would show the same without a stored request.
  EXPECT_EQ(backend->sql("select count(*)::text from public.school_requests where user_id = $1", {userOf(address)})
                .at(0)
                .at(0),
            "1");

  sheet->tap(ViewTester::label("Close"));
  // Closing works through the model: the button clears the sheet that `SetUp` presented.
  EXPECT_EQ(model->sheet.get(), std::nullopt);
}

}  // namespace
}  // namespace quorvel
