/*
 * Turns a settings form into editable fields, one per parameter. All fields share a text binding
 * from valueBinding: reading looks up the placement's present configuration in the board, and
 * writing goes to WidgetBoard::setSetting, which records it and rebuilds the form if it is open.
 * Switches and entity lists convert between that text and their own values.
 */
#include "widgets/board/settings_fields.h"

#include <algorithm>

#include "platform/intents/intent_parameter.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// The value the placement holds now: the form may have been built before the last change.
std::string currentValue(const WidgetBoard& board, const std::string& placementID,
                         const ParameterDefinition& definition) {
  // Looks the placement up afresh on each read; settingValue then takes the parameter's value out
  // of its configuration.
  for (const WidgetInfo& placement : board.placements())
    if (placement.id == placementID) return settingValue(placement.configuration, definition);
  // Reached when the placement is no longer on the board: the parameter's default is shown, or an
  // empty text if it has none.
  return definition.defaultText.value_or("");
}

// The id and the definition are captured by copy, because a change makes the board replace the
// form they came from while this binding may still be in use.
Binding<std::string> valueBinding(WidgetBoard& board, const std::string& placementID,
                                  const ParameterDefinition& definition) {
  return Binding<std::string>(
      [&board, placementID, definition] { return currentValue(board, placementID, definition); },
      [&board, placementID, name = definition.name](std::string value) { board.setSetting(placementID, name, value); });
}

// Requires definition.enumeration to be set, as it is read without a test. Three cases still sit
// side by side; a fourth switches the picker to a menu.
View EnumerationField(WidgetBoard& board, const std::string& placementID, const ParameterDefinition& definition) {
  std::vector<PickerOption> options;
  for (const EnumDisplayTable::Case& each : definition.enumeration->cases)
    options.push_back({.value = each.rawValue, .title = each.display.title});
  // A long list of cases does not fit side by side.
  const PickerStyle style = options.size() > 3 ? PickerStyle::menu : PickerStyle::segmented;
  return VStack(4, HorizontalAlignment::leading, {
      Text(definition.title).font(Font::system(TextStyle::subheadline)),
      Picker(definition.title, valueBinding(board, placementID, definition), std::move(options), style),
  });
}

// The whole choice is kept as one comma-separated text of ids, and each switch reads and rewrites
// that text for its own id.
View EntitiesField(WidgetBoard& board, const std::string& placementID, const SettingsField& field) {
  const ParameterDefinition& definition = field.definition;
  Views rows{
      Text(definition.title).font(Font::system(TextStyle::subheadline)),
      Text("None chosen: all of them.").font(Font::system(TextStyle::caption)).foregroundStyle(Theme::mutedColor()),
  };
  // Without choices the loop below adds no row, so the user is told why the list is empty.
  if (field.choices.empty())
    rows.push_back(Text("No " + definition.entityTypeTitle.value_or("choice") + " to choose yet.")
                       .foregroundStyle(Theme::mutedColor()));
  for (const EntityChoice& choice : field.choices) {
    const Binding<std::string> chosen = valueBinding(board, placementID, definition);
    rows.push_back(Toggle(choice.display.title, Binding<bool>(
                                                    [chosen, id = choice.id] {
                                                      // Split again on each read, so that a switch also
                                                      // reflects changes made through the other switches.
                                                      const std::vector<std::string> ids =
                                                          intent_detail::commaSeparated(chosen.get());
                                                      return std::find(ids.begin(), ids.end(), id) != ids.end();
                                                    },
                                                    [chosen, id = choice.id](bool on) {
                                                      std::vector<std::string> ids =
                                                          intent_detail::commaSeparated(chosen.get());
                                                      // Erasing first, whichever way the switch goes,
                                                      // keeps an id from being listed twice. From "a,b",
                                                      // switching c on gives "a,b,c", switching a off
                                                      // gives "b", and setting a on again while it is on
                                                      // gives "b,a".
                                                      std::erase(ids, id);
                                                      if (on) ids.push_back(id);
                                                      // Writes the complete list back, so the ids of the
                                                      // other switches survive the change.
                                                      chosen.set(intent_detail::joined(ids, ","));
                                                    }))
                       .id("choice-" + choice.id));
  }
  return VStack(6, HorizontalAlignment::leading, std::move(rows));
}

// Chooses the control by the parameter's kind. Just the entities field needs the whole
// SettingsField, since its choices are not part of the definition.
View Field(WidgetBoard& board, const std::string& placementID, const SettingsField& field) {
  const ParameterDefinition& definition = field.definition;
  switch (definition.kind) {
    case ParameterKind::boolean: {
      const Binding<std::string> text = valueBinding(board, placementID, definition);
      // Only the exact text "true" counts as on; an empty or different text shows the switch as
      // off.
      return Toggle(definition.title, Binding<bool>([text] { return text.get() == "true"; },
                                                    [text](bool on) { text.set(on ? "true" : "false"); }));
    }
    case ParameterKind::enumeration: return EnumerationField(board, placementID, definition);
    case ParameterKind::entities: return EntitiesField(board, placementID, field);
    case ParameterKind::text: return TextField(definition.title, valueBinding(board, placementID, definition));
  }
  // A kind without a case above adds an empty view instead of a control.
  return EmptyView();
}

}  // namespace

// The ids come from the parameter names, so a field keeps its identity when the form is rebuilt
// after a change.
View SettingsFields(WidgetBoard& board, const SettingsForm& form) {
  Views fields;
  for (const SettingsField& field : form.fields)
    fields.push_back(Field(board, form.placementID, field).id("setting-" + field.definition.name));
  return VStack(14, HorizontalAlignment::leading, std::move(fields))
      .frame({.maxWidth = 420, .alignment = Alignment::leading()});
}

}  // namespace quorvel
