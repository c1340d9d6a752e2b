/*
 * Drives real boards against a temporary container and a clock set by hand, and checks what a
 * change leaves behind in the board's observed state, in the configurations the widget center
 * reads back and in the planned timelines. A board is started before anything is placed on it, and
 * the id made for a placement is then taken from placements() for the later calls. Work that
 * finishes on the main queue, such as building a settings form or answering a reload request, is
 * waited for with runMainQueueUntil; other results are checked right after the call.
 */
#include "widgets/board/widget_board.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "intents/quorvel_intents.h"
#include "model/class_item.h"
#include "model/exam.h"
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
  // Runs what is already queued on the shared main queue, so that work left by an earlier test
  // does not run in the middle of this one.
  void SetUp() override { MainQueue::shared().runReady(); }
  TemporaryContainer container;
  // This is a Wednesday morning. The class saved below with day 2 falls on it, counting from
  // Monday as 0, and is still ahead at 09:00.
  ScopedManualClock clock{*Calendar::current().date(2025, 3, 12, 9, 0)};
};

TEST_F(WidgetBoardTest, PlacementsAreKeptInTheContainerWhereTheAppReadsThem) {
  WidgetBoard board(26);
  board.start();
  board.place("Quorvel.Now", WidgetFamily::systemSmall);
  board.place("Quorvel.CardLock", WidgetFamily::accessoryCircular);
  // Quorvel.Now is registered for systemSmall and systemMedium only, so this call sets the problem
  // and adds nothing: three calls, two records.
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
  // Taken after place() has planned once, so the wait below ends on a new plan and not on that
  // first one.
  const std::uint64_t requests = board.timelines().timelineRequests();

  // The save is made in a child process, so the reload request has to cross from one process to
  // another to reach the board.
  const pid_t app = ::fork();
  if (app == 0) {
    saveStoredArray(std::vector<ClassItem>{{.id = "c", .subject = "Maths", .day = 2, .start = "11:00", .end = "12:00"}},
                    "quorvel.schedule.v1");
    reloadAllWidgetTimelines();
    // Ends the child here without static destructors or exit handlers; if it went on, it would run
    // the rest of the test and tear down the fixture the parent still uses.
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
    // Also clears the record for the next round: both boards use the fixture's one container, and
    // a placement left by the first would make the second count 2 after its tap.
    tester.tap(ViewTester::label("Remove Day dial Large"));
    EXPECT_TRUE(board.placements().empty());
  }
}

// Flattens the form to "name=value" texts, so one comparison covers which fields show, their order
// and their values.
std::vector<std::string> fieldNames(const SettingsForm& form) {
  std::vector<std::string> names;
  for (const SettingsField& field : form.fields) names.push_back(field.definition.name + "=" + field.value);
  return names;
}

TEST_F(WidgetBoardTest, TheSettingsFormFollowsTheConfigurationIntentAndThePlanUsesWhatIsSet) {
  registerQuorvelIntents();
  sharedDefaults().setString("quorvel.owner.v1", "me");
  WidgetBoard board(26);
  board.start();
  board.place("Quorvel.Today", WidgetFamily::systemMedium);
  const std::string id = board.placements()[0].id;
  board.editSettings(id);
  runMainQueueUntil([&] { return board.settings().has_value(); });
  // The category switches show only once the content is chosen by hand.
  EXPECT_EQ(fieldNames(*board.settings()), (std::vector<std::string>{"day=automatic", "content=everything", "free=true",
                                                                     "off=dim", "style=list", "appearance=auto"}));
  EXPECT_EQ(board.settings()->fields[0].definition.title, "Day");

  board.setSetting(id, "content", "custom");
  board.setSetting(id, "day", "tomorrow");
  // Choosing custom content takes the form from 6 fields to 11, so the size tells the new form
  // from the old one. settings() is tested first because it is empty while a form is being built.
  runMainQueueUntil([&] { return board.settings() && board.settings()->fields.size() == 11; });
  EXPECT_EQ(fieldNames(*board.settings())[2], "classes=true");
  // The record holds just the two names that were set; the other fields take their values from the
  // intent's defaults.
  EXPECT_EQ(runTask(WidgetCenter::shared().getCurrentConfigurations())[0].configuration,
            R"({"content":"custom","day":"tomorrow"})");
  // The timeline was planned again with the new settings.
  ViewTester widget([&](ViewContext&) { return board.timelines().currentEntry(id)->view(); });
  EXPECT_NE(widget.page().app.find("Nothing tomorrow"), std::string::npos);

  // A value the intent cannot take is reported, not kept quietly.
  board.setSetting(id, "day", "yesterday");
  runMainQueueUntil([&] { return !board.problem().empty(); });
  EXPECT_NE(board.problem().find("\"day\" takes one of automatic, today, tomorrow"), std::string::npos);

  board.remove(id);
  EXPECT_FALSE(board.settings());
}

TEST_F(WidgetBoardTest, AnEntityFieldOffersTheSuggestedEntities) {
  registerQuorvelIntents();
  // The ids expected below are the code and the subject in lower case, joined by "|": "F1" and
  // "Physics" give "f1|physics", and the exam without a code gives "|algebra".
  saveStoredArray(std::vector<Exam>{{.id = "1", .code = "F1", .subject = "Physics", .date = "2025-03-20"},
                                    {.id = "2", .subject = "Algebra", .date = "2025-03-21"}},
                  "quorvel.exams.v1");
  WidgetBoard board(26);
  board.start();
  board.place("Quorvel.Exams", WidgetFamily::systemSmall);
  const std::string id = board.placements()[0].id;
  board.editSettings(id);
  runMainQueueUntil([&] { return board.settings().has_value(); });
  // A reference into the form the board holds now, so it is read only before the toggles below,
  // which change a setting and with it the form.
  const SettingsField& subjects = board.settings()->fields[0];
  ASSERT_EQ(subjects.definition.kind, ParameterKind::entities);
  ASSERT_EQ(subjects.choices.size(), 2u);
  // Algebra is offered first although Physics was saved first and has the earlier date.
  EXPECT_EQ(subjects.choices[0].display.title, "Algebra");
  EXPECT_EQ(subjects.value, "");

  ViewTester tester([&](ViewContext&) { return BoardPage(board, 1280); });
  // By the switch's identity: the placed Exams widget shows the subjects too.
  tester.toggle(ViewTester::identity("choice-f1|physics"), SwitchTo::on);
  EXPECT_EQ(board.placements()[0].configuration, R"({"subjects":"f1|physics"})");
  // The second id is added after a comma in the order of switching, so physics stays in front
  // although Algebra is listed first.
  tester.toggle(ViewTester::identity("choice-|algebra"), SwitchTo::on);
  EXPECT_EQ(board.placements()[0].configuration, R"({"subjects":"f1|physics,|algebra"})");

  // The student card launcher has no settings.
  board.place("Quorvel.CardLock", WidgetFamily::accessoryCircular);
  board.editSettings(board.placements()[1].id);
  EXPECT_EQ(board.problem(), "A Student card widget has no settings.");
}

}  // namespace
}  // namespace quorvel
