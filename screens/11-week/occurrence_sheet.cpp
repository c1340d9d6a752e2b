/*
 * Turns one dated occurrence into a sheet, or into its buttons alone. The choice of actions
 * depends on whether the occurrence is an event or a class and on why it is skipped, if it is.
 * Actions either write to the overrides store or present another sheet through the app model. The
 * sheet keeps the occurrence it was opened with only as a key and a fallback, and expands the day
 * again at each build, so a stored change comes back as new texts and new buttons. Actions hold
 * raw pointers to the model and its store, which must outlive the views.
 */
#include "screens/11-week/occurrence_sheet.h"

#include <functional>
#include <vector>

#include "app/model/app_model_key.h"
#include "model/day_key.h"
#include "model/occurrences.h"
#include "model/overrides_store.h"
#include "model/reminder_leads.h"
#include "model/schedule_store.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

struct OccurrenceAction {
  std::string title;
  ButtonRole role = ButtonRole::standard;
  std::function<void()> action;
};

// Null for a class, and also for an event that has been deleted since the occurrence was made, so
// callers have to handle both.
const CalendarEvent* eventOf(const AppModel& model, const Occurrence& occurrence) {
  if (!occurrence.eventID) return nullptr;
  for (const CalendarEvent& event : model.schedule.overrides.events())
    if (event.id == *occurrence.eventID) return &event;
  return nullptr;
}

// The opened occurrence as the planner computes it now; as opened when the day no longer has it.
Occurrence liveOccurrence(const AppModel& model, const Occurrence& opened) {
  // The id is the only link between the opened copy and the fresh expansion, so it has to stay the
  // same when a status, a time or an override changes.
  const std::string key = opened.id();
  for (Occurrence& current :
       expandOccurrences(opened.date, model.schedule.classes(), model.schedule.overrides.snapshot()))
    if (current.id() == key) return std::move(current);
  return opened;
}

// Offers the moves away from the current status. Any status other than "skipped" or "cancelled" is
// treated as planned.
std::vector<OccurrenceAction> eventActions(AppModel* model, const CalendarEvent& event) {
  std::vector<OccurrenceAction> actions{
      {"Edit event", ButtonRole::standard,
       [model, event] { model->presentSheet(AppSheet{AppSheet::Event{.event = event, .isNew = false}}); }}};
  // Builds one tap handler per target status. The id and status are copied into it because the
  // handler runs long after this function and its event reference are gone.
  const auto setStatus = [model, id = event.id](std::string status) {
    return [model, id, status] { model->schedule.overrides.setEventStatus(id, status); };
  };
  if (event.status == "skipped") {
    actions.push_back({"I'm going after all", ButtonRole::standard, setStatus("planned")});
    actions.push_back({"The event was cancelled", ButtonRole::standard, setStatus("cancelled")});
  } else if (event.status == "cancelled") {
    actions.push_back({"The event is on again", ButtonRole::standard, setStatus("planned")});
  } else {
    actions.push_back({"I'm not going", ButtonRole::destructive, setStatus("skipped")});
    actions.push_back({"The event was cancelled", ButtonRole::standard, setStatus("cancelled")});
  }
  return actions;
}

// Needs a non-null `occ.base`; actionsFor checks that first. Without a skip reason the class takes
// place and can be skipped, cancelled or changed; with one, the reason decides the way back.
// Editing the weekly class is offered last in either case.
std::vector<OccurrenceAction> classActions(AppModel* model, const Occurrence& occ) {
  const ClassItem& base = *occ.base;
  const Date date = occ.date;
  OverridesStore* overrides = &model->schedule.overrides;
  // Overrides are stored per class and date, so a tap changes this one day and leaves the other
  // weeks alone.
  const auto setOverride = [overrides, id = base.id, date](std::string kind) {
    return [overrides, id, date, kind] { overrides->setOverride(id, date, kind); };
  };
  // Going back means deleting the override, not storing an opposite one, so the day follows the
  // weekly class and its defaults again.
  const auto restore = [overrides, id = base.id, date] { overrides->removeOverride(id, date); };
  std::vector<OccurrenceAction> actions;
  if (!occ.reason) {
    // The snapshot is a value: the override found in it lives as long as this local.
    const PlanSnapshot plan = overrides->snapshot();
    const ClassOverride* current = plan.overrideFor(base.id, dayFormatter().format(date));
    // A class skipped by default takes place here only through its "attending" override. Removing
    // that override is enough to return to not going, so no "skipped" one is stored on top.
    if (base.skipByDefault && current && current->kind == "attending") {
      actions.push_back({"Back to not going", ButtonRole::standard, restore});
    } else {
      actions.push_back({"I'm not going this day", ButtonRole::destructive, setOverride("skipped")});
    }
    actions.push_back({"The class was cancelled", ButtonRole::standard, setOverride("cancelled")});
    // The override is looked up again when the button is tapped, so the change sheet starts from
    // what is stored then and not from what was stored when the button was built. With no override
    // for the day, `existing` is empty.
    actions.push_back({"Change this day only", ButtonRole::standard, [model, base, date] {
                         const PlanSnapshot plan = model->schedule.overrides.snapshot();
                         const ClassOverride* now = plan.overrideFor(base.id, dayFormatter().format(date));
                         model->presentSheet(AppSheet{AppSheet::ChangeDay{
                             .item = base, .date = date, .existing = now ? std::optional(*now) : std::nullopt}});
                       }});
    // `modified` marks a day whose times or place were changed; dropping the override brings the
    // weekly values back.
    if (occ.modified) actions.push_back({"Back to the usual time", ButtonRole::standard, restore});
  } else {
    switch (occ.reason->kind) {
      case SkipReason::Kind::skipped:
        actions.push_back({"Restore this class", ButtonRole::standard, restore});
        actions.push_back({"The class was cancelled", ButtonRole::standard, setOverride("cancelled")});
        break;
      case SkipReason::Kind::cancelled: actions.push_back({"Restore this class", ButtonRole::standard, restore}); break;
      // The class is off by its own default and not by an override, so there is nothing to remove;
      // an "attending" override has to be stored.
      case SkipReason::Kind::optional:
        actions.push_back({"I'm going this day", ButtonRole::standard, setOverride("attending")});
        break;
      // A day off comes from a date range that covers every class in it. Removing this class's
      // override would not lift it, so the button leads to the ranges instead.
      case SkipReason::Kind::dayOff:
        actions.push_back({"Manage days without class", ButtonRole::standard,
                           [model] { model->presentSheet(AppSheet{AppSheet::Plain::planSettings}); }});
        break;
    }
  }
  actions.push_back({"Edit class in schedule", ButtonRole::standard, [model, base] {
                       model->presentSheet(
                           AppSheet{AppSheet::EditClass{.item = base, .isNew = false, .reviewing = false}});
                     }});
  return actions;
}

std::vector<OccurrenceAction> actionsFor(AppModel* model, const Occurrence& occ) {
  std::vector<OccurrenceAction> actions;
  // The event lookup comes first; an occurrence with neither a stored event nor a base class gets
  // no actions.
  if (const CalendarEvent* event = eventOf(*model, occ)) {
    actions = eventActions(model, *event);
  } else if (occ.base) {
    actions = classActions(model, occ);
  }
  return actions;
}

std::string timeText(const AppModel& model, const Occurrence& occurrence) {
  const ClassItem& item = occurrence.item;
  // For an event over several days the item holds only this day's share, such as 00:00 – 23:59 on
  // a middle day. The full stretch is read from the event itself, as in "Sun, Mar 9 18:00 → Tue,
  // Mar 11 12:00". If the event is gone, the day's own times are shown.
  if (item.span) {
    if (const CalendarEvent* event = eventOf(model, occurrence)) {
      return shortDayLabel(event->date) + " " + event->start + " \u2192 " + shortDayLabel(event->lastDay()) + " " +
             event->end;
    }
  }
  return item.start + " \u2013 " + item.end;
}

std::string reminderSummary(const AppModel& model, const Occurrence& occurrence) {
  const Profile& profile = model.profile.profile();
  const bool isEvent = occurrence.eventID.has_value();
  // Three levels, the most specific first: the occurrence's own leads, then the profile's defaults
  // for events or classes, then its single lead time. An own list that is present but empty still
  // counts as set and is not replaced by the defaults.
  std::vector<std::int64_t> defaults{Profile::minutes(profile.reminderLead)};
  if (profile.reminderDefaults)
    defaults = isEvent ? profile.reminderDefaults->events : profile.reminderDefaults->classes;
  return leadsSummary(occurrence.item.reminderLeads.value_or(defaults));
}

View detailRow(const std::string& symbol, const std::string& text) {
  View icon = views::Image(symbol);
  icon.foregroundStyle(Theme::mutedColor()).frame({.width = 20});
  View row =
      HStack(12, VerticalAlignment::top,
             {std::move(icon), Text(text).font(Font::system(TextStyle::body)).foregroundStyle(Theme::foregroundColor()),
              Spacer(0)});
  row.padding(Edges::horizontal, 16).padding(Edges::vertical, 12);
  return row;
}

View header(const Occurrence& occurrence) {
  const ClassItem& item = occurrence.item;
  const bool isEvent = occurrence.eventID.has_value();
  // An empty subject would leave the header without a title, so the kind of occurrence stands in
  // for it.
  const std::string title = !item.subject.empty() ? item.subject : isEvent ? "Event" : "Class";
  // Every skipped event is struck through; of the classes, those the student skipped or had off.
  const bool struck = occurrence.skipped && (isEvent || !occurrence.reason ||
                                             (occurrence.reason->kind != SkipReason::Kind::optional &&
                                              occurrence.reason->kind != SkipReason::Kind::cancelled));
  View bar = Capsule().fill(item.displayColor());
  bar.frame({.width = 4}).opacity(occurrence.skipped ? 0.4 : 1);
  View titleText = Text(title);
  titleText.font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).strikethrough(struck);
  View texts = VStack(
      4, HorizontalAlignment::leading,
      {std::move(titleText),
       Text(longDateText(occurrence.date)).font(Font::system(TextStyle::body)).foregroundStyle(Theme::mutedColor())});
  View row = HStack(14, VerticalAlignment::top, {std::move(bar), std::move(texts)});
  row.fixedSize(Axis::vertical);
  return row;
}

View sheetContent(AppModel* model, const Occurrence& occurrence) {
  const ClassItem& item = occurrence.item;
  const bool isEvent = occurrence.eventID.has_value();
  Views rows{detailRow("clock", timeText(*model, occurrence))};
  if (!item.room.empty()) rows.push_back(detailRow("mappin.and.ellipse", item.room));
  // The type row is for classes only; an event's type is left out even when it is set.
  if (!item.type.empty() && !isEvent) rows.push_back(detailRow("tag", item.type));
  if (!item.teacher.empty()) rows.push_back(detailRow("person", item.teacher));
  if (!item.notes.empty()) rows.push_back(detailRow("note.text", item.notes));
  // A skipped occurrence gets no reminder row, whatever leads are set.
  if (!occurrence.skipped) rows.push_back(detailRow("bell", reminderSummary(*model, occurrence)));

  Views buttons;
  for (OccurrenceAction& action : actionsFor(model, occurrence))
    buttons.push_back(buttonStyle(Button(action.title, std::move(action.action), action.role),
                                  SecondaryButtonStyle{.minHeight = 48, .fill = Theme::surfaceColor()}));
  View content =
      VStack(16, HorizontalAlignment::leading,
             {header(occurrence),
              cardSurface(VStack(0, HorizontalAlignment::leading, std::move(rows)), Theme::surfaceColor(), 20),
              Text(occurrenceExplanation(occurrence))
                  .font(Font::system(TextStyle::footnote))
                  .foregroundStyle(Theme::mutedColor()),
              VStack(10, HorizontalAlignment::center, std::move(buttons))});
  content.frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return content;
}

}  // namespace

std::string longDateText(Date date) {
  // Built on the first call and reused by later ones.
  static const DateFormat format = DateFormat::skeleton("EEEEdMMMM");
  return format.format(date);
}

std::string shortDayLabel(std::string_view dayKey) {
  static const DateFormat format = DateFormat::skeleton("EEEdMMM");
  const std::optional<Date> date = dayFormatter().parse(dayKey);
  return date ? format.format(*date) : std::string(dayKey);
}

// The checks run from the strongest state to the weakest, and the first match returns. An event is
// described by its skipped or cancelled status, then by which part of its stretch falls on this
// day, and does not reach the class sentences below.
std::string occurrenceExplanation(const Occurrence& occurrence) {
  const std::string day = longDateText(occurrence.date);
  const std::optional<SkipReason>& reason = occurrence.reason;
  if (occurrence.eventID) {
    // A skipped or cancelled event says so; its days are still on record.
    if (reason && reason->kind == SkipReason::Kind::skipped) {
      return "You marked this event as not going on " + day +
             ". It stays here so the date is on record, and your friends see you as free.";
    }
    if (reason && reason->kind == SkipReason::Kind::cancelled) {
      return "This event was cancelled on " + day +
             ". It stays here so the date is on record, and your friends see you as free.";
    }
    switch (occurrence.segment) {
      case EventSegment::whole: return "One-off event on " + day + ".";
      case EventSegment::first: return "This event starts on " + day + " and goes on after that.";
      case EventSegment::middle: return "This event goes on all of " + day + ".";
      case EventSegment::last: return "This event ends on " + day + ".";
    }
  }
  // A reason wins over a changed time: a class moved to 11:00 on a day that is also a day off
  // reads as "No class", although its change is still stored.
  if (reason) {
    switch (reason->kind) {
      case SkipReason::Kind::skipped: return "You marked this class as skipped on " + day + ".";
      case SkipReason::Kind::cancelled:
        return "This class was cancelled on " + day + ". It doesn't count as a class you skipped.";
      case SkipReason::Kind::optional:
        return "You don't go to this class by default, so you count as free. Mark " + day + " if you are going.";
      case SkipReason::Kind::dayOff:
        return reason->label.empty() ? "No class on " + day + "." : "No class on " + day + " (" + reason->label + ").";
    }
  }
  if (occurrence.modified) return "Changed for " + day + " only. Your weekly schedule stays the same.";
  return "Only " + day + ". Your weekly schedule stays the same.";
}

View OccurrenceSheet(Occurrence occurrence) {
  // The lookup sits inside the component's body so that it runs again at each rebuild; done
  // outside, the sheet would keep showing the state it was opened in.
  return Component([opened = std::move(occurrence)](ViewContext& context) {
    AppModel* model = &appModel(context);
    return sheetContent(model, liveOccurrence(*model, opened));
  });
}

// Unlike the sheet, this uses `occ` as handed in and does not expand the day again, so the caller
// has to pass the current occurrence. Only an event's own record is looked up afresh.
View OccurrenceButtons(Occurrence occ, CancelButton showsCancel) {
  return Component([occ = std::move(occ), showsCancel](ViewContext& context) {
    Views buttons;
    std::vector<OccurrenceAction> actions = actionsFor(&appModel(context), occ);
    if (showsCancel == CancelButton::shown) actions.push_back({"Cancel", ButtonRole::cancel, [] {}});
    for (OccurrenceAction& action : actions)
      buttons.push_back(Button(action.title, std::move(action.action), action.role));
    return Group(std::move(buttons));
  });
}

}  // namespace quorvel
