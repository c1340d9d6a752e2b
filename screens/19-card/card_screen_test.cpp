/*
 * Tests the values computed for the card page and then the page itself, drawn by a view tester
 * with a scripted owner authentication. The page tests share a fixture that shows the page without
 * a card; storeCard then saves photos through the store. Tests act by taps, typing or direct
 * changes to the model, and check the store, the recorded commands and what is on screen. A change
 * made straight in the model needs a settle before the screen is read.
 */
#include "screens/19-card/card_screen.h"

#include <gtest/gtest.h>

#include "platform/runtime/testing/run_task.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_node.h"
#include "screens/19-card/card_test_support.h"
#include "screens/19-card/flip_card.h"
#include "stores/card_store.h"

namespace quorvel {
namespace {

using testing::ScriptedReply;

TEST(CardScreenValuesTest, TheExpiryNoteShowsOnlyWithinThirtyDays) {
  const std::pair<std::optional<int>, std::optional<std::string>> cases[] = {
      {0, "Expires today"}, {1, "Expires in 1 day"}, {12, "Expires in 12 days"},   {30, "Expires in 30 days"},
      {31, std::nullopt},   {-1, std::nullopt},      {std::nullopt, std::nullopt},
  };
  // A missing day is printed as -999 on failure, a number no case uses.
  for (const auto& [days, note] : cases) EXPECT_EQ(expiryNote(days), note) << days.value_or(-999);
}

TEST(CardScreenValuesTest, TheCardAspectIsThePhotosClampedOrTheIdCards) {
  const auto photo = [](int width, int height) {
    return Image::fromRgbaPixels(width, height, std::string(width * height * 4, '\x40'));
  };
  EXPECT_DOUBLE_EQ(cardAspect(photo(3000, 1000)), 2.6);
  EXPECT_DOUBLE_EQ(cardAspect(photo(500, 2000)), 0.4);
  EXPECT_DOUBLE_EQ(cardAspect(photo(856, 540)), 856.0 / 540);
  // This is 85.6 / 54, the proportion used when there is no photo.
  EXPECT_DOUBLE_EQ(cardAspect(nullptr), 1.585185185185185);
}

// Width and height are measured along the card, before any turn: 571.43 by 360 on a 400 by 800
// screen means that the 360 spans the screen's width. The last two cases expect the same limits as
// cardAspect: a 100 by 400 photo, ratio 0.25, comes out at 281.6 / 704 = 0.4, and a photo without
// height at 570.67 / 360 = 1.585.
TEST(PresentedCardFrameTest, TurnsTheCardToTheScreenAndFitsItInTheMargins) {
  struct Case {
    const char* name;
    Size screen, photo;
    double width, height;
    bool turned;
  };
  const Case cases[] = {
      {"card on a portrait screen", {400, 800}, {1000, 630}, 571.43, 360, true},
      {"card on a landscape screen", {1200, 800}, {1000, 630}, 965.08, 608, false},
      {"ID-1 card on a phone", {390, 844}, {1712, 1080}, 556.40, 351, true},
      {"ID-1 card on a tablet", {1180, 820}, {1712, 1080}, 967.6, 610.40, false},
      {"nearly square", {400, 800}, {1040, 1000}, 360, 346.15, false},
      {"square", {1200, 800}, {1000, 1000}, 608, 608, false},
      {"thinner than the clamp", {400, 800}, {100, 400}, 281.6, 704, false},
      {"no height", {400, 800}, {100, 0}, 570.67, 360, true},
  };
  for (const Case& testCase : cases) {
    const PresentedCardFrame frame = presentedCardFrame(testCase.screen, testCase.photo);
    // The expected sizes are rounded to two decimals, hence the tolerance.
    EXPECT_NEAR(frame.width, testCase.width, 0.05) << testCase.name;
    EXPECT_NEAR(frame.height, testCase.height, 0.05) << testCase.name;
    EXPECT_EQ(frame.turned, testCase.turned) << testCase.name;
  }
}

class CardScreenTest : public AppModelTest {
protected:
  void SetUp() override {
    // The base class goes first because the next line already uses the model.
    AppModelTest::SetUp();
    screen = testing::showOn(*model, owner, [](ViewContext&) { return CardScreen(true); });
  }

  // Waits for the save to finish, then settles so that the page has left the add flow. The photos
  // stay in front and back because the present test looks up the back's URL. At 856 by 540 they
  // have the proportion of an ID-1 card, so the aspect is not clamped.
  void storeCard(bool withBack) {
    front = Image::fromRgbaPixels(856, 540, std::string(856 * 540 * 4, '\x60'));
    back = withBack ? Image::fromRgbaPixels(856, 540, std::string(856 * 540 * 4, '\x20')) : nullptr;
    runTask(model->card.saveImages(front, back));
    screen->settle();
  }

  std::size_t count(const ViewCommands::Command& wanted) const {
    return static_cast<std::size_t>(std::count(screen->commands().begin(), screen->commands().end(), wanted));
  }
  std::optional<std::string> toastText() const {
    if (!model->toast.get()) return std::nullopt;
    return model->toast.get()->text;
  }
  bool presenting() const { return screen->exists(ViewTester::label("Student card, presentation mode")); }

  testing::ScriptedAuthentication owner;
  ImageRef front;
  ImageRef back;
  // Declared last and so destroyed first, before the owner authentication it was given.
  std::unique_ptr<ViewTester> screen;
};

TEST_F(CardScreenTest, WithoutACardTheAddFlowShowsAndASavedCardReplacesIt) {
  EXPECT_TRUE(screen->shows("Student card"));
  EXPECT_TRUE(screen->shows("Add your student card"));
  storeCard(false);
  EXPECT_FALSE(screen->shows("Add your student card"));
  EXPECT_TRUE(screen->shows("Details"));
  EXPECT_TRUE(screen->shows("Front only"));
  EXPECT_EQ(screen->find(ViewTester::label("Student card, front")).node->style.rare().accessibilityHint, "");
}

TEST_F(CardScreenTest, TheCardFlipsOnlyWithABackAndPresentShowsTheSideInView) {
  storeCard(false);
  screen->tap(ViewTester::label("Student card, front"));
  EXPECT_TRUE(screen->exists(ViewTester::label("Student card, front"))) << "without a back a tap does nothing";

  // Removes the card without a back, so that the second half starts from an empty store.
  model->card.clear();
  storeCard(true);
  EXPECT_TRUE(screen->shows("Click the card to flip"));
  EXPECT_EQ(screen->find(ViewTester::label("Student card, front")).node->style.rare().accessibilityHint,
            "Double tap to flip");
  screen->tap(ViewTester::label("Student card, front"));
  EXPECT_TRUE(screen->exists(ViewTester::label("Student card, back")));

  screen->tap(ViewTester::text("Present"));
  ASSERT_TRUE(presenting());
  EXPECT_NE(screen->page().layer.find(memoryImageURL(back)), std::string::npos) << "the back is in view";
  EXPECT_EQ(count({"idleTimer", "disabled", {}, false}), 1u) << "the screen stays on";
  screen->tap(ViewTester::label("Close"));
  EXPECT_FALSE(presenting());
  EXPECT_EQ(count({"idleTimer", "enabled", {}, false}), 1u);
}

TEST_F(CardScreenTest, EditsGoStraightIntoTheStoreAndTheNumberIsCopied) {
  storeCard(false);
  EXPECT_FALSE(screen->exists(ViewTester::label("Copy student number")));
  screen->type(ViewTester::label("Student number"), "2023");
  // The number is no longer empty, so the row now includes the copy button. The field must still
  // take text, and the new entry replaces "2023" instead of being added to it.
  screen->type(ViewTester::label("Student number"), "20231234");
  EXPECT_EQ(model->card.details().number, "20231234");

  screen->tap(ViewTester::label("Copy student number"));
  EXPECT_EQ(count({"copy", "20231234", {}, false}), 1u);
  EXPECT_EQ(toastText(), "Copied");
  clock->advance(1.0);
  screen->tap(ViewTester::label("Copy student number"));
  // It is now 2.0 s after the first copy, whose toast would have ended at 1.5 s, and 1.0 s after
  // the second. The further 0.6 s below pass the end of the second toast.
  clock->advance(1.0);
  EXPECT_EQ(toastText(), "Copied") << "the second copy restarts the 1.5 s";
  clock->advance(0.6);
  EXPECT_EQ(toastText(), std::nullopt);
}

TEST_F(CardScreenTest, AddingAnExpiryPutsItAYearAheadAndTheNoteFollowsTheDaysLeft) {
  storeCard(false);
  screen->tap(ViewTester::text("Add"));
  EXPECT_EQ(model->card.details().expires, CardDetails::dayKey(365));
  EXPECT_TRUE(screen->exists(ViewTester::label("Expires")));
  // 365 days is beyond the note's limit of 30.
  EXPECT_FALSE(screen->shows("Expires in 365 days"));

  CardDetails details = model->card.details();
  details.expires = CardDetails::dayKey(12);
  model->card.setDetails(details);
  screen->settle();
  EXPECT_TRUE(screen->shows("Expires in 12 days"));
  // Text that is no day keeps the picker but must give no note: today is only the picker's
  // fallback and does not mean that the card expires today.
  details.expires = "someday";
  model->card.setDetails(details);
  screen->settle();
  EXPECT_FALSE(screen->shows("Expires today"));
  EXPECT_EQ(screen->find(ViewTester::label("Expires")).node->payloadAs<DatePickerPayload>()->value.get(),
            CardDetails::dayKey(0))
      << "a day that does not parse shows today";
}

TEST_F(CardScreenTest, APresentRequestOpensPresentModeOnlyWithAFrontPhoto) {
  model->cardPresentPending.set(true);
  screen->settle();
  EXPECT_FALSE(model->cardPresentPending.get()) << "the request is taken";
  // Longer than the 0.45 s wait before presenting, so a request that was still alive would have
  // opened present mode by now.
  clock->advance(0.5);
  screen->settle();
  EXPECT_FALSE(presenting()) << "without a card the request is dropped";

  storeCard(false);
  model->cardPresentPending.set(true);
  screen->settle();
  clock->advance(0.45);
  screen->settle();
  EXPECT_FALSE(model->cardPresentPending.get());
  EXPECT_TRUE(presenting());
}

TEST_F(CardScreenTest, RemovingTheCardAsksTheOwnerFirst) {
  storeCard(false);
  int removals = 0;
  model->card.onRemoved = [&] { ++removals; };
  // Both taps look for the same words: the first is meant for the page's button, the second for
  // the dialog's. The check between them makes sure that the dialog is open; as a fatal assertion
  // in a lambda, it leaves only the lambda and not the test.
  const auto confirmRemoval = [&] {
    screen->tap(ViewTester::text("Remove card"));
    ASSERT_TRUE(screen->shows("The photos and details will be deleted from this phone."));
    screen->tap(ViewTester::text("Remove card"));
    screen->settle();
  };

  owner.replies = {ScriptedReply::cancel};
  confirmRemoval();
  EXPECT_TRUE(model->card.hasCardFlag()) << "a cancelled prompt removes nothing";
  EXPECT_EQ(toastText(), std::nullopt);

  // Unlike the cancelled prompt above, a missing passcode must tell the user why nothing was
  // removed.
  owner.passcodeSet = false;
  confirmRemoval();
  EXPECT_TRUE(model->card.hasCardFlag());
  EXPECT_EQ(toastText(), "Set a password on this Mac to remove the card");

  owner.passcodeSet = true;
  confirmRemoval();
  EXPECT_FALSE(model->card.hasCardFlag());
  // One in total over three attempts, so the two refused ones did not reach the callback.
  EXPECT_EQ(removals, 1);
  EXPECT_TRUE(screen->shows("Add your student card"));
  // Must stop the test here if it fails, because back() on an empty list is undefined.
  ASSERT_FALSE(owner.requests.empty());
  EXPECT_EQ(owner.requests.back().reason, "Remove your student card");
  EXPECT_EQ(owner.requests.back().cancelTitle, "Cancel");
}

}  // namespace
}  // namespace quorvel
