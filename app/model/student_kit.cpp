/*
 * Hides the Student Kit at once but records the dismissal only after a window in which it can be
 * undone. hideStudentKit sets kitHiding and starts a wait in kitTask; when the wait ends,
 * kitDismissed is stored and kitHiding cleared. Undo cancels that wait, shows the kit again and
 * clears the toast.
 */
#include "app/model/app_model.h"

#include "platform/runtime/clock.h"
#include "platform/ui/view/views.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

// Used for the toast and for the wait, so both are given the same time.
constexpr double hideWindowSeconds = 5.0;
const Animation bannerMotion = Animation::easeOut(0.3);
constexpr std::string_view stillInProfileText = "You can still find the Student Kit in Profile whenever you need it.";

}  // namespace

void AppModel::hideStudentKit() {
  views::withAnimation(bannerMotion, [this] { kitHiding.set(true); });
  // Hiding again restarts the window, with no earlier wait left to end it early.
  kitTask.get().cancel();
  const std::weak_ptr<AppModel> weakModel = weak_from_this();
  flashToast(std::string(stillInProfileText), hideWindowSeconds, "Undo", [weakModel] {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->undoHideStudentKit();
  });
  kitTask.set(Task::start(dismissKitLater(weakModel, delays)));
}

Awaitable<void> AppModel::dismissKitLater(std::weak_ptr<AppModel> weakModel, Clock& clock) {
  // Undo cancels the wait, and a cancelled wait ends the task before the kit is dismissed.
  co_await clock.sleep(hideWindowSeconds);
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  OnboardingState state = model->onboarding.state();
  state.kitDismissed = true;
  model->onboarding.setState(state);
  model->kitHiding.set(false);
}

void AppModel::undoHideStudentKit() {
  kitTask.get().cancel();
  views::withAnimation(bannerMotion, [this] { kitHiding.set(false); });
  toastTask.get().cancel();
  clearToast();
}

}  // namespace quorvel
