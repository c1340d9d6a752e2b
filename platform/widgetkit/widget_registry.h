#pragma once
// What the widget program offers: its widget kinds, each with a display name, the
// families it comes in and the provider that plans its timelines, and its controls. The
// board's gallery lists them in the order they were registered, the order of the bundle.
//
//   registry.registerWidget({.kind = "Quorvel.Now", .displayName = "Now", .supportedFamilies = {...}, .provider =
//   now}); const WidgetKindDescription* now = registry.widget("Quorvel.Now");

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/view/view.h"
#include "platform/widgetkit/timeline.h"
#include "platform/widgetkit/widget_family.h"

namespace quorvel {

// What a provider is asked for: the placed widget's family and configuration.
struct TimelineContext {
  WidgetFamily family = WidgetFamily::systemSmall;
  // The values of the widget's configuration intent, as one JSON object.
  std::string configuration = "{}";
  // The gallery's preview rather than a placed widget.
  bool isPreview = false;
};

struct WidgetProvider {
  // One entry at once, without waiting for anything.
  std::function<TimelineEntry(const TimelineContext&)> placeholder;
  // One entry of the real data, for the gallery.
  std::function<TimelineEntry(const TimelineContext&)> snapshot;
  std::function<Timeline(const TimelineContext&)> timeline;
};

struct WidgetKindDescription {
  std::string kind;
  std::string displayName;
  std::string description{};
  std::vector<WidgetFamily> supportedFamilies;
  WidgetProvider provider;
  // The intent whose parameters are the widget's settings; empty for a widget without any.
  std::string configurationIntent{};
};

// What a control is drawn for: in the gallery it shows its preview value.
struct ControlContext {
  std::string configuration = "{}";
  bool isPreview = false;
};

struct ControlDescription {
  std::string kind;
  std::string displayName;
  std::string description;
  // Draws the control, reading its current value (or, in the gallery, its preview value).
  std::function<View(const ControlContext&)> view;
};

// A second registration of one kind is a programming error.
struct DuplicateWidgetKind : std::logic_error {
  using std::logic_error::logic_error;
};

class WidgetRegistry {
public:
  void registerWidget(WidgetKindDescription widget);
  void registerControl(ControlDescription control);

  const std::vector<WidgetKindDescription>& widgets() const { return widgetKinds; }
  const std::vector<ControlDescription>& controls() const { return controlKinds; }
  // Null for a kind that is not registered.
  const WidgetKindDescription* widget(std::string_view kind) const;
  const ControlDescription* control(std::string_view kind) const;

private:
  bool isRegistered(std::string_view kind) const;

  std::vector<WidgetKindDescription> widgetKinds;
  std::vector<ControlDescription> controlKinds;
};

}  // namespace quorvel
