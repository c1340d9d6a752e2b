/*
 * Keeps widget kinds and controls in two lists, in the order of registration, and finds them by a
 * linear search over the kind. Both lists share one set of names: registering checks them
 * together, so a control cannot take a widget's kind, nor a widget a control's.
 */
#include "platform/widgetkit/widget_registry.h"

#include <algorithm>
#include <utility>

namespace quorvel {

void WidgetRegistry::registerWidget(WidgetKindDescription widget) {
  if (isRegistered(widget.kind)) throw DuplicateWidgetKind("the kind " + widget.kind + " is registered twice");
  widgetKinds.push_back(std::move(widget));
}

void WidgetRegistry::registerControl(ControlDescription control) {
  if (isRegistered(control.kind)) throw DuplicateWidgetKind("the kind " + control.kind + " is registered twice");
  controlKinds.push_back(std::move(control));
}

// The pointer leads into the vector, so a later registration of a widget may invalidate it when
// the vector grows.
const WidgetKindDescription* WidgetRegistry::widget(std::string_view kind) const {
  const auto found =
      std::find_if(widgetKinds.begin(), widgetKinds.end(), [&](const auto& widget) { return widget.kind == kind; });
  return found == widgetKinds.end() ? nullptr : &*found;
}

const ControlDescription* WidgetRegistry::control(std::string_view kind) const {
  const auto found =
      std::find_if(controlKinds.begin(), controlKinds.end(), [&](const auto& control) { return control.kind == kind; });
  return found == controlKinds.end() ? nullptr : &*found;
}

bool WidgetRegistry::isRegistered(std::string_view kind) const { return widget(kind) || control(kind); }

}  // namespace quorvel
