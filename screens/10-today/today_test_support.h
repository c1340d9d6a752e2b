#pragma once
// What the Today screen's tests share: the real app model on a fresh home and the
// manual clock (Monday 2025-03-10 12:00 in Berlin), a view tester with that model in
// its environment, and small builders of classes, events and meetups.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "model/friend_directory.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/11-week/testing/week_test_support.h"
#include "stores/onboarding_store.h"

namespace quorvel {

// The pinned Monday, or a day of that week (0 = Monday), at a time of day.
inline Date pinnedDay(int weekday, int hour, int minute) {
  return *Calendar::current().date(2025, 3, 10 + weekday, hour, minute);
}

inline ClassItem weeklyClass(std::string id, int day, std::string start, std::string end, std::string room = {}) {
  return ClassItem{.id = id,
                   .subject = "Subject " + id,
                   .day = day,
                   .start = std::move(start),
                   .end = std::move(end),
                   .room = std::move(room)};
}

class TodayTest : public AppModelTest {
protected:
  void TearDown() override {
    FriendDirectory::shared().update({});
    AppModelTest::TearDown();
  }

  // The app clock at a time of the pinned Monday, until its next tick (which reads the
  // manual clock, still at 12:00 unless the test advanced it).
  void setTime(int hour, int minute) { model->clock->setDate(pinnedDay(0, hour, minute)); }

  std::unique_ptr<ViewTester> show(std::function<View()> make, testing::Layout layout = testing::Layout::compact) {
    Environment environment =
        layout == testing::Layout::wide ? Environment::forDevice({1280, 800}, Pointer::present) : Environment{};
    environment.set<AppModelKey>(model.get());
    return std::make_unique<ViewTester>([make = std::move(make)](ViewContext&) { return make(); }, environment);
  }

  void foldTutorial() {
    OnboardingState state = model->onboarding.state();
    state.tutorialCollapsed = true;
    model->onboarding.setState(state);
  }
};

}  // namespace quorvel
