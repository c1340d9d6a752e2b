/*
 * Wraps a planning sheet's sections in a form and places the confirm action where the layout wants
 * it: as a last row when wide, in the toolbar when compact. The layout is read on each render, so
 * one shell can switch between the two. Both close controls and saving sheets end in the same
 * static close, which works on whatever sheet the model shows.
 */
#include "screens/11-week/plan_sheet_shell.h"

#include "app/model/app_model_key.h"
#include "model/day_key.h"
#include "platform/runtime/clock.h"
#include "platform/text/graphemes.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/glass_refresh.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

void PlanSheetShell::close(AppModel& model) {
  // Must come before the reset below: the id is read from the shown sheet, and once that is
  // cleared nothing says which one to forget.
  if (const std::optional<AppSheet>& shown = model.sheet.get()) model.finishSheet(shown->id());
  model.sheet.set(std::nullopt);
}

View wideConfirmSection(const std::string& title, std::function<void()> action) {
  View label = Text(title);
  label.foregroundStyle(Theme::accentForegroundColor()).frame({.maxWidth = infinity});
  View button =
      GlassRefresh(adaptiveButtonStyle(Button(std::move(label), std::move(action)), ButtonProminence::prominent));
  button.controlSize(ControlSize::large).tint(Theme::shared().controlTintColor()).listRowBackground(Color::clear());
  return Section(EmptyView(), {std::move(button)});
}

View PlanSheetShell::body() const {
  // Captures a copy, because the component renders later, when the shell it was called on may be
  // gone.
  return Component([shell = *this](ViewContext& context) {
    AppModel* model = &appModel(context);
    Views sections = shell.content;
    if (context.environment().isWide) {
      if (shell.onConfirm) sections.push_back(wideConfirmSection(shell.confirmTitle.value_or("Save"), shell.onConfirm));
      return Form(std::move(sections)).scrollDismissesKeyboard();
    }
    View form = Form(std::move(sections));
    form.scrollDismissesKeyboard()
        .navigationTitle(shell.title)
        .toolbarItem(View::ToolbarPlacement::cancellation, QuorCloseButton([model] { close(*model); }));
    if (shell.onConfirm) {
      View confirm = QuorConfirmButton(shell.onConfirm);
      confirm.tint(Theme::shared().controlTintColor());
      form.toolbarItem(View::ToolbarPlacement::confirmation, std::move(confirm));
    }
    return NavigationStack(std::move(form));
  });
}

std::string limitedNote(std::string text) {
  constexpr std::size_t noteLimit = 500;
  // Counts graphemes and not bytes, so the cut can't split an accented letter or an emoji. A note
  // of exactly 500 stays whole.
  if (text::graphemeCount(text) > noteLimit) text = text::graphemePrefix(text, noteLimit);
  return text;
}

std::string todayKey() { return dayFormatter().format(Clock::shared().now()); }

}  // namespace quorvel
