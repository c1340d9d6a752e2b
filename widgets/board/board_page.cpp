/*
 * Builds the board page as a tree of views from the present state of a WidgetBoard. BoardPage
 * picks the margins from the window width and stacks the sections; each section builder reads what
 * it needs from the board (placements, registry, timelines, settings form) and wraps its rows in
 * Panel. Changes go the other way, through closures on buttons and the picker that call the
 * board's own methods, so no state is kept here. Those closures hold the board by reference: it
 * has to outlive the views built from it.
 */
#include "widgets/board/board_page.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/time/calendar.h"
#include "platform/ui/view/views.h"
#include "ui/theme/theme.h"
#include "widgets/board/placed_widget.h"
#include "widgets/board/settings_fields.h"
#include "widgets/glyphs/glyph_sheet.h"

namespace quorvel {

using namespace views;

namespace {

View SectionTitle(const std::string& title) {
  return Text(title).font(Font::system(TextStyle::title3)).fontWeight(FontWeight::semibold).accessibilityHeader();
}

// How much room the page leaves around a panel's content: a phone's width holds a medium
// widget only with the home screen's own narrow margins.
struct PageMargins {
  // Space between the window's edge and the panels; zero also serves as the sign of a narrow page,
  // on which Panel drops its rounded corners and BoardPage pads its header itself.
  double page = 16;
  double panel = 16;
  static PageMargins forWidth(double width) {
    // The narrow layout ends just below 560: a width of 559 gives page 0 and panel 13, a width of
    // 560 gives 16 and 16.
    return width < 560 ? PageMargins{.page = 0, .panel = 13} : PageMargins{};
  }
};

// Puts the title above the content and stretches the result to the full width. The padding comes
// before the background, so the fill covers the padded area too. The default fill is evaluated at
// each call, not once at start-up.
View Panel(const PageMargins& margins, const std::string& title, Views content,
           Fill background = Theme::elevatedColor()) {
  Views rows{SectionTitle(title)};
  for (View& view : content) rows.push_back(std::move(view));
  return VStack(12, HorizontalAlignment::leading, std::move(rows))
      .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
      .padding(margins.panel)
      .background(std::move(background), Shape::roundedRectangle(margins.page > 0 ? 18 : 0));
}

// The wallpaper behind the lock screen's accessories, and behind the home screen's widgets
// when they draw in white on their glass.
const Color wallpaper = Color::hex(0x1B2434);

// Translates between the board's enumeration and the text values a Picker works with. The names
// given by the lambda have to match the option values below, or the present mode would match no
// option.
View RenderingModePicker(WidgetBoard& board) {
  const auto name = [](WidgetRenderingMode mode) -> std::string {
    switch (mode) {
      case WidgetRenderingMode::fullColor: return "fullColor";
      case WidgetRenderingMode::accented: return "accented";
      case WidgetRenderingMode::vibrant: return "vibrant";
    }
    // Reached only by a mode with no case above; it then reads as full colour, the same fallback
    // the setter uses.
    return "fullColor";
  };
  // The closures run after this function has returned, so the name lambda is captured by copy.
  return Picker("Rendering",
                Binding<std::string>([&board, name] { return name(board.renderingMode()); },
                                     [&board](std::string chosen) {
                                       // A text other than "accented" or "vibrant" selects full
                                       // colour.
                                       board.setRenderingMode(chosen == "accented"  ? WidgetRenderingMode::accented
                                                              : chosen == "vibrant" ? WidgetRenderingMode::vibrant
                                                                                    : WidgetRenderingMode::fullColor);
                                     }),
                {{.value = "fullColor", .title = "Full colour"},
                 {.value = "accented", .title = "Accented"},
                 {.value = "vibrant", .title = "Vibrant"}});
}

// Shows the placements outside the accessory families; LockScreen applies the opposite test to the
// same list, so a placement appears in exactly one of the two panels.
View HomeScreen(WidgetBoard& board, const PageMargins& margins) {
  Views widgets;
  for (const WidgetInfo& placement : board.placements())
    if (!isAccessoryFamily(placement.family)) widgets.push_back(PlacedWidget(board, placement));
  // An empty list gets a hint in place of the widgets, so the panel does not stand there with a
  // title alone.
  if (widgets.empty())
    widgets.push_back(
        Text("No widget on the home screen. Add one from the gallery.").foregroundStyle(Theme::mutedColor()));
  if (board.renderingMode() == WidgetRenderingMode::fullColor)
    return Panel(margins, "Home screen", {WrapStack(16, 16, std::move(widgets))});
  // Accented and vibrant widgets draw their content in white on a glass over the wallpaper,
  // as the home screen shows them: on the page's light panel they could not be read.
  View panel = Panel(margins, "Home screen", {WrapStack(16, 16, std::move(widgets))}, wallpaper);
  // Set on the whole panel, so that the title and the captions under the widgets turn light along
  // with the widgets' content.
  return panel.foregroundStyle(Color::white()).environment([](Environment& environment) {
    environment.colorScheme = ColorScheme::dark;
  });
}

// Here the wallpaper lies behind the row only, inside an ordinary panel: white text and the dark
// scheme are set on the row, and the "Lock screen" title keeps the page's own colours.
View LockScreen(WidgetBoard& board, const PageMargins& margins) {
  Views widgets;
  for (const WidgetInfo& placement : board.placements())
    if (isAccessoryFamily(placement.family)) widgets.push_back(PlacedWidget(board, placement));
  if (widgets.empty())
    widgets.push_back(Text("No widget on the lock screen.").foregroundStyle(Color::white().opacity(0.7)));
  // Accessories draw over a dark wallpaper, in white and in the dark scheme, as the lock screen does.
  View row = WrapStack(14, 14, std::move(widgets))
                 .padding(14)
                 .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
                 .foregroundStyle(Color::white())
                 .background(wallpaper, Shape::roundedRectangle(16))
                 .environment([](Environment& environment) {
                   // PlacedWidget sets this mode on a widget's content as well; setting it here
                   // extends it to the captions and buttons around that content.
                   environment.widgetRenderingMode = WidgetRenderingMode::vibrant;
                   environment.colorScheme = ColorScheme::dark;
                 });
  return Panel(margins, "Lock screen", {std::move(row)});
}

// Controls are not placed one by one as widgets are: the panel draws each control the registry
// holds, with its name below it and an id made from its kind.
View ControlCentre(WidgetBoard& board, const PageMargins& margins) {
  (void)board.controlsRevision();
  Views controls;
  for (const ControlDescription& control : board.registry().controls())
    controls.push_back(VStack(6, HorizontalAlignment::center,
                              {
                                  control.view({}),
                                  Text(control.displayName).font(Font::system(TextStyle::caption2)).lineLimit(1),
                              })
                           .id("control-" + control.kind));
  View grid = WrapStack(12, 12, std::move(controls))
                  .padding(14)
                  .foregroundStyle(Color::white())
                  .background(Color::hex(0x202028), Shape::roundedRectangle(16));
  return Panel(margins, "Control centre", {std::move(grid)});
}

// Makes one row of the gallery: for each family the kind supports an add button, followed by a
// remove button while at least one such widget is placed.
View GalleryRow(WidgetBoard& board, const WidgetKindDescription& kind) {
  Views buttons;
  for (WidgetFamily family : kind.supportedFamilies) {
    // The action runs long after this loop, so it takes its own copy of the kind's name instead of
    // a reference to the description.
    const std::string kindName = kind.kind;
    View add = Button(std::string("Add ") + familyTitle(family),
                      [&board, kindName, family] { board.place(kindName, family); });
    buttonStyle(add, "bordered");
    // Ids of their own: a remove button appearing beside an add button must not take over a tap on it.
    buttons.push_back(add.accessibilityLabel("Add " + kind.displayName + " " + familyTitle(family))
                          .id(std::string("add-") + familyTitle(family)));
    // Searched from the back because WidgetBoard::place appends: the newest match is removed
    // first. With Small A, Medium B and Small C placed, "Remove Small" takes C, and A on the next
    // tap after the page is rebuilt.
    const auto placed =
        std::find_if(board.placements().rbegin(), board.placements().rend(),
                     [&](const WidgetInfo& widget) { return widget.kind == kind.kind && widget.family == family; });
    // Without a placed widget of this kind and family there is nothing to remove, so the row
    // offers the add button alone.
    if (placed == board.placements().rend()) continue;
    // The id found while building is captured by copy, so a tap removes that very placement even
    // if others have been added since.
    View remove = Button(
        std::string("Remove ") + familyTitle(family), [&board, id = placed->id] { board.remove(id); },
        ButtonRole::destructive);
    buttonStyle(remove, "text");
    buttons.push_back(remove.accessibilityLabel("Remove " + kind.displayName + " " + familyTitle(family))
                          .id(std::string("remove-") + familyTitle(family)));
  }
  View row = VStack(6, HorizontalAlignment::leading, {
      Text(kind.displayName).font(Font::system(TextStyle::headline)),
      Text(kind.description).font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()),
      WrapStack(8, 8, std::move(buttons)),
  });
  row.id("gallery-" + kind.kind);
  return row;
}

View Gallery(WidgetBoard& board, const PageMargins& margins) {
  Views rows;
  for (const WidgetKindDescription& kind : board.registry().widgets()) rows.push_back(GalleryRow(board, kind));
  return Panel(margins, "Gallery", {VStack(14, HorizontalAlignment::leading, std::move(rows))});
}

// Formats a date as month-day and time in the current calendar, with leading zeros: 7 March at
// five past nine gives "03-07 09:05:00". That is 14 characters and a terminator, well within the
// buffer; snprintf would cut a longer text short instead of writing past it.
std::string clockText(Date date) {
  const DateComponents parts = Calendar::current().components(date);
  char text[24];
  std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d:%02d", parts.month, parts.day, parts.hour, parts.minute,
                parts.second);
  return text;
}

// Shows the plan of the one widget chosen for inspection: its current entry, the number of
// entries, their dates with the current one in bold, and buttons to skip ahead or close.
View Inspector(WidgetBoard& board, const PageMargins& margins) {
  const std::optional<std::string>& id = board.inspected();
  // The lambda tests id before reading it, so with nothing inspected no placement matches. A match
  // thus proves that id holds a value, which the uses of *id further down depend on.
  const auto placement = std::find_if(board.placements().begin(), board.placements().end(),
                                      [&](const WidgetInfo& widget) { return id && widget.id == *id; });
  if (placement == board.placements().end())
    return Panel(margins, "Inspector",
                 {Text("Inspect a placed widget to see its planned entries.").foregroundStyle(Theme::mutedColor())});
  // May be null when no timeline exists for the widget; the lines below then show "0 planned
  // entries" and no dates.
  const Timeline* timeline = board.timelines().timeline(*id);
  const std::size_t current = board.timelines().currentIndex(*id);
  Views rows;
  // Null for a recorded kind the registry does not know; the raw kind name stands in for the
  // display name.
  const WidgetKindDescription* kind = board.registry().widget(placement->kind);
  rows.push_back(Text((kind ? kind->displayName : placement->kind) + " · " + familyTitle(placement->family))
                     .font(Font::system(TextStyle::headline)));
  // The bound check also covers a timeline with no entries, where even index 0 would be out of
  // range.
  if (timeline && current < timeline->entries.size()) {
    const TimelineEntry& shown = timeline->entries[current];
    // Relevance is optional and reads "none" when absent; the cast drops any fraction of the
    // score.
    rows.push_back(
        Text("Current entry " + clockText(shown.date) + ", relevance " +
             (shown.relevance ? std::to_string(static_cast<int>(shown.relevance->score)) : std::string("none")))
            .accessibilityLabel("Current entry"));
  }
  const std::size_t count = timeline ? timeline->entries.size() : 0;
  rows.push_back(Text(std::to_string(count) + (count == 1 ? " planned entry" : " planned entries")));
  Views dates;
  for (std::size_t index = 0; index < count; ++index) {
    const TimelineEntry& entry = timeline->entries[index];
    View date = Text(clockText(entry.date)).font(Font::system(TextStyle::caption)).monospacedDigit();
    if (index == current) date.fontWeight(FontWeight::bold).foregroundStyle(Theme::shared().accentColor());
    dates.push_back(std::move(date));
  }
  rows.push_back(WrapStack(10, 4, std::move(dates)));
  // Written as current + 1 < count because count is unsigned: count - 1 would wrap round at zero.
  // With three entries the button shows at index 0 and 1, and is gone at index 2, the last.
  if (board.canSkipAhead() && current + 1 < count) {
    View skip = Button("Skip to the next entry", [&board, placementID = *id] { board.skipToNextEntry(placementID); });
    buttonStyle(skip, "text");
    rows.push_back(std::move(skip));
  }
  View close = Button("Close inspector", [&board] { board.inspect(std::nullopt); });
  buttonStyle(close, "text");
  rows.push_back(std::move(close));
  return Panel(margins, "Inspector", std::move(rows));
}

// Shows the form the board has built. There is no save step, since SettingsFields passes each
// change to the board at once; "Done" merely ends the editing.
View SettingsPanel(WidgetBoard& board, const PageMargins& margins) {
  const std::optional<SettingsForm>& form = board.settings();
  if (!form) return EmptyView();
  // The form can name a placement that is no longer in the list. The kind then stays null and the
  // heading falls back to the form's own title; a non-null kind implies that the placement was
  // found, so reading its family there is valid.
  const auto placement = std::find_if(board.placements().begin(), board.placements().end(),
                                      [&](const WidgetInfo& widget) { return widget.id == form->placementID; });
  const WidgetKindDescription* kind =
      placement == board.placements().end() ? nullptr : board.registry().widget(placement->kind);
  View done = Button("Done", [&board] { board.editSettings(std::nullopt); });
  buttonStyle(done, "borderedProminent");
  return Panel(margins, "Settings", {
      Text(kind ? kind->displayName + " \u00B7 " + familyTitle(placement->family) : form->title)
          .font(Font::system(TextStyle::headline)),
      SettingsFields(board, *form),
      std::move(done),
  });
}

}  // namespace

// Puts the sections in their fixed order, leaving out the problem text, the settings and the
// controls when there is nothing to show for them.
View BoardPage(WidgetBoard& board, double windowWidth) {
  const PageMargins margins = PageMargins::forWidth(windowWidth);
  // On a narrow page the outer padding is zero, so the header brings the panel's 13 points itself;
  // on a wide one the outer 16 is enough.
  Views sections{
      WrapStack(12, 8,
                {
                    Text("Widgets").font(Font::system(TextStyle::largeTitle)).fontWeight(FontWeight::bold),
                    RenderingModePicker(board),
                })
          .padding(Edges::horizontal, margins.page > 0 ? 0 : margins.panel),
  };
  // Padded by the panel margin on top of the page's, which lines the text up with the content
  // inside the panels: 16 + 16 on a wide page, 0 + 13 on a narrow one.
  if (!board.problem().empty())
    sections.push_back(
        Text(board.problem()).foregroundStyle(Theme::destructiveColor()).padding(Edges::horizontal, margins.panel));
  sections.push_back(HomeScreen(board, margins));
  // Placed directly after the home screen, so the form opens close to the widgets whose "Settings"
  // button asked for it.
  if (board.settings()) sections.push_back(SettingsPanel(board, margins));
  sections.push_back(LockScreen(board, margins));
  if (!board.registry().controls().empty()) sections.push_back(ControlCentre(board, margins));
  sections.push_back(Inspector(board, margins));
  sections.push_back(Gallery(board, margins));
  sections.push_back(Panel(margins, "Glyphs", {GlyphSheet()}));
  return ScrollView(Axis::vertical, {VStack(18, HorizontalAlignment::leading, std::move(sections))
                                         .padding(Edges::vertical, 16)
                                         .padding(Edges::horizontal, margins.page)})
      .background(Theme::backgroundColor());
}

}  // namespace quorvel
