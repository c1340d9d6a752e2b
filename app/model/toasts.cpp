/*
 * Keeps one toast slot and one hide task for the model. flashToast replaces both together, while
 * showToast fills the slot alone and leaves any running hide task as it is.
 */
#include "app/model/app_model.h"

#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"
#include "platform/ui/view/views.h"

namespace quorvel {

namespace {

const Animation& toastSpring() {
  static const Animation spring = Animation::spring(0.5, 0.85);
  return spring;
}

}  // namespace

void AppModel::showToast(std::string text, std::optional<std::string> actionTitle, std::function<void()> action) {
  toast.set(Toast{
      .id = makeUUID(), .text = std::move(text), .actionTitle = std::move(actionTitle), .action = std::move(action)});
}

Awaitable<void> AppModel::hideToastAfter(double seconds) { return hideToastLater(weak_from_this(), delays, seconds); }

// Takes a weak pointer instead of running as a member coroutine, so a sleeping hide task does not
// keep the model alive; the model is locked only once the sleep is over.
Awaitable<void> AppModel::hideToastLater(std::weak_ptr<AppModel> weakModel, Clock& clock, double seconds) {
  // A cancelled sleep ends the task here, so a replaced toast's hide never clears the newer one.
  co_await clock.sleep(seconds);
  co_await checkCancellation();
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  model->clearToast();
}

void AppModel::clearToast() {
  views::withAnimation(toastSpring(), [&] { toast.set(std::nullopt); });
}

void AppModel::flashToast(std::string text, double seconds, std::optional<std::string> actionTitle,
                          std::function<void()> action) {
  // The old hide must be cancelled before its handle is overwritten below, or it would still fire
  // and clear the new toast early.
  toastTask.get().cancel();
  views::withAnimation(toastSpring(), [&] { showToast(std::move(text), std::move(actionTitle), std::move(action)); });
  toastTask.set(Task::start(hideToastAfter(seconds)));
}

}  // namespace quorvel
