/*
 * Draws a single placement as a card with a caption and action buttons. PlacedWidget looks up the
 * kind in the board's registry and the current entry in its timelines, then gives the entry's view
 * the size, fill, shape and environment of its family. The buttons call back into the board by
 * placement id, so the board has to outlive the view.
 */
#include "widgets/board/placed_widget.h"

#include <string>

#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

// The gallery builds button ids such as "add-Small" from these titles, so they have to differ from
// one another: two families with the same title would give two buttons of a row the same id.
const char* familyTitle(WidgetFamily family) {
  switch (family) {
    case WidgetFamily::systemSmall: return "Small";
    case WidgetFamily::systemMedium: return "Medium";
    case WidgetFamily::systemLarge: return "Large";
    case WidgetFamily::accessoryCircular: return "Circular";
    case WidgetFamily::accessoryRectangular: return "Rectangular";
    case WidgetFamily::accessoryInline: return "Inline";
  }
  return "";
}

namespace {

// Used for both the background and the clipping in PlacedWidget, so that the fill and the cut-off
// edge follow the same outline.
Shape familyShape(WidgetFamily family) {
  switch (family) {
    case WidgetFamily::accessoryCircular: return Shape::circle();
    case WidgetFamily::accessoryRectangular: return Shape::roundedRectangle(12);
    case WidgetFamily::accessoryInline: return Shape::rectangle();
    default: return Shape::roundedRectangle(22);
  }
}

// The home screen draws a widget on its own card in full colour and on a tinted glass in the other modes.
Fill containerFill(WidgetFamily family, WidgetRenderingMode mode) {
  // Accessories get no card of their own, which lets the lock screen's wallpaper show through.
  if (isAccessoryFamily(family)) return Color::clear();
  if (mode == WidgetRenderingMode::fullColor) return Theme::surfaceColor();
  // White at 14 percent lightens the wallpaper that HomeScreen lays behind the panel in these
  // modes.
  return Color::white().opacity(0.14);
}

}  // namespace

// Copes with incomplete data: an unknown kind is shown under its raw name and without a settings
// button, and a missing entry becomes a short text.
View PlacedWidget(WidgetBoard& board, const WidgetInfo& placement) {
  const WidgetKindDescription* kind = board.registry().widget(placement.kind);
  const std::string name = kind ? kind->displayName : placement.kind;
  // The lock screen draws its accessories in its own vibrant look, whatever the home screen's mode.
  const WidgetRenderingMode mode =
      isAccessoryFamily(placement.family) ? WidgetRenderingMode::vibrant : board.renderingMode();
  const Size size = familySize(placement.family);
  const TimelineEntry* entry = board.timelines().currentEntry(placement.id);
  // Both the entry and its view function are tested, since calling an empty function would throw.
  View content = entry && entry->view ? entry->view() : Text("No entry").font(Font::system(TextStyle::caption));
  // The frame comes first so that the background fills the family's full size and not just the
  // extent of the content. The environment is set on the content alone, leaving the caption and
  // buttons below with that of the page.
  content.frame({.width = size.width, .height = size.height})
      .background(containerFill(placement.family, mode), familyShape(placement.family))
      .clipShape(familyShape(placement.family))
      .environment([mode, family = placement.family](Environment& environment) {
        environment.widgetRenderingMode = mode;
        environment.widgetFamily = family;
      })
      .accessibilityLabel(name + " widget");
  // Copied because the button closures run later, when the placement passed by reference may have
  // been replaced in the board's list.
  const std::string id = placement.id;
  View inspect = Button("Inspect", [&board, id] { board.inspect(id); });
  // The accent colour is kept for the home screen; on the lock screen the buttons stand on the
  // dark wallpaper and are drawn in white.
  inspect.foregroundStyle(isAccessoryFamily(placement.family) ? Fill{Color::white()}
                                                              : Fill{Theme::shared().accentColor()});
  buttonStyle(inspect, "text");
  View remove = Button("Remove", [&board, id] { board.remove(id); }, ButtonRole::destructive);
  buttonStyle(remove, "text");
  Views actions{std::move(inspect)};
  // Offered only for a kind that names a configuration intent; for others
  // WidgetBoard::buildSettings would have no intent to build a form from.
  if (kind && !kind->configurationIntent.empty()) {
    View settings = Button("Settings", [&board, id] { board.editSettings(id); });
    settings.foregroundStyle(isAccessoryFamily(placement.family) ? Fill{Color::white()}
                                                                 : Fill{Theme::shared().accentColor()});
    buttonStyle(settings, "text");
    actions.push_back(settings.accessibilityLabel("Settings of " + name + " " + familyTitle(placement.family)));
  }
  actions.push_back(std::move(remove));
  View placed = VStack(6, HorizontalAlignment::center, {
      std::move(content),
      Text(name + " · " + familyTitle(placement.family)).font(Font::system(TextStyle::caption)).lineLimit(1),
      HStack(10, VerticalAlignment::center, std::move(actions)).font(Font::system(TextStyle::caption)),
  });
  // Built from the placement's id and not its kind, so two widgets of the same kind and family
  // remain distinct.
  placed.id("placed-" + id);
  return placed;
}

}  // namespace quorvel
