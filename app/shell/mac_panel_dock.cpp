/*
 * Derives the dock afresh from the model on each build: the parked sheets are filtered by the
 * sheet on screen and the selected tab, and each one left becomes a chip that reflects the panel
 * work stored under its id. The dock keeps no state of its own. Tapping a chip hands its sheet
 * back to the model.
 */
#include "app/shell/mac_panel_dock.h"

#include "app/model/app_model_key.h"
#include "app/shell/sheet_router.h"
#include "platform/ui/view/views.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_refresh.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

View chip(AppModel& model, const AppSheet& sheet) {
  const auto work = model.panelWork.get().find(sheet.id());
  // A sheet with no entry counts as ready, as does one whose work is in any state but reading.
  const bool reading = work != model.panelWork.get().end() && work->second == AppModel::PanelWork::reading;
  View indicator = reading ? ProgressView().controlSize(ControlSize::small)
                           : Circle().fill(Theme::shared().accentColor()).frame({.width = 9, .height = 9});
  View label = HStack(8, VerticalAlignment::center, {
      std::move(indicator),
      Text(reading ? "Reading…" : "Ready").font(Font::system(TextStyle::footnote).weight(FontWeight::semibold)),
      views::Image("chevron.left").font(Font::system(12, FontWeight::semibold)),
  });
  label.padding(Edges::horizontal, 6).frame({.minHeight = 30});
  const std::string shownTitle = title(sheet).value_or("");
  // The sheet is copied into the action, because the reference points into a list made for this
  // build, while the tap comes later.
  View button = Button(std::move(label), [&model, sheet] { model.presentSheet(sheet); });
  button.help(shownTitle).accessibilityLabel(shownTitle + ", " + (reading ? "reading" : "ready") + ". Open");
  View styled = GlassRefresh(adaptiveButtonStyle(std::move(button), ButtonProminence::standard));
  styled.transition(Transition::move(Edge::trailing).combined(Transition::opacity()));
  return styled;
}

// Joins the ids into one value whose change starts the stack's animation. The line break after
// each id keeps "a", "bc" apart from "ab", "c". It covers the parked sheets of every tab, so
// switching tabs leaves it unchanged.
std::string parkedIDs(const AppModel& model) {
  std::string ids;
  for (const AppSheet& sheet : model.parkedSheets.get()) ids += sheet.id() + "\n";
  return ids;
}

}  // namespace

std::vector<AppSheet> dockSheets(const AppModel& model) {
  std::vector<AppSheet> shown;
  const std::optional<AppSheet>& onScreen = model.sheet.get();
  // With A, B and C parked, B on screen and C belonging to another tab, only A gets a chip. The
  // parking order is kept.
  for (const AppSheet& sheet : model.parkedSheets.get()) {
    if (onScreen && onScreen->id() == sheet.id()) continue;
    if (AppModel::scanTab(sheet.id()) == model.tab.get()) shown.push_back(sheet);
  }
  return shown;
}

View MacPanelDock() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    Views chips = ForEach(
        dockSheets(model), [](const AppSheet& sheet) { return sheet.id(); },
        [&model](const AppSheet& sheet) { return chip(model, sheet); });
    const Animation spring = Animation::spring(0.5, 0.85);
    // One curve per view: the list's changes animate on the stack, the tab's on its frame.
    View stack = VStack(8, HorizontalAlignment::trailing, std::move(chips));
    stack.animation(spring, parkedIDs(model));
    View dock = ZStack(Alignment::bottomTrailing(), {std::move(stack)});
    dock.padding(EdgeInsets{0, 0, 20, 20}).animation(spring, std::string(rawValue(model.tab.get())));
    return dock;
  });
}

}  // namespace quorvel
