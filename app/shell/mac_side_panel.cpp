/*
 * Lays out one sheet as a window-wide stack of scrim and panel, with an unseen Escape button
 * behind them. Shown and parked panels are the same view tree; presence changes only its opacity,
 * input, accessibility and the hidden flag passed down to the sheet's screen. Collapse, scrim and
 * Escape ask the model to dismiss, while Close and Cancel finish the sheet on screen and then
 * clear it.
 */
#include "app/shell/mac_side_panel.h"

#include "app/model/app_model_key.h"
#include "app/shell/panel_surface.h"
#include "app/shell/sheet_container.h"
#include "app/shell/sheet_router.h"
#include "platform/ui/view/views.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

bool isPrompt(const AppSheet& sheet) { return isPlainSheet(sheet, AppSheet::Plain::notificationsPrompt); }

// Close and Cancel act on the sheet on screen: only the shown panel takes input, so that is this panel's sheet.
void finishShownSheet(AppModel& model) {
  // The sheet is finished before it is cleared, because its id is read through a reference into
  // the very value that the next line empties.
  if (const std::optional<AppSheet>& onScreen = model.sheet.get()) model.finishSheet(onScreen->id());
  model.sheet.set(std::nullopt);
}

View controls(AppModel& model, const AppSheet& sheet) {
  // Any entry counts, whether still reading or done, and this test comes before the one for the
  // prompt. A sheet without work gets a plain Close, except the prompt, which gets no control and
  // so has to be answered in its own screen.
  if (model.panelWork.get().contains(sheet.id()))
    return HStack(8, VerticalAlignment::center, {
        GlassIconButton("arrow.down.right.and.arrow.up.left", "Collapse", 40, HoverTitle::slidesOut,
                        [&model] { model.dismissSheet(); }),
        GlassIconButton("xmark", "Cancel", 40, HoverTitle::slidesOut, [&model] { finishShownSheet(model); }),
    });
  if (isPrompt(sheet)) return EmptyView();
  return GlassIconButton("xmark", "Close", 40, HoverTitle::hidden, [&model] { finishShownSheet(model); });
}

View header(AppModel& model, const AppSheet& sheet) {
  // A sheet without a title gets an empty heading, and the row still holds the controls at the
  // trailing edge.
  View heading = Text(title(sheet).value_or(""));
  heading.font(Font::system(TextStyle::title3).weight(FontWeight::semibold))
      .tracking(-0.2)
      .lineLimit(1)
      .accessibilityHeader();
  return HStack(8, VerticalAlignment::center, {std::move(heading), Spacer(), controls(model, sheet)})
      .padding(EdgeInsets{54, 22, 6, 14});
}

// The titled sheets of the bottom sheet scroll in the panel too.
bool isInsetSheet(const AppSheet& sheet) {
  return std::holds_alternative<AppSheet::Scan>(sheet.value) || isPlainSheet(sheet, AppSheet::Plain::scanEvent);
}

// There are three layouts. A titled sheet scrolls as a whole, padded on every side; the others
// fill the panel inside a navigation stack, the inset ones 22 from the sides and the rest edge to
// edge.
View content(const AppSheet& sheet) {
  View screen = sheetContent(sheet);
  View shown;
  if (isTitledSheet(sheet)) {
    screen.padding(EdgeInsets{8, 22, 24, 22});
    shown = ScrollView(Axis::vertical, {std::move(screen)}).scrollDismissesKeyboard();
  } else {
    if (isInsetSheet(sheet)) screen.padding(EdgeInsets{8, 22, 0, 22});
    screen.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top()}).navigationBarHidden();
    shown = NavigationStack(navigationContainerBackground(std::move(screen), Color::clear()));
  }
  // The sheet's id is the view's identity, so a different sheet in the same place starts with
  // state of its own.
  shown.scrollContentBackgroundHidden().id(sheet.id());
  return shown;
}

}  // namespace

Animation sidePanelAnimation() { return Animation::timingCurve(0.32, 0.72, 0, 1, 0.35); }

View MacSidePanel(AppSheet sheet, PanelPresence presence) {
  return Component([sheet = std::move(sheet), shown = presence == PanelPresence::shown](ViewContext& context) {
    AppModel& model = appModel(context);
    const bool closable = !isPrompt(sheet);
    View scrim = Rectangle().fill(Color::black().opacity(0.28)).accessibilityHidden();
    // The scrim is there for the prompt as well, but a tap on it then does nothing.
    scrim.frame({.maxWidth = infinity, .maxHeight = infinity}).onTapGesture([&model, closable] {
      if (closable) model.dismissSheet();
    });
    View panel = VStack(0, HorizontalAlignment::leading, {header(model, sheet), content(sheet)});
    panel.frame({.width = 440, .maxHeight = infinity, .alignment = Alignment::top()});
    panel = PanelSurface(std::move(panel), PanelMaterial::glass);
    // The padding lies outside the surface and makes the floating gap: 440 plus 8 on each side
    // takes 456 of the window's width.
    panel.padding(8).transition(Transition::move(Edge::trailing).combined(Transition::opacity()));
    View layers = ZStack(Alignment::trailing(), {std::move(scrim), std::move(panel)});
    layers.environment<AppModelKey>(&model)
        .environment<PanelHiddenKey>(!shown)
        .opacity(shown ? 1 : 0)
        .accessibilityHidden(!shown)
        .animation(sidePanelAnimation(), shown ? "shown" : "hidden");
    // Always there, so that parking and showing the panel keep its content's identity (and
    // with it the sheet's state); only a shown panel that may close answers it.
    const bool answers = shown && closable;
    View escape = Button("Close", [&model] { model.dismissSheet(); });
    escape
        .keyboardShortcut("escape",
                          [&model, answers] {
                            // The dismiss call names no sheet, so a parked panel that answered
                            // Escape would act on a sheet other than its own. That is why the
                            // condition is tested here as well as in the disabled state below.
                            if (answers) model.dismissSheet();
                          })
        .opacity(0)
        .accessibilityHidden()
        .disabled(!answers);
    // After the background, whose wrapper spans the window too: a parked panel takes no clicks.
    layers.background(std::move(escape)).allowsHitTesting(shown);
    return layers;
  });
}

}  // namespace quorvel
