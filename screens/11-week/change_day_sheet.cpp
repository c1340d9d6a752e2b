/*
 * Edits one class on one date through local text states, which start from an existing change or
 * else from the weekly class. Saving checks the times, then stores or removes the override for
 * that class and date, and closes the sheet through the shell.
 */
#include "screens/11-week/change_day_sheet.h"

#include "app/model/app_model_key.h"
#include "model/clock_time.h"
#include "model/overrides_store.h"
#include "model/schedule_store.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "screens/11-week/occurrence_sheet.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "ui/kit/time_field.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// A skipped or cancelled day is not a change of times: the sheet starts from the class.
std::optional<ClassOverride> countingChange(const std::optional<ClassOverride>& existing) {
  // Returning nothing here also keeps the "Back to the usual time" button away, since that depends
  // on a change being present.
  if (!existing || existing->kind == "skipped" || existing->kind == "cancelled") return std::nullopt;
  return existing;
}

}  // namespace

View ChangeDaySheet(ClassItem base, Date date, std::optional<ClassOverride> existing) {
  const std::optional<ClassOverride> change = countingChange(existing);
  return Component([base = std::move(base), date, change](ViewContext& context) {
    AppModel* model = &appModel(context);
    // Each field falls back on its own, so a change that holds only a room still shows the weekly
    // times.
    const State<std::string> start = context.state("start", change && change->start ? *change->start : base.start);
    const State<std::string> end = context.state("end", change && change->end ? *change->end : base.end);
    const State<std::string> room = context.state("room", change && change->room ? *change->room : base.room);
    const State<std::string> error = context.state("error", std::string());
    const bool wasChanged = change.has_value();

    auto close = [model] { PlanSheetShell::close(*model); };
    // Captures copies and a model pointer, so the action does not refer to locals of a finished
    // render; the model itself must outlive the sheet.
    auto save = [model, base, date, start, end, room, error, close] {
      // Equal times are refused too, and so is a class running past midnight: 23:00 to 00:30
      // compares 1380 with 30. The sheet then stays open with nothing written.
      if (minutesSinceMidnight(end.get()) <= minutesSinceMidnight(start.get())) {
        error.set("End time must be after the start time.");
        return;
      }
      OverridesStore& overrides = model->schedule.overrides;
      // Fields equal to the weekly class need no override, so any stored one is removed instead of
      // saving a copy that would hide later edits to the schedule.
      if (start.get() == base.start && end.get() == base.end && room.get() == base.room) {
        overrides.removeOverride(base.id, date);
      } else {
        overrides.setModified(base.id, date, start.get(), end.get(),
                              text::trimmed(room.get(), text::TrimSet::whitespaceAndNewlines));
      }
      close();
    };

    // The error takes the place of the usual note, so the section shows one or the other.
    View footer = error.get().empty() ? Text("Only this day changes. Your weekly schedule stays the same.")
                                      : Text(error.get()).foregroundStyle(Theme::destructiveColor());
    Views sections{Section(Text(base.subject + " \u00B7 " + longDateText(date)),
                           {TimeField("Start", start.binding()), TimeField("End", end.binding()),
                            TextField("Room 2.14", room.binding()).accessibilityLabel("Room")},
                           std::move(footer))};
    if (wasChanged) {
      // Ignores whatever is in the fields and skips the time check, so it works even while the
      // entered times are invalid.
      View back = Button(
          "Back to the usual time",
          [model, base, date, close] {
            model->schedule.overrides.removeOverride(base.id, date);
            close();
          },
          ButtonRole::destructive);
      back.frame({.maxWidth = infinity});
      sections.push_back(Section(EmptyView(), {std::move(back)}));
    }
    return PlanSheetShell{.title = "Change this day", .onConfirm = save, .content = std::move(sections)}.body();
  });
}

}  // namespace quorvel
