#include "widgets/board/widget_board.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "model/class_item.h"
#include "model/shared_storage.h"
#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "widgets/board/board_page.h"

namespace quorvel {
namespace {

struct WidgetBoardTest : ::testing::Test {
  void SetUp() override { MainQueue::shared().runReady(); }
  TemporaryContainer container;
  ScopedManualClock clock{*Calendar::current().date(2025, 3, 12, 9, 0)};
};

TEST_F(WidgetBoardTest, PlacementsAreKeptInTheContainerWhereTheAppReadsThem) {
  WidgetBoard board(26);
  board.start();
  board.place("Quorvel.Now", WidgetFamily::systemSmall);
  board.place("Quorvel.CardLock", WidgetFamily::accessoryCircular);
  board.place("Quorvel.Now", WidgetFamily::systemLarge);
  EXPECT_EQ(board.problem(), "A Quorvel.Now widget does not come in systemLarge.");
  const std::vector<WidgetInfo> recorded = runTask(WidgetCenter::shared().getCurrentConfigurations());
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded, board.placements());
  EXPECT_NE(recorded[0].id, recorded[1].id);
  EXPECT_NE(board.timelines().currentEntry(recorded[0].id), nullptr);

  // A second board on the same home starts with what the first placed.
  WidgetBoard again(26);
  again.start();
  EXPECT_EQ(again.placements(), recorded);
  board.remove(recorded[0].id);
  EXPECT_EQ(runTask(WidgetCenter::shared().getCurrentConfigurations()).size(), 1u);
  EXPECT_EQ(board.timelines().currentEntry(recorded[0].id), nullptr);
}

TEST_F(WidgetBoardTest, ASaveInTheAppPlansEveryPlacedWidgetAgain) {
  WidgetBoard board(26);
  board.start();
  board.place("Quorvel.Today", WidgetFamily::systemMedium);
  const std::string id = board.placements()[0].id;
  EXPECT_EQ(board.timelines().timeline(id)->entries.size(), 3u);  // now, 15:00, midnight
  const std::uint64_t requests = board.timelines().timelineRequests();

  const pid_t app = ::fork();
  if (app == 0) {
    saveStoredArray(std::vector<ClassItem>{{.id = "c", .subject = "Maths", .day = 2, .start = "11:00", .end = "12:00"}},
                    "quorvel.schedule.v1");
    reloadAllWidgetTimelines();
    std::_Exit(0);
  }
  ::waitpid(app, nullptr, 0);
  runMainQueueUntil([&] { return board.timelines().timelineRequests() > requests; });
  // 10:30, 11:00 and 12:00 join the plan.
  EXPECT_EQ(board.timelines().timeline(id)->entries.size(), 6u);
}

TEST_F(WidgetBoardTest, ThePageListsTheGalleryAndTheControlsOnlyFromVersionTwentySix) {
  for (const int version : {25, 26}) {
    WidgetBoard board(version);
    board.start();
    ViewTester tester([&](ViewContext&) { return BoardPage(board, 390); });
    const std::string& page = tester.page().app;
    EXPECT_NE(page.find("Free together"), std::string::npos);
    EXPECT_EQ(page.find("Control centre") != std::string::npos, version >= 26) << version;
    tester.tap(ViewTester::label("Add Day dial Large"));
    ASSERT_EQ(board.placements().size(), 1u);
    tester.tap(ViewTester::text("Inspect"));
    EXPECT_NE(tester.page().app.find("planned entries"), std::string::npos);
    tester.tap(ViewTester::label("Remove Day dial Large"));
    EXPECT_TRUE(board.placements().empty());
  }
}

}  // namespace
}  // namespace quorvel
