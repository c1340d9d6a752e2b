// Every device-calendar feature asks for access first: full access answers at once, an
// undecided (or write-only) status asks the user, and every refusal ends in the toast
// that leads to the settings.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/calendar/calendar_access_prompt.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/ui/testing/view_tester.h"
#include "services/calendar/apple_calendar_service.h"

namespace quorvel {
namespace {

class CalendarAccessTest : public AppModelTest {
protected:
  EventStore& store() { return model->appleCal->store(); }

  // Starts the check and waits until it answered or asks the user; the answer is there once it ended.
  std::shared_ptr<std::optional<bool>> ask() {
    auto answer = std::make_shared<std::optional<bool>>();
    std::shared_ptr<AppModel> asked = model;
    checks.push_back(
        Task::start([asked, answer]() -> Awaitable<void> { *answer = co_await asked->ensureCalendarAccess(); }));
    awaitAnswerOrPrompt(*answer);
    return answer;
  }

  // Full access reads the calendars on the worker pool before the check answers.
  void awaitAnswerOrPrompt(const std::optional<bool>& answer) {
    runMainQueueUntil([&] { return answer.has_value() || store().isAskingForAccess(); });
  }

  std::vector<Task> checks;
};

TEST_F(CalendarAccessTest, AnswersByTheStatusAskingOnlyWhenUndecidedOrWriteOnly) {
  struct Case {
    const char* name;
    EventAuthorizationStatus status;
    bool prompts;
    std::optional<bool> allow;  // the user's answer to the prompt
    bool granted;
  };
  const Case cases[] = {
      {"full access", EventAuthorizationStatus::fullAccess, false, std::nullopt, true},
      {"undecided, allowed", EventAuthorizationStatus::notDetermined, true, true, true},
      {"undecided, refused", EventAuthorizationStatus::notDetermined, true, false, false},
      {"write-only, full access refused", EventAuthorizationStatus::writeOnly, true, false, false},
      {"write-only, full access allowed", EventAuthorizationStatus::writeOnly, true, true, true},
      {"denied", EventAuthorizationStatus::denied, false, std::nullopt, false},
      {"restricted", EventAuthorizationStatus::restricted, false, std::nullopt, false},
  };
  for (const Case& check : cases) {
    model = makeModel();
    store().setAuthorizationStatus(check.status);
    const auto answer = ask();
    EXPECT_EQ(store().isAskingForAccess(), check.prompts) << check.name;
    if (check.allow) store().answerAccessPrompt(*check.allow);
    ASSERT_TRUE(turnMainQueueUntil([&] { return answer->has_value(); })) << check.name;
    EXPECT_EQ(**answer, check.granted) << check.name;
    EXPECT_EQ(model->appleCal->access() == EventAuthorizationStatus::fullAccess, check.granted) << check.name;
    EXPECT_EQ(model->toast.get().has_value(), !check.granted) << check.name;
    if (!check.granted) {
      EXPECT_EQ(model->toast.get()->text, "Turn on calendar access in Settings") << check.name;
      EXPECT_EQ(model->toast.get()->actionTitle, "Settings") << check.name;
    }
  }
}

TEST_F(CalendarAccessTest, TheRefusalToastStaysFourSecondsAndLeadsToTheSettings) {
  store().setAuthorizationStatus(EventAuthorizationStatus::denied);
  model->flashToast("Saved", 3.4);
  clock->advance(3);
  ASSERT_EQ(*ask(), false);
  clock->advance(3.9);
  ASSERT_TRUE(model->toast.get()) << "the earlier toast's hide was cancelled";
  EXPECT_EQ(model->toast.get()->text, "Turn on calendar access in Settings");

  const AppTab shownTab = model->tab.get();
  model->toast.get()->action();
  EXPECT_TRUE(store().isShowingSettingsPage()) << "the app's page of the calendar settings";
  EXPECT_EQ(model->tab.get(), shownTab);
  clock->advance(0.11);
  EXPECT_FALSE(model->toast.get());
}

// The way back from "Don't Allow": the toast's "Settings" opens the calendar's settings
// page, and once access is turned on there the next check answers true without asking.
TEST_F(CalendarAccessTest, AccessTurnedOnThroughTheToastsSettingsIsGrantedWithoutAPrompt) {
  store().setAuthorizationStatus(EventAuthorizationStatus::notDetermined);
  const auto refused = ask();
  store().answerAccessPrompt(false);
  awaitAnswerOrPrompt(*refused);
  ASSERT_EQ(*refused, false);
  ASSERT_EQ(*ask(), false) << "denied stays denied";

  ViewTester window{[this](ViewContext&) { return CalendarAccessPrompt(store()); }};
  model->toast.get()->action();
  window.settle();
  window.toggle(ViewTester::text("Full Calendar Access"), SwitchTo::on);
  window.tap(ViewTester::text("Done"));
  EXPECT_FALSE(store().isShowingSettingsPage());
  model->toast.set(std::nullopt);
  EXPECT_EQ(*ask(), true);
  EXPECT_FALSE(store().isAskingForAccess());
  EXPECT_FALSE(model->toast.get());
  EXPECT_EQ(model->appleCal->access(), EventAuthorizationStatus::fullAccess);
}

TEST_F(CalendarAccessTest, FullAccessLeavesAShowingToastAloneAndAGrantMadeMeanwhileIsReadFirst) {
  model->flashToast("Saved", 3.4);
  const std::string shown = model->toast.get()->id;
  // Granted in the settings since the service last looked: the status is read again.
  store().setAuthorizationStatus(EventAuthorizationStatus::fullAccess);
  EXPECT_NE(model->appleCal->access(), EventAuthorizationStatus::fullAccess);
  EXPECT_EQ(*ask(), true);
  EXPECT_FALSE(store().isAskingForAccess());
  EXPECT_EQ(model->toast.get()->id, shown);
}

}  // namespace
}  // namespace quorvel
