// One toast at a time: each stays for its caller's delay from the moment it was shown,
// unless a newer one takes its place.
#include <gtest/gtest.h>

#include "app/model/testing/app_model_fixture.h"
#include "platform/observation/testing/notification_counter.h"
#include "platform/ui/view/transaction.h"

namespace quorvel {
namespace {

using ToastTest = AppModelTest;

TEST_F(ToastTest, ANewerToastReplacesTheOldAndStaysItsFullTime) {
  model->flashToast("First", 3.4);
  clock->advance(1);
  model->flashToast("Second", 3.4);
  EXPECT_EQ(model->toast.get()->text, "Second");

  // 1 + 2.4 = 3.4 s after the first toast was shown.
  clock->advance(2.4);  // when the first would have gone
  ASSERT_TRUE(model->toast.get());
  EXPECT_EQ(model->toast.get()->text, "Second");
  // The second toast was shown at 1 s and is due to go at 4.4 s: this step reaches 4.39 s, the
  // next one 4.41 s.
  clock->advance(0.99);
  EXPECT_TRUE(model->toast.get());
  clock->advance(0.02);
  EXPECT_FALSE(model->toast.get()) << "cleared 3.4 s after it was shown";
}

TEST_F(ToastTest, EachToastGetsItsOwnIdAndNotifiesAlsoForTheSameText) {
  // The counter reads the toast slot, so it counts a notification for each of the two toasts
  // although their text is the same.
  NotificationCounter changes([&] { model->toast.get(); });
  model->flashToast("Saved", 2.4);
  const std::string firstID = model->toast.get()->id;
  model->flashToast("Saved", 2.4);
  EXPECT_NE(model->toast.get()->id, firstID);
  EXPECT_EQ(changes.count, 2);
}

// showToast starts no hide task, so even a minute changes nothing. The later flash takes over the
// slot, and its hide clears it after 1 s.
TEST_F(ToastTest, AToastShownWithoutAHideTaskStaysUntilTheNextToastsHide) {
  model->showToast("Sticky");
  clock->advance(60);
  EXPECT_EQ(model->toast.get()->text, "Sticky");
  model->flashToast("Short", 1);
  clock->advance(1);
  EXPECT_FALSE(model->toast.get());
}

TEST_F(ToastTest, KeepsTheActionAndAnimatesShowingAndClearingWithTheSpring) {
  int pressed = 0;
  std::uint64_t seen = 0;
  Transaction::take(seen);
  model->flashToast("Blocked", 2, "Undo", [&] { ++pressed; });
  const std::optional<Animation> shown = Transaction::take(seen);
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown, Animation::spring(0.5, 0.85));
  EXPECT_EQ(model->toast.get()->actionTitle, "Undo");
  // This action only counts the press; the toast itself stays until its hide task clears it at 2
  // s.
  model->toast.get()->action();
  EXPECT_EQ(pressed, 1);

  clock->advance(2);
  ASSERT_FALSE(model->toast.get());
  EXPECT_EQ(Transaction::take(seen), Animation::spring(0.5, 0.85));
}

TEST_F(ToastTest, AReleasedModelsHideTaskTouchesNothing) {
  model->flashToast("Bye", 1);
  const std::weak_ptr<AppModel> weak = model;
  model.reset();
  // Expires only if nobody else owns the model, so a strong pointer inside the sleeping task would
  // fail here.
  EXPECT_TRUE(weak.expired()) << "the hide task does not keep the model";
  clock->advance(1);
  // No sleep may be left on the clock once the toast's time has passed.
  EXPECT_EQ(clock->pendingCount(), 0u);
}

}  // namespace
}  // namespace quorvel
