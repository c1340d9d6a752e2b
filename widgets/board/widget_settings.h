#pragma once
// A placed widget's settings as the board's form shows them, built from the widget's
// configuration intent: the fields its summary presents (every field of an intent
// without one), in the intent's order, each with the value the placement holds or the
// intent's default, and for a field of entities the choices the entity's query suggests.
//
//   SettingsForm form = co_await settingsForm(placement, *IntentRegistry::shared().find("DayConfig"));

#include <string>
#include <vector>

#include "platform/intents/intent_registry.h"
#include "platform/runtime/awaitable.h"
#include "platform/widgetkit/widget_center.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

struct SettingsField {
  ParameterDefinition definition;
  // The text form: "true", a raw value, entity ids joined by ","; empty for no value.
  std::string value;
  std::vector<EntityChoice> choices;
};

struct SettingsForm {
  std::string placementID;
  std::string title;
  std::vector<SettingsField> fields;
};

// Throws `IntentError` when the placement holds a value the intent cannot take.
Awaitable<SettingsForm> settingsForm(WidgetInfo placement, const IntentDefinition& intent);

}  // namespace quorvel
