#pragma once
// The one way screen state and screen work hold the app model: weakly, so that work
// which outlives its view, or the model, never reaches a model that has gone. Every use
// locks afresh: `->` and `*` are for the view's own code, which runs while the model
// shows it, and throw a `std::logic_error` once the model has gone. A coroutine that
// needs the model across a suspension locks it and keeps what the lock gave until that
// part of its work is done; work a screen starts goes into the model's task set.
//
//   const WeakAppModel model(appModel(context));
//   model->scanConsent.grant(ScanConsent::Kind::exams);
//   model.start(readPicture(model, file));
//   if (const std::shared_ptr<AppModel> owner = model.lock()) owner->flashToast(text, 3.4);

#include <functional>
#include <memory>

#include "platform/runtime/awaitable.h"

namespace quorvel {

class AppModel;

class WeakAppModel {
public:
  WeakAppModel() = default;
  // None for a null model (a view built outside the app's root).
  explicit WeakAppModel(AppModel* model);
  explicit WeakAppModel(AppModel& model);
  // To and from the `std::weak_ptr` that the model's own delayed work takes.
  WeakAppModel(std::weak_ptr<AppModel> model) : model(std::move(model)) {}
  operator std::weak_ptr<AppModel>() const { return model; }

  // The model while it lives; null once it has gone.
  std::shared_ptr<AppModel> lock() const { return model.lock(); }
  explicit operator bool() const { return !model.expired(); }
  // The living model; a `std::logic_error` once it has gone.
  std::shared_ptr<AppModel> operator->() const;
  AppModel& operator*() const;

  // Starts `work` in the model's task set; with the model gone, nothing runs.
  void start(Awaitable<void> work) const;
  void start(std::function<Awaitable<void>()> makeWork) const;

  friend bool operator==(const WeakAppModel& first, const WeakAppModel& second) {
    return !first.model.owner_before(second.model) && !second.model.owner_before(first.model);
  }

private:
  std::weak_ptr<AppModel> model;
};

}  // namespace quorvel
