/*
 * Builds a settings form by asking the intent which parameters its summary names, then walking the
 * declared parameters to fill in values and choices.
 */
#include "widgets/board/widget_settings.h"

#include <algorithm>

namespace quorvel {

// The placement is taken by value as it is read after a co_await; the intent is a reference and
// must outlive the task.
Awaitable<SettingsForm> settingsForm(WidgetInfo placement, const IntentDefinition& intent) {
  const IntentArguments arguments = configurationArguments(placement.configuration);
  std::vector<std::string> shown;
  if (const std::optional<ParameterSummary> summary = co_await intent.summary(arguments)) {
    shown = summary->sentence;
    shown.insert(shown.end(), summary->listed.begin(), summary->listed.end());
  }
  SettingsForm form{.placementID = placement.id, .title = intent.metadata.title, .fields = {}};
  for (const ParameterDefinition& definition : intent.parameters) {
    // An empty list filters nothing, so every parameter gets a field.
    if (!shown.empty() && std::find(shown.begin(), shown.end(), definition.name) == shown.end()) continue;
    SettingsField field{
        .definition = definition, .value = settingValue(placement.configuration, definition), .choices = {}};
    if (definition.suggestedEntities) field.choices = co_await definition.suggestedEntities();
    form.fields.push_back(std::move(field));
  }
  co_return form;
}

}  // namespace quorvel
