#pragma once
// The app model as an environment value: the app entry places it at the root, and every
// screen and sheet below reads it from there instead of taking it as an argument.
//
//   root.environment<AppModelKey>(model.get());
//   AppModel& model = appModel(context);

#include <stdexcept>

#include "app/model/app_model.h"
#include "platform/ui/view/view_context.h"

namespace quorvel {

struct AppModelKey {
  using Value = AppModel*;
  static Value defaultValue() { return nullptr; }
};

// The model this view is shown for; a view built outside the app's root has none, which
// is a programming error.
inline AppModel& appModel(ViewContext& context) {
  AppModel* model = context.environment().value<AppModelKey>();
  if (model == nullptr) throw std::logic_error("This view needs the app model in its environment");
  return *model;
}

}  // namespace quorvel
