#pragma once
// What the friends screens' tests share: the real app model on a fresh home and the
// manual clock (Monday 2025-03-10 12:00 in Berlin), friends put into the friend
// directory and the friends store, and a view tester with the model in its environment.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "model/app_clock.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "screens/11-week/testing/week_test_support.h"

namespace quorvel {

// An account with weekly slots given as (weekday, start, end).
inline Account friendAccount(std::string id, std::string name,
                             std::vector<std::tuple<int, std::string, std::string>> slots = {}) {
  Account account{.id = std::move(id), .name = std::move(name)};
  for (auto& [day, start, end] : slots)
    account.schedule.push_back(Slot{.day = day, .start = start, .end = end, .subject = "Class"});
  return account;
}

class FriendsTest : public AppModelTest {
protected:
  // The accounts go into the directory; `friends`, `pending` and `incoming` name their ids.
  void setPeople(const std::vector<Account>& accounts, std::vector<std::string> friends,
                 std::vector<std::string> pending = {}, std::vector<std::string> incoming = {}) {
    model->friendDirectory().update(accounts);
    model->friends.mutateState([&](FriendsState& state) {
      state.friends = std::move(friends);
      state.pending = std::move(pending);
      state.incoming = std::move(incoming);
    });
  }

  void setTime(int weekday, int hour, int minute) {
    model->clock->setDate(*Calendar::current().date(2025, 3, 10 + weekday, hour, minute));
  }

  std::unique_ptr<ViewTester> show(std::function<View()> make, testing::Layout layout = testing::Layout::compact) {
    Environment environment =
        layout == testing::Layout::wide ? Environment::forDevice({1400, 900}, Pointer::present) : Environment{};
    environment.set<AppModelKey>(model.get());
    return std::make_unique<ViewTester>([make = std::move(make)](ViewContext&) { return make(); }, environment);
  }
};

}  // namespace quorvel
