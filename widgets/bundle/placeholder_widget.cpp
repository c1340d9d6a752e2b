#include "widgets/bundle/placeholder_widget.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/ui/view/views.h"
#include "platform/ui/view/widget_views.h"
#include "ui/theme/theme.h"
#include "widgets/data/timeline_planner.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {

using namespace views;

namespace {

std::string timeText(double minute) {
  char text[8];
  const int whole = static_cast<int>(minute);
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60 % 24, whole % 60);
  return text;
}

std::string classesLine(const QuorEntry& entry) {
  const std::size_t count = entry.classes(entry.day).size();
  return std::to_string(count) + (count == 1 ? " class today" : " classes today");
}

// The appearance the widget was configured with; automatic for a kind without the setting.
WAppearance configuredAppearance(const std::string& config) {
  const nlohmann::json values = nlohmann::json::parse(config, nullptr, false);
  if (!values.is_object() || !values.contains("appearance") || !values["appearance"].is_string()) return WAppearance::automatic;
  return enumFromRaw<WAppearance>(values["appearance"].get<std::string>()).value_or(WAppearance::automatic);
}

View placeholderContent(const std::string& displayName, const QuorConfigEntry& entry, WidgetFamily family) {
  const std::string score = std::to_string(static_cast<int>(relevance(entry.quor).score));
  if (family == WidgetFamily::accessoryInline)
    return Text(displayName + " · " + timeText(entry.quor.minute)).font(Font::system(TextStyle::footnote)).lineLimit(1);
  if (isAccessoryFamily(family))
    return VStack(2, HorizontalAlignment::center, {
                         Text(displayName).font(Font::system(TextStyle::caption2)).fontWeight(FontWeight::semibold).lineLimit(1),
                         Text(timeText(entry.quor.minute)).font(Font::system(TextStyle::caption)).monospacedDigit(),
                     })
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(AccessoryWidgetBackground(), Alignment::center());
  return VStack(4, HorizontalAlignment::leading, {
                       WLabel(displayName),
                       Text("Entry " + timeText(entry.quor.minute)).font(Font::system(TextStyle::caption)).monospacedDigit(),
                       Text(classesLine(entry.quor)).font(Font::system(TextStyle::caption)).foregroundStyle(Theme::mutedColor()),
                       Text("Relevance " + score).font(Font::system(TextStyle::caption2)).foregroundStyle(Theme::mutedColor()),
                       Spacer(),
                       WCaption("Placeholder"),
                   })
      .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
}

}  // namespace

View PlaceholderWidget(const std::string& displayName, const QuorConfigEntry& entry, WidgetFamily family) {
  return WidgetRoot(entry.quor.data->accent, configuredAppearance(entry.config), "today",
                    [displayName, entry, family] { return placeholderContent(displayName, entry, family); });
}

}  // namespace quorvel
