/*
 * Draws a simple widget from a timeline entry: PlaceholderWidget reads the accent and the
 * appearance and wraps the content in WidgetRoot, and placeholderContent lays it out for the
 * family, from a single line to a full column. The entry's configuration is read twice, once for
 * the appearance and once, through changedSettingsText, for the line of settings that differ from
 * the defaults.
 */
#include "widgets/bundle/placeholder_widget.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/view/views.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/theme.h"
#include "platform/intents/intent_registry.h"
#include "widgets/data/timeline_planner.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/widget_root.h"
#include "widgets/provider/widget_configuration.h"

namespace quorvel {

using namespace views;

namespace {

// Takes a minute of the day, cuts off its fraction and wraps the hour at 24: 630.9 gives "10:30",
// 1440 gives "00:00" and 1505 gives "01:05".
std::string timeText(double minute) {
  char text[8];
  const int whole = static_cast<int>(minute);
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60 % 24, whole % 60);
  return text;
}

std::string classesLine(const QuorEntry& entry) {
  // Only a count of 1 takes the singular; an empty day reads "0 classes today".
  const std::size_t count = entry.classes(entry.day).size();
  return std::to_string(count) + (count == 1 ? " class today" : " classes today");
}

// The appearance the widget was configured with; automatic for a kind without the setting.
WAppearance configuredAppearance(const std::string& configuration) {
  // The first setting of that name decides. A raw value that no case of WAppearance has counts as
  // automatic too.
  for (const auto& [name, value] : configurationArguments(configuration))
    if (name == "appearance") return enumFromRaw<WAppearance>(value).value_or(WAppearance::automatic);
  return WAppearance::automatic;
}

// A value as the form offers it: a case's title, "On" or "Off", the count of chosen entities.
std::string valueTitle(const ParameterDefinition& definition, const std::string& value) {
  switch (definition.kind) {
    case ParameterKind::boolean: return value == "true" ? "On" : "Off";
    case ParameterKind::enumeration:
      // A raw value without a matching case is shown as it stands.
      for (const EnumDisplayTable::Case& each : definition.enumeration->cases)
        if (each.rawValue == value) return each.display.title;
      return value;
    case ParameterKind::entities: {
      // Ids are joined by ",", so there is one more id than there are commas:
      // "f1|physics,|algebra" gives "2 chosen". An empty value has no comma either and would count
      // as 1, so it is tested first.
      const std::size_t count = value.empty() ? 0 : std::count(value.begin(), value.end(), ',') + 1;
      return count == 0 ? "All" : std::to_string(count) + " chosen";
    }
    case ParameterKind::text: return value;
  }
  return value;
}

}  // namespace

// Walks the intent's parameters and not the configuration, so the texts come in the intent's order
// and a name the intent does not declare is left out. An intent that is not registered gives an
// empty text.
std::string changedSettingsText(const std::string& configurationIntent, const std::string& configuration) {
  const IntentDefinition* intent = IntentRegistry::shared().find(configurationIntent);
  if (!intent) return "";
  std::string text;
  for (const ParameterDefinition& definition : intent->parameters) {
    const std::string value = settingValue(configuration, definition);
    // settingValue falls back to the default, so a setting never touched is skipped here just like
    // one set back to its default. A parameter without a default is compared with the empty text.
    if (value == definition.defaultText.value_or("")) continue;
    text += (text.empty() ? "" : " \u00B7 ") + definition.title + ": " + valueTitle(definition, value);
  }
  return text;
}

namespace {

View placeholderContent(const std::string& displayName, const std::string& configurationIntent, const QuorConfigEntry& entry,
                        WidgetFamily family) {
  const std::string settings = changedSettingsText(configurationIntent, entry.config);
  const std::string score = std::to_string(static_cast<int>(relevance(entry.quor).score));
  // This test has to come before the next one: inline is an accessory family too and would
  // otherwise get the two-line stack.
  if (family == WidgetFamily::accessoryInline)
    return Text(displayName + " · " + timeText(entry.quor.minute)).font(Font::system(TextStyle::footnote)).lineLimit(1);
  if (isAccessoryFamily(family))
    return VStack(2, HorizontalAlignment::center, {
                         Text(displayName).font(Font::system(TextStyle::caption2)).fontWeight(FontWeight::semibold).lineLimit(1),
                         Text(timeText(entry.quor.minute)).font(Font::system(TextStyle::caption)).monospacedDigit(),
                     })
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(AccessoryWidgetBackground(), Alignment::center());
  // The home screen families get the full column. The Spacer takes the height left over and pushes
  // the last caption to the bottom.
  return VStack(4, HorizontalAlignment::leading, {
                       WLabel(displayName),
                       Text("Entry " + timeText(entry.quor.minute)).font(Font::system(TextStyle::caption)).monospacedDigit(),
                       Text(classesLine(entry.quor)).font(Font::system(TextStyle::caption)).foregroundStyle(Theme::mutedColor()),
                       Text("Relevance " + score).font(Font::system(TextStyle::caption2)).foregroundStyle(Theme::mutedColor()),
                       settings.empty() ? EmptyView() : Text(settings).font(Font::system(TextStyle::caption2)).lineLimit(2),
                       Spacer(),
                       WCaption("Placeholder"),
                   })
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

}  // namespace

View PlaceholderWidget(const std::string& displayName, const std::string& configurationIntent, const QuorConfigEntry& entry,
                       WidgetFamily family) {
  // The closure holds copies of its arguments, so it does not depend on the caller's references
  // when it runs. entry.quor.data must be set, as its accent is read here at once.
  return WidgetRoot(entry.quor.data->accent, configuredAppearance(entry.config), "today", [displayName, configurationIntent, entry, family] {
    return placeholderContent(displayName, configurationIntent, entry, family);
  });
}

}  // namespace quorvel
