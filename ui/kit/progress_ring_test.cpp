/*
 * Checks the ring at two levels. The first test drives a ViewSession by hand, records what it
 * sends through onFrame and compares page text and animation frame by frame; the other two let a
 * ViewTester render and read the resulting page or tree. The hand-driven test changes Observed
 * values, calls settle until no work is left, then counts frames. The list of frames grows through
 * the whole test, so its indexes run on from one step to the next.
 */
#include "ui/kit/progress_ring.h"

#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/observation/observed.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/host/view_session.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// The frames a session sends, as the page receives them.
struct Frames {
  struct Sent {
    std::string app;
    std::optional<Animation> animation;
  };
  std::vector<Sent> sent;

  explicit Frames(ViewSession& session) {
    // The handler keeps a pointer to this object, so a Frames must not be copied or moved while
    // the session still sends to it.
    session.onFrame = [this](const ViewFrame& frame) {
      // A frame without a page is kept as empty text, so it still counts in sent.size().
      sent.push_back({frame.page ? frame.page->app : std::string(), frame.animation});
    };
  }
};

// Alternates queued work with rendering, because either may bring about more of the other. It
// returns in the first round that ran nothing and needs no render; a round that ran work goes on
// to another, since that work may have queued more. After 100 rounds it fails the test instead of
// hanging.
void settle(ViewSession& session) {
  for (int round = 0; round < 100; ++round) {
    const std::size_t ran = MainQueue::shared().runReady();
    if (session.needsRender()) session.render();
    else if (ran == 0) return;
  }
  FAIL() << "the ring never settled";
}

class ProgressRingTest : public ::testing::Test {
protected:
  TemporaryContainer container;
};

TEST_F(ProgressRingTest, TheArcGrowsFromEmptyWhenItComesOnScreenAndGlidesToEachNewValue) {
  Observed<double> progress{0.4};
  Observed<std::string> ring{std::string("first")};
  ViewSession session([&](ViewContext&) { return ProgressRing(progress.get(), 70, "38", "min left").id(ring.get()); },
                      Environment{});
  // Attached before the first settle, so the very first frame is recorded too.
  Frames frames(session);
  settle(session);
  // Coming on screen takes two frames: a hidden, empty arc sent without animation, then the arc at
  // 0.4 with the delayed ease.
  ASSERT_EQ(frames.sent.size(), 2u);
  EXPECT_NE(frames.sent[0].app.find("stroke-dasharray:0 1;stroke-dashoffset:0;visibility:hidden;"), std::string::npos)
      << frames.sent[0].app;
  EXPECT_FALSE(frames.sent[0].animation);
  EXPECT_NE(frames.sent[1].app.find("stroke-dasharray:0.4 1;"), std::string::npos) << frames.sent[1].app;
  EXPECT_EQ(frames.sent[1].animation, Animation::easeOut(0.9).delayed(0.12));

  progress.set(0.5);
  settle(session);
  // A new value for the same ring takes a single frame, with a shorter ease and no delay.
  ASSERT_EQ(frames.sent.size(), 3u);
  EXPECT_NE(frames.sent[2].app.find("stroke-dasharray:0.5 1;"), std::string::npos) << frames.sent[2].app;
  EXPECT_EQ(frames.sent[2].animation, Animation::easeOut(0.6));

  // A ring with a new identity starts again from nothing.
  ring.set("second");
  settle(session);
  // Two more frames, as at the first appearance. The progress is still 0.5 from the step before,
  // so the second of them goes to 0.5 and not to 0.4.
  ASSERT_EQ(frames.sent.size(), 5u);
  EXPECT_NE(frames.sent[3].app.find("visibility:hidden;"), std::string::npos);
  EXPECT_FALSE(frames.sent[3].animation);
  EXPECT_NE(frames.sent[4].app.find("stroke-dasharray:0.5 1;"), std::string::npos);
  EXPECT_EQ(frames.sent[4].animation, Animation::easeOut(0.9).delayed(0.12));
}

TEST_F(ProgressRingTest, TheTrackAndArcAreAccentStrokesOfTheRingsSize) {
  ViewTester tester([](ViewContext&) { return ProgressRing(1, 70, "60", std::nullopt); });
  const std::string& page = tester.page().app;
  EXPECT_NE(page.find("width:70px;flex-shrink:0;height:70px;"), std::string::npos) << page;
  // The track is a plain circle with its stroke centred on the outline, half of it outside the frame.
  EXPECT_NE(page.find("box-shadow:0 0 0 3px rgba(255,107,74,0.12),inset 0 0 0 3px rgba(255,107,74,0.12);"),
            std::string::npos)
      << page;
  // The arc's width of 6 equals the track's 3 px outside plus 3 px inside the outline, so the two
  // cover the same band.
  EXPECT_NE(page.find(R"x(stroke="rgb(255,107,74)" stroke-width="6" stroke-linecap="round")x"), std::string::npos)
      << page;
  EXPECT_NE(page.find("transform:rotate(-90deg)"), std::string::npos) << page;
  EXPECT_NE(page.find("stroke-dasharray:1 1;"), std::string::npos) << page;
  EXPECT_NE(page.find(R"(data-content-transition="numericText")"), std::string::npos) << page;
}

TEST_F(ProgressRingTest, TheRingIsOneAccessibilityElementNamedByItsLines) {
  struct Case {
    std::optional<std::string> sublabel;
    std::string spoken;
  };
  // Without a sublabel the spoken name still ends in the joining space, hence "38 ", while the
  // shown texts hold just the one line.
  for (const Case& testCase : {Case{"min left", "38 min left"}, Case{std::nullopt, "38 "}}) {
    ViewTester tester([&](ViewContext&) { return ProgressRing(0.4, 70, "38", testCase.sublabel); });
    const ResolvedNode& ring = tester.find(ViewTester::label(testCase.spoken));
    EXPECT_TRUE(ring.node->style.accessibilityCombine);
    std::vector<std::string> lines{"38"};
    if (testCase.sublabel) lines.push_back(*testCase.sublabel);
    EXPECT_EQ(tester.shownTexts(), lines);
  }
}

}  // namespace
}  // namespace quorvel
