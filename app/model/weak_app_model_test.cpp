// Screen work holds the model weakly and runs in its task set: it ends with the model,
// and a model that has gone is never reached.
#include "app/model/weak_app_model.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/model/testing/app_model_fixture.h"
#include "platform/runtime/main_queue.h"

namespace quorvel {
namespace {

using WeakAppModelTest = AppModelTest;

TEST_F(WeakAppModelTest, WorkStartedThroughItRunsInTheModelsTaskSetAndEndsWithTheModel) {
  const WeakAppModel weak(*model);
  bool ran = false;
  weak.start([&ran]() -> Awaitable<void> {
    co_await Clock::shared().sleep(1);
    ran = true;
  });
  EXPECT_EQ(model->tasksRunning(), 1u);
  clock->advance(1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(model->tasksRunning(), 0u) << "an ended task leaves the set";

  bool lateRan = false;
  weak.start([&lateRan]() -> Awaitable<void> {
    co_await Clock::shared().sleep(5);
    lateRan = true;
  });
  MainQueue::shared().runReady();
  const std::weak_ptr<AppModel> watch = model;
  model.reset();
  ASSERT_TRUE(watch.expired()) << "nothing else holds the model";
  clock->advance(5);
  EXPECT_FALSE(lateRan) << "the model's going cancels the work it holds";

  EXPECT_FALSE(weak);
  EXPECT_FALSE(weak.lock());
  EXPECT_THROW(weak->tab.get(), std::logic_error);
  bool started = false;
  weak.start([&started]() -> Awaitable<void> {
    started = true;
    co_return;
  });
  MainQueue::shared().runReady();
  EXPECT_FALSE(started) << "no work starts for a model that has gone";
}

}  // namespace
}  // namespace quorvel
