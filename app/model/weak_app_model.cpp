/*
 * Turns a model into a weak handle and locks it anew on each use. Dereferencing a handle whose
 * model has gone throws, while starting work on it silently drops the work.
 */
#include "app/model/weak_app_model.h"

#include <stdexcept>

#include "app/model/app_model.h"

namespace quorvel {

WeakAppModel::WeakAppModel(AppModel* model) {
  if (model) this->model = model->weak_from_this();
}

WeakAppModel::WeakAppModel(AppModel& model) : model(model.weak_from_this()) {}

std::shared_ptr<AppModel> WeakAppModel::operator->() const {
  std::shared_ptr<AppModel> living = model.lock();
  if (!living) throw std::logic_error("screen work reached for an app model that has gone");
  return living;
}

// The temporary shared pointer ends with this call, so the reference does not keep the model
// alive.
AppModel& WeakAppModel::operator*() const { return *operator->(); }

void WeakAppModel::start(Awaitable<void> work) const {
  if (const std::shared_ptr<AppModel> owner = lock()) owner->startTask(std::move(work));
}

// The factory is handed on uncalled, so with the model gone its coroutine is never even created.
void WeakAppModel::start(std::function<Awaitable<void>()> makeWork) const {
  if (const std::shared_ptr<AppModel> owner = lock()) owner->startTask(std::move(makeWork));
}

}  // namespace quorvel
