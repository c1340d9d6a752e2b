// The week screen and the schedule sheets on the real app model, signed in against the
// real gateway and database: what a student builds and changes arrives in the backend's
// tables, and the week and the day's occurrences show it. The sheets are shown the way
// the shell's sheet router shows them: whatever `AppModel::sheet` holds.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "app/model/testing/app_model_fixture.h"
#include "app/model/testing/app_model_probe.h"
#include "model/day_key.h"
#include "model/occurrences.h"
#include "model/schedule_store.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/text/case_mapping.h"
#include "screens/11-week/change_day_sheet.h"
#include "screens/11-week/edit_class_sheet.h"
#include "screens/11-week/event_sheet.h"
#include "screens/11-week/occurrence_sheet.h"
#include "screens/11-week/plan_settings_sheet.h"
#include "screens/11-week/testing/week_test_support.h"
#include "screens/11-week/week_screen.h"
#include "server/gateway/testing/backend_fixture.h"
#include "stores/onboarding_store.h"

namespace quorvel {
namespace {

using server::testing::Backend;
using testing::blockOf;
using testing::Layout;
using testing::reportFrames;
using testing::shownWith;
using testing::typeTime;

// Weekday 1, the day after the Monday on which the term below starts; `Law` is placed on it.
const Date tuesday = *dayFormatter().parse("2025-03-11");

// The sheet the app model holds, built from its payload; each sheet value starts fresh.
View presentedSheet(AppModel& model) {
  // An empty value means that no sheet is open, and the sheet tester then renders nothing to tap
  // or type into.
  const std::optional<AppSheet>& shown = model.sheet.get();
  if (!shown) return views::EmptyView();
  // The payload types have different members, so the choice is made with `if constexpr`: only the
  // matching branch is compiled for each type. A payload without a branch, such as
  // `AppSheet::Scan`, ends in the empty view, so a test that needs another sheet has to add its
  // branch here.
  View sheet = std::visit(
      [](const auto& payload) -> View {
        using Payload = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<Payload, AppSheet::EditClass>) {
          return EditClassSheet(payload.item, payload.isNew, payload.reviewing);
        } else if constexpr (std::is_same_v<Payload, AppSheet::ChangeDay>) {
          return ChangeDaySheet(payload.item, payload.date, payload.existing);
        } else if constexpr (std::is_same_v<Payload, AppSheet::Event>) {
          return EventSheet(payload.event, payload.isNew);
        } else if constexpr (std::is_same_v<Payload, AppSheet::Occurrence>) {
          return OccurrenceSheet(payload.occurrence);
        } else if constexpr (std::is_same_v<Payload, AppSheet::Plain>) {
          return payload == AppSheet::Plain::planSettings ? PlanSettingsSheet() : views::EmptyView();
        } else {
          return views::EmptyView();
        }
      },
      shown->value);
  // The identity follows the sheet value. The event test shows two `EventSheet`s in a row, and the
  // second must not take over what was typed into the first.
  sheet.id(shown->id());
  return sheet;
}

// One backend serves the whole suite, while each test signs in with an account of its own and
// reads only that account's rows. `week` and `sheet` are two separate view trees over the same
// model: a tap in one changes the model, and the other shows it once it has settled.
class WeekIntegrationTest : public AppModelTest {
protected:
  // Each `SetUp` sends and verifies a code, so the limit is set far above what the suite needs; a
  // low one could refuse a sign-in.
  static void SetUpTestSuite() { backend = new Backend({"--auth-requests-per-minute", "100000"}); }
  static void TearDownTestSuite() {
    delete backend;
    backend = nullptr;
  }

  void SetUp() override {
    // The base fixture is set up first, and its model is then replaced by one that talks to the
    // backend on its local port.
    AppModelTest::SetUp();
    AppModelSettings settings =
        settingsFor("http://127.0.0.1:" + std::to_string(backend->port()), Backend::publishableKey());
    model = createModel(std::move(settings));
    // The random number gives each test its own address and thereby its own account, so rows left
    // by another test do not show up in the checks.
    const std::string address = "week" + std::to_string(std::random_device{}()) + "@uni.example";
    runTask(model->auth.sendCode(address));
    // `latestCodeFor` reads the code that the line above had sent, so the two steps cannot be
    // swapped.
    runTask(model->auth.verifyCode(backend->latestCodeFor(address), address));
    model->onboarding.setSession(true);
    ASSERT_TRUE(model->isSignedIn());
    // This is the value `rows` passes as `$1`; the statements cast it to uuid.
    user = text::lowercased(*model->auth.userID().get());
    // Both closures read `*model` on every render, so the testers have to be created after the
    // model above is in place and signed in.
    week =
        std::make_unique<ViewTester>([this](ViewContext&) { return shownWith(WeekScreen(), *model, Layout::compact); });
    sheet = std::make_unique<ViewTester>(
        [this](ViewContext&) { return shownWith(presentedSheet(*model), *model, Layout::compact); });
  }

  // Lets the schedule queue carry every write to the backend.
  void sync() {
    // The writes finish through callbacks on the main queue, which no run loop drives here, so
    // this loop runs them itself and sleeps only when none was ready. If 20 seconds pass, the
    // fatal assert leaves `sync` alone: the views are not settled, and the calling test goes on to
    // its own checks.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Without a queue there is nothing to wait for, and the loop ends at once.
    while (AppModelProbe::scheduleQueue(*model) && !AppModelProbe::scheduleQueue(*model).isFinished()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the schedule writes did not finish";
      if (MainQueue::shared().runReady() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Both trees are settled because a finished write can change what either of them shows.
    week->settle();
    sheet->settle();
  }
  // Every value comes back as text, which is why a weekday is compared with "0" and a time with
  // "09:00:00".
  std::vector<std::vector<std::optional<std::string>>> rows(const std::string& statement) {
    return backend->sql(statement, {user});
  }
  // Builds the label a card carries in the week, for example "Physics, Monday 09:00 to 10:30".
  // Finding a card by it checks subject, weekday and times at once.
  std::string cardOf(const std::string& subject, const char* day, const char* times) {
    return subject + ", " + day + " " + times;
  }
  // Gives the week's grid a frame to lay its cards out in. Tests call it again after a sync that
  // added or moved a card, before they look at positions.
  void measureWeek() { reportFrames(*week, {{20, 100}, {500, 600}}); }

  // Shared by all tests of the suite, so it is created and deleted by the suite's functions and
  // not by `SetUp`.
  static inline Backend* backend = nullptr;
  std::string user;
  std::unique_ptr<ViewTester> week;
  std::unique_ptr<ViewTester> sheet;
};

TEST_F(WeekIntegrationTest, ANewClassOnTwoDaysIsEditedAndDeletedOnBothSides) {
  week->tap(ViewTester::label("New class"));
  // The tap only puts the sheet into the model; the sheet tester has to settle before its fields
  // can be found.
  sheet->settle();
  sheet->type(ViewTester::label("Subject"), "Physics");
  // The sheet opens with today's weekday, Monday, already chosen, so this tap adds a second day.
  sheet->tap(ViewTester::label("Wednesday"));
  typeTime(*sheet, "Start", "09:00");
  typeTime(*sheet, "End", "10:30");
  sheet->tap(ViewTester::label("Done"));
  sync();
  measureWeek();

  const std::string monday = cardOf("Physics", "Monday", "09:00 to 10:30");
  const std::string wednesday = cardOf("Physics", "Wednesday", "09:00 to 10:30");
  ASSERT_TRUE(week->exists(ViewTester::label(monday)));
  ASSERT_TRUE(week->exists(ViewTester::label(wednesday)));
  const std::vector<ClassItem>& classes = model->schedule.classes();
  ASSERT_EQ(classes.size(), 2u);
  // 52 pt an hour from 08:00: one hour down, one and a half hours tall, less the 2 pt gap.
  for (const ClassItem& item : classes) {
    EXPECT_EQ(blockOf(*week, item.id).y, 52);
    EXPECT_EQ(blockOf(*week, item.id).height, 76);
  }
  // Both classes start at the same hour, so the column is what sets them apart: 0 is Monday and 2
  // is Wednesday.
  EXPECT_NE(blockOf(*week, classes[0].id).path.find("/#0/"), std::string::npos);
  EXPECT_NE(blockOf(*week, classes[1].id).path.find("/#2/"), std::string::npos);
  // One entry for two days is stored as two rows, one per weekday, and each can be edited or
  // deleted without the other.
  EXPECT_EQ(
      rows("select day, start_time::text, end_time::text from public.classes where user_id = $1::uuid order by day"),
      (std::vector<std::vector<std::optional<std::string>>>{{"0", "09:00:00", "10:30:00"},
                                                            {"2", "09:00:00", "10:30:00"}}));

  // Editing moves the card to Tuesday.
  week->tap(ViewTester::label(monday));
  sheet->settle();
  // Monday is tapped off and Tuesday on. The sheet was opened from Monday's card, so only that
  // class moves; Wednesday's row has to keep its 2 in the check below.
  sheet->tap(ViewTester::label("Monday"));
  sheet->tap(ViewTester::label("Tuesday"));
  sheet->tap(ViewTester::label("Done"));
  sync();
  measureWeek();
  EXPECT_NE(blockOf(*week, classes[0].id).path.find("/#1/"), std::string::npos);
  EXPECT_EQ(rows("select day from public.classes where user_id = $1::uuid order by day"),
            (std::vector<std::vector<std::optional<std::string>>>{{"1"}, {"2"}}));

  // Deleting asks first.
  week->tap(ViewTester::label(wednesday));
  sheet->settle();
  sheet->tap(ViewTester::text("Delete class"));
  EXPECT_TRUE(sheet->shows("Physics will be removed from every week."));
  // After this answer both rows must still be there. The sync gives a delete sent by mistake the
  // time to reach the table, so the count would notice it.
  sheet->tap(ViewTester::text("Keep it"));
  sync();
  EXPECT_EQ(rows("select id from public.classes where user_id = $1::uuid").size(), 2u);
  // The first tap brings the question up again, and the second presses the button of the same name
  // that confirms it.
  sheet->tap(ViewTester::text("Delete class"));
  sheet->tap(ViewTester::text("Delete class"));
  sync();
  // Only Wednesday's card goes; the row left over is the class moved to Tuesday.
  EXPECT_FALSE(week->exists(ViewTester::label(wednesday)));
  EXPECT_EQ(rows("select day from public.classes where user_id = $1::uuid"),
            (std::vector<std::vector<std::optional<std::string>>>{{"1"}}));
}

TEST_F(WeekIntegrationTest, OneDayIsSkippedRestoredAndMovedWithoutTouchingTheWeek) {
  ClassItem law;
  law.id = makeUUID();
  law.subject = "Law";
  law.day = 1;
  law.start = "09:00";
  law.end = "10:00";
  // The class goes straight into the store, since this test is about single days and not about the
  // class sheet.
  model->schedule.upsert(law);
  sync();
  // Expands the day anew on each call, so every check sees the overrides as they are at that
  // moment. The match is on the weekly class in `base`, because `item` may carry the changed
  // times. A skipped class is still found, marked as skipped; if the class is missing altogether,
  // the exception fails the test.
  const auto occurrence = [&] {
    for (const Occurrence& each :
         expandOccurrences(tuesday, model->schedule.classes(), model->schedule.overrides.snapshot()))
      if (each.base && each.base->id == law.id) return each;
    throw std::logic_error("Law is not on Tuesday");
  };
  // The same sheet stays open through skipping and restoring, and its button changes from one to
  // the other.
  model->presentSheet(AppSheet{AppSheet::Occurrence{occurrence()}});
  sheet->settle();
  sheet->tap(ViewTester::text("I'm not going this day"));
  sync();
  EXPECT_EQ(occurrence().reason, SkipReason::skipped());
  // The override names the one date, and the weekly class itself is not written to.
  EXPECT_EQ(rows("select kind, date::text from public.class_overrides where user_id = $1::uuid"),
            (std::vector<std::vector<std::optional<std::string>>>{{"skipped", "2025-03-11"}}));
  sheet->tap(ViewTester::text("Restore this class"));
  sync();
  EXPECT_FALSE(occurrence().skipped);
  // Restoring removes the row instead of storing another kind, so a day without a change has no
  // override at all.
  EXPECT_TRUE(rows("select kind from public.class_overrides where user_id = $1::uuid").empty());

  sheet->tap(ViewTester::text("Change this day only"));
  // The button replaces the occurrence sheet with the one for changing a day, so its fields exist
  // only after settling.
  sheet->settle();
  typeTime(*sheet, "Start", "11:00");
  typeTime(*sheet, "End", "12:30");
  sheet->tap(ViewTester::label("Done"));
  sync();
  EXPECT_TRUE(occurrence().modified);
  EXPECT_EQ(occurrence().item.start, "11:00");
  // The new times live in the override, 11:00 to 12:30, while the class keeps 09:00 to 10:00,
  // which is what the week goes on showing.
  EXPECT_EQ(rows("select kind, start_time::text, end_time::text from public.class_overrides where user_id = $1::uuid"),
            (std::vector<std::vector<std::optional<std::string>>>{{"modified", "11:00:00", "12:30:00"}}));
  measureWeek();
  EXPECT_TRUE(week->exists(ViewTester::label("Law, Tuesday 09:00 to 10:00"))) << "the week shows the weekly class";
}

TEST_F(WeekIntegrationTest, EventsDaysOffAndTheTermReachTheirTables) {
  // The trip starts at 18:00 on the 11th; choosing the 12th as its end in the sheet makes it run
  // overnight to 20:00.
  CalendarEvent trip{.id = makeUUID(), .date = "2025-03-11", .title = "", .start = "18:00", .end = "20:00"};
  model->presentSheet(AppSheet{AppSheet::Event{.event = trip, .isNew = true}});
  sheet->settle();
  sheet->type(ViewTester::label("Title"), "Field trip");
  sheet->select(ViewTester::label("Ends"), "2025-03-12");
  sheet->tap(ViewTester::label("Done"));
  CalendarEvent fair{.id = makeUUID(), .date = "2025-03-13", .title = "", .start = "10:00", .end = "11:00"};
  model->presentSheet(AppSheet{AppSheet::Event{.event = fair, .isNew = true}});
  sheet->settle();
  sheet->type(ViewTester::label("Title"), "Job fair");
  // The switch outweighs the 10:00 the event was made with: the row below starts at 00:00:00.
  sheet->toggle(ViewTester::text("All day"), SwitchTo::on);
  sheet->tap(ViewTester::label("Done"));

  // Days off and the term share this sheet. Nothing has been synced so far, so the one `sync`
  // below has to carry the events as well.
  model->presentSheet(AppSheet{AppSheet::Plain::planSettings});
  sheet->settle();
  sheet->type(ViewTester::label("Name"), "Easter");
  sheet->select(ViewTester::label("From"), "2025-04-14");
  sheet->select(ViewTester::label("To"), "2025-04-18");
  sheet->tap(ViewTester::text("Add days without class"));
  // No dates are chosen for the term. Turning the two switches on is enough to store the dates
  // they propose, 2025-03-10 and 2025-07-10.
  sheet->toggle(ViewTester::text("Starts on"), SwitchTo::on);
  sheet->toggle(ViewTester::text("Ends on"), SwitchTo::on);
  sync();

  // `span_days` counts the days after the first: the 11th to the 12th gives 1, and an event on one
  // day gives 0.
  EXPECT_EQ(rows("select title, date::text, span_days::text, start_time::text from public.calendar_events "
                 "where user_id = $1::uuid order by date"),
            (std::vector<std::vector<std::optional<std::string>>>{{"Field trip", "2025-03-11", "1", "18:00:00"},
                                                                  {"Job fair", "2025-03-13", "0", "00:00:00"}}));
  EXPECT_EQ(rows("select label, start_date::text, end_date::text from public.day_off_ranges where user_id = $1::uuid"),
            (std::vector<std::vector<std::optional<std::string>>>{{"Easter", "2025-04-14", "2025-04-18"}}));
  EXPECT_EQ(rows("select start_date::text, end_date::text from public.schedule_terms where user_id = $1::uuid"),
            (std::vector<std::vector<std::optional<std::string>>>{{"2025-03-10", "2025-07-10"}}));

  // The second day of the trip is its last.
  const std::vector<Occurrence> wednesday = expandOccurrences(
      *dayFormatter().parse("2025-03-12"), model->schedule.classes(), model->schedule.overrides.snapshot());
  // The account has no weekly classes and the fair is on the 13th, so the trip is the day's only
  // entry. The assert also guards the index below.
  ASSERT_EQ(wednesday.size(), 1u);
  EXPECT_EQ(wednesday[0].segment, EventSegment::last);
}

}  // namespace
}  // namespace quorvel
