/*
 * Runs the whole add-a-card flow against an app model: pictures are handed over as files, scanned
 * on the worker pool, confirmed by taps and then looked up in the card store. The work is
 * asynchronous, so the tests turn the main queue until the loader or the details show the expected
 * state. The fixture's `choose` takes a picture through to its preview, and the tests go on from
 * there. The default corners are checked separately, as plain arithmetic.
 */
#include "screens/19-card/card_empty_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "model/shared_storage.h"
#include "platform/runtime/blocking_call.h"
#include "screens/19-card/card_test_support.h"
#include "stores/card_store.h"

namespace quorvel {
namespace {

using testing::turnUntil;
using Query = ViewTester::Query;

TEST(DefaultCardQuadTest, ACentredCardWhoseLargerExtentCovers80PercentOfThePhoto) {
  struct Case {
    double width, height;
    double x0, y1;
  };
  // `x0` is the left edge and `y1` the top edge; the other two follow by symmetry around 0.5. For
  // the square photo the half width is 0.4 and the half height 0.4 divided by the card's
  // proportion of about 1.585, so 0.2523 and a top edge of 0.7523. The third photo is wider than a
  // card, so there the height reaches the limit, from 0.1 to 0.9.
  const Case cases[] = {
      {4000, 3000, 0.1, 0.8364},
      {3000, 4000, 0.1, 0.6893},
      {4000, 2000, 0.183, 0.9},
      {1000, 1000, 0.1, 0.7523},
  };
  for (const Case& testCase : cases) {
    const CardScanner::CardQuad quad = defaultCardQuad(testCase.width, testCase.height);
    EXPECT_NEAR(quad.tl.x, testCase.x0, 0.0005) << testCase.width << "×" << testCase.height;
    EXPECT_NEAR(quad.tl.y, testCase.y1, 0.0001);
    EXPECT_NEAR(quad.tr.x, 1 - testCase.x0, 0.0005);
    EXPECT_NEAR(quad.bl.y, 1 - testCase.y1, 0.0001);
    // Exact equality holds because both corners are computed by the same expression.
    EXPECT_EQ(quad.br.x, quad.tr.x);
    EXPECT_EQ(quad.br.y, quad.bl.y);
  }
}

class CardEmptyFlowTest : public AppModelTest {
protected:
  // The base class has to run first, because `model` is used right after it. Assigning the
  // callback replaces the one that was there, so saved images end up in `announced`.
  void SetUp() override {
    AppModelTest::SetUp();
    model->card.onImagesSaved = [this](const ImageRef& front, const ImageRef& back) {
      announced.emplace_back(front, back);
    };
    flow = testing::showOn(*model, owner, [](ViewContext&) { return CardEmptyFlow(); });
  }

  // Chooses the picture in the library and waits until the reader has prepared it.
  void choose(const ImageRef& photo, const char* button = "Choose a picture…") {
    // Past the photo input's guard against the same picture arriving twice.
    clock->advance(2);
    // The start step and the ask-back step label this button alike, so the default text serves for
    // both sides.
    flow->tap(ViewTester::text(button));
    // The loader shows while the photo is prepared on the worker pool, where the photo
    // input decodes it first too.
    flow->setAwaitsWorkerPool(false);
    flow->chooseFiles({testing::jpegFile(photo)});
    // Waits for the loader to appear before waiting for it to go. Checking just for its absence
    // could succeed before the work had begun, and the test would carry on with the old content.
    ASSERT_TRUE(turnUntil([&] {
      flow->settle();
      return flow->shows("Scanning your card");
    })) << "the loader shows while the photo is prepared";
    ASSERT_TRUE(turnUntil([&] {
      flow->settle();
      return !flow->shows("Scanning your card");
    }));
    // Switched back on so that later steps wait for background work again.
    flow->setAwaitsWorkerPool(true);
  }

  // Waiting for the number is enough for the name too, since both are stored in one call. The test
  // must begin with an empty number, or this returns at once.
  void waitForDetails() {
    ASSERT_TRUE(turnUntil([&] { return !model->card.details().number.empty(); })) << "the reading fills the number";
  }

  testing::ScriptedAuthentication owner;
  // The front and back of each save; the back is null when it was skipped.
  std::vector<std::pair<ImageRef, ImageRef>> announced;
  // Declared last so that the view goes first, while `owner` and `announced` still exist.
  std::unique_ptr<ViewTester> flow;
};

TEST_F(CardEmptyFlowTest, AFrontPhotoIsStraightenedConfirmedAndSavedWithTheNameAndNumberRead) {
  EXPECT_TRUE(flow->shows("Add your student card"));
  EXPECT_TRUE(flow->shows("Or drop a photo of your card here"));
  choose(testing::photographedCard());
  EXPECT_TRUE(flow->exists(ViewTester::label("Card front preview")));
  EXPECT_TRUE(flow->shows("Front"));
  EXPECT_FALSE(flow->shows("We couldn't find the card's edges. Use Adjust corners to set them."));

  flow->tap(ViewTester::text("Use photo"));
  EXPECT_TRUE(flow->shows("Add the back"));
  EXPECT_FALSE(model->card.hasCardFlag()) << "Use photo on the front never saves";
  // The card symbol of the back step is a mirror image, not turned upside down.
  int mirrored = 0;
  int turned = 0;
  // A `std::function` because the lambda calls itself. It walks the attached nodes as well as the
  // children, so nothing hung onto a node is missed by the counts.
  const std::function<void(const ResolvedNode&)> visit = [&](const ResolvedNode& resolved) {
    const PlacementStyle& placement = resolved.node->style.placement();
    // A uniform scale of -1 flips both axes, which is a half turn; the mirror image has -1 in the
    // horizontal scale alone.
    turned += placement.scale == -1;
    mirrored += placement.horizontalScale == -1 && placement.scale == 1;
    for (const ResolvedNode& child : resolved.children) visit(child);
    for (const ResolvedNode& child : resolved.attached) visit(child);
  };
  visit(*flow->viewSession().tree().root);
  EXPECT_EQ(mirrored, 1);
  EXPECT_EQ(turned, 0);
  // Taken right before the tap, so the comparison covers the saving alone and not the earlier
  // scan.
  const std::size_t blockingBefore = blockingCallsInMainQueueWork();
  flow->tap(ViewTester::text("Skip"));
  EXPECT_EQ(blockingCallsInMainQueueWork(), blockingBefore) << "the card's photo was encoded in the tap's own work";
  EXPECT_TRUE(model->card.hasCardFlag());
  ASSERT_NE(model->card.front(), nullptr);
  EXPECT_EQ(model->card.back(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(appGroupFolderURL() / "card-front.jpg")) << "stored for the next start";
  ASSERT_EQ(announced.size(), 1u);
  // Compares the references, so the callback must have been given the very image the store holds
  // and not an equal copy.
  EXPECT_EQ(announced[0].first, model->card.front());

  // The straightened card is about the card's proportion, not the table's.
  const double aspect = double(model->card.front()->width()) / model->card.front()->height();
  // 856 / 540 is about 1.585. The tolerance leaves room for an outline that is found a little off.
  EXPECT_NEAR(aspect, 856.0 / 540, 0.12);

  waitForDetails();
  EXPECT_EQ(model->card.details().number, "20231234");
  EXPECT_EQ(model->card.details().name, "Maria Garcia Lopez");
  // The reading fills in the name and number only, so an expiry date that was never typed stays
  // empty.
  EXPECT_EQ(model->card.details().expires, "");
}

TEST_F(CardEmptyFlowTest, TheBackIsOptionalAndStoredDetailsAreNeverOverwritten) {
  // The number is left empty on purpose: it shows that a gap is filled next to values that are
  // kept, and `waitForDetails` depends on it.
  model->card.setDetails({.name = "Ana Typed", .number = "", .expires = "2027-06-30"});
  choose(testing::photographedCard());
  flow->tap(ViewTester::text("Use photo"));
  choose(testing::photographedCard());
  EXPECT_TRUE(flow->exists(ViewTester::label("Card back preview"))) << "a photo in the ask-back step is the back";
  flow->tap(ViewTester::text("Use photo"));
  ASSERT_TRUE(model->card.hasCardFlag());
  EXPECT_NE(model->card.back(), nullptr);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].second, model->card.back());
  waitForDetails();
  EXPECT_EQ(model->card.details().name, "Ana Typed");
  EXPECT_EQ(model->card.details().number, "20231234");
  EXPECT_EQ(model->card.details().expires, "2027-06-30");
}

// Covers the path without a detected outline: the warning appears, the editor falls back to the
// default corners, and "Done" stores an outline for the side, which removes the warning even
// though the scanner never found one.
TEST_F(CardEmptyFlowTest, WithoutAnOutlineTheWarningShowsUntilTheCornersAreSetByHand) {
  // A plain grey picture: nothing card-like in it.
  const ImageRef plain = Image::fromRgbaPixels(600, 400, std::string(600 * 400 * 4, char(128)));
  choose(plain);
  EXPECT_TRUE(flow->shows("We couldn't find the card's edges. Use Adjust corners to set them."));
  flow->tap(ViewTester::text("Adjust corners"));
  ASSERT_TRUE(flow->shows("Adjust the card"));
  EXPECT_FALSE(flow->find(ViewTester::text("Reset")).enabled)
      << "the editor starts at the default corners, its reset target";
  // Moves the corner outwards, which lengthens its two sides, so the editor accepts the move. The
  // end repeats the same translation and adds no further movement.
  flow->drag(ViewTester::label("Top left corner"), {-20, -20}, GesturePhase::changing);
  flow->drag(ViewTester::label("Top left corner"), {-20, -20}, GesturePhase::ended);
  flow->tap(ViewTester::text("Done"));
  // "Done" closes the editor and brings up the loader until the photo is straightened, so both
  // have to be gone before the preview is checked.
  ASSERT_TRUE(turnUntil([&] {
    flow->settle();
    return !flow->shows("Scanning your card") && !flow->shows("Adjust the card");
  }));
  EXPECT_FALSE(flow->shows("We couldn't find the card's edges. Use Adjust corners to set them."));
  EXPECT_TRUE(flow->exists(ViewTester::label("Card front preview"))) << "the step stays";
}

TEST_F(CardEmptyFlowTest, CancellingTheEditorChangesNothingAndRotateTurnsTheShownPhoto) {
  choose(testing::photographedCard());
  flow->tap(ViewTester::text("Adjust corners"));
  flow->drag(ViewTester::label("Top left corner"), {10, 10}, GesturePhase::ended);
  flow->tap(ViewTester::text("Cancel"));
  EXPECT_FALSE(flow->shows("Adjust the card"));
  // No loader means that cancelling started no new straightening.
  EXPECT_FALSE(flow->shows("Scanning your card"));

  flow->tap(ViewTester::text("Use photo"));
  choose(testing::photographedCard());
  // Whatever the preview shows is what is saved: turn the back twice, then keep it.
  flow->tap(ViewTester::text("Rotate"));
  // One turn would leave the card upright and fail the width check below; the second one brings it
  // back to lying.
  flow->tap(ViewTester::text("Rotate"));
  flow->tap(ViewTester::text("Use photo"));
  ASSERT_NE(model->card.back(), nullptr);
  EXPECT_GT(model->card.back()->width(), model->card.back()->height()) << "two quarter turns keep it lying";
}

TEST_F(CardEmptyFlowTest, DropsAreRefusedWhileASheetIsShownAndAPdfIsNoPicture) {
  // An open sheet makes the photo input stop accepting drops, so the tester finds nothing to drop
  // on and throws.
  model->presentSheet(AppSheet{AppSheet::Plain::invite});
  flow->settle();
  const Query anywhere = ViewTester::text("Add your student card");
  EXPECT_ANY_THROW(flow->dropFiles(anywhere, {testing::jpegFile(testing::photographedCard())}));
  EXPECT_TRUE(flow->shows("Add your student card"));

  model->sheet.set(std::nullopt);
  // The view has to be rebuilt after the sheet is gone before it accepts drops again.
  flow->settle();
  // The refusal must reach the student as a toast, and the step must stay where it was.
  flow->dropFiles(anywhere, {{"notes.pdf", "application/pdf", "%PDF-1.4 not a picture"}});
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "That file is not a picture we can read. PDFs can only be used in Exams.");
  EXPECT_TRUE(flow->shows("Add your student card")) << "no loader for a file that is no picture";

  flow->dropFiles(anywhere, {testing::jpegFile(testing::photographedCard())});
  ASSERT_TRUE(turnUntil([&] {
    flow->settle();
    return flow->exists(ViewTester::label("Card front preview"));
  }));

  // The same photo dropped again at once is a repeat the photo input drops: the preview
  // stays, with no loader left spinning over it.
  flow->dropFiles(ViewTester::label("Card front preview"), {testing::jpegFile(testing::photographedCard())});
  flow->settle();
  // The loader is switched on by the input's start callback, so a repeat that is dropped must not
  // leave it on: no scan would follow to clear it.
  EXPECT_FALSE(flow->shows("Scanning your card"));
  EXPECT_TRUE(flow->exists(ViewTester::label("Card front preview")));
}

}  // namespace
}  // namespace quorvel
