/*
 * Builds the form for one calendar event and writes the result to the overrides store.
 * `EventSheet` gathers the view's states and the app model in an `EventEditor` on each build; the
 * sections read the draft through bindings and send edits back to it. The day and all-day setters
 * keep dates and times consistent and clear the error. Edits stay in the draft until `save` checks
 * it, tidies its texts, upserts it and closes the sheet.
 */
#include "screens/11-week/event_sheet.h"

#include <utility>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/schedule_store.h"
#include "platform/text/case_mapping.h"
#include "platform/text/splitting.h"
#include "platform/ui/view/view_context.h"
#include "screens/11-week/occurrence_sheet.h"
#include "screens/11-week/plan_sheet_shell.h"
#include "screens/12-calendar/apple_calendars_sheet.h"
#include "screens/22-profile/reminder_picker.h"
#include "ui/kit/time_field.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Days after the first, so 30 gives the 31-day limit: from 2025-03-12 the last allowed day is
// 2025-04-11.
constexpr int longestExtraDays = 30;

// A bundle of state handles that callbacks copy freely: copies share the same stored values, which
// is why methods that change the draft can be const.
struct EventEditor {
  WeakAppModel model;
  bool isNew;
  State<CalendarEvent> draft;
  State<std::string> error;
  State<bool> confirmDelete;
  State<std::optional<std::string>> notice;
  State<std::optional<std::pair<std::string, std::string>>> hoursBeforeAllDay;

  // All day has no flag of its own; it is exactly the pair 00:00 and 23:59, so an event whose
  // times were typed that way counts as well.
  bool isAllDay() const { return draft.get().start == "00:00" && draft.get().end == "23:59"; }
  // Day keys are zero-padded and year first, so comparing them as text compares the dates.
  bool isMultiDay() const { return draft.get().date < draft.get().lastDay(); }
  // The first day as a picker shows it: today when it is no day key.
  std::string startDay() const {
    const std::string& date = draft.get().date;
    return dayFormatter().parse(date) ? date : todayKey();
  }
  std::string lastDay() const {
    const std::string& last = draft.get().lastDay();
    return dayFormatter().parse(last) ? last : startDay();
  }
  std::string maxLastDay() const {
    const std::optional<Date> latest = dateByAddingDays(draft.get().date, longestExtraDays);
    return latest ? dayFormatter().format(*latest) : startDay();
  }

  void setAllDay(bool on) const {
    CalendarEvent edited = draft.get();
    if (on) {
      // Runs before the times are overwritten. If the draft is already all day, nothing is kept,
      // since giving back 00:00 and 23:59 would leave the event all day after switching off. Times
      // of 18:00 and 20:00 come back as they were; without kept times the result is 10:00 to
      // 11:00.
      hoursBeforeAllDay.set(isAllDay() ? std::nullopt : std::optional(std::pair(edited.start, edited.end)));
      edited.start = "00:00";
      edited.end = "23:59";
    } else {
      const auto restored = hoursBeforeAllDay.get().value_or(std::pair<std::string, std::string>("10:00", "11:00"));
      edited.start = restored.first;
      edited.end = restored.second;
      hoursBeforeAllDay.set(std::nullopt);
    }
    draft.set(std::move(edited));
    error.set("");
  }

  void setStartDay(const std::string& picked) const {
    CalendarEvent edited = draft.get();
    // The length is read before the date moves, since it depends on both days. 2025-03-12 to
    // 2025-03-14 has 2 extra days, so a start on 2025-03-20 ends on 2025-03-22.
    const int extra = edited.extraDays();
    edited.date = picked;
    edited.endDate.reset();
    if (extra >= 1) {
      if (const std::optional<Date> last = dateByAddingDays(picked, extra))
        edited.endDate = dayFormatter().format(*last);
    }
    draft.set(std::move(edited));
    error.set("");
  }

  void setLastDay(const std::string& picked) const {
    draft.mutate([&](CalendarEvent& edited) {
      // A last day on or before the first means a one-day event, which is kept as no end date.
      if (picked > edited.date) {
        edited.endDate = picked;
      } else {
        edited.endDate.reset();
      }
    });
    error.set("");
  }

  std::string spanSummary() const {
    const CalendarEvent& event = draft.get();
    const std::string days = std::to_string(event.extraDays() + 1) + " days, until " + shortDayLabel(event.lastDay());
    return isAllDay() ? days + "." : days + " at " + event.end + ".";
  }

  void close() const { PlanSheetShell::close(*model); }

  void save() const {
    CalendarEvent event = draft.get();
    // Over several days only the length is checked, as the end time belongs to a later day: 18:00
    // to 10:00 the next day is fine. A draft may arrive longer than the picker offers, such as
    // 2025-03-12 to 2025-04-30 with 49 extra days. On one day the end must be strictly later, so
    // 18:00 to 18:00 is refused, while all day passes as 0 < 1439.
    if (isMultiDay()) {
      if (event.extraDays() > longestExtraDays) {
        error.set("An event can last up to " + std::to_string(longestExtraDays + 1) + " days.");
        return;
      }
    } else if (minutesSinceMidnight(event.start) >= minutesSinceMidnight(event.end)) {
      error.set("End time must be after the start time. To end on another day, change the end date.");
      return;
    }
    // `event` is a copy, so the tidied texts go to the store and not back into the fields. Only
    // the note, which can have several lines, also loses line breaks at its ends.
    event.title = text::trimmed(event.title, text::TrimSet::whitespace);
    if (event.title.empty()) event.title = "Event";
    event.room = text::trimmed(event.room, text::TrimSet::whitespace);
    event.notes = text::trimmed(event.notes, text::TrimSet::whitespaceAndNewlines);
    model->schedule.overrides.upsertEvent(event);
    close();
  }

  void remove() const {
    model->schedule.overrides.removeEvent(draft.get().id);
    close();
  }

  void takeNotice() const {
    if (!isNew || !model->pendingEventNotice.get()) return;
    // The text is copied out before the model's notice is cleared, and clearing makes it show
    // once. Editing a stored event leaves the notice for the next new one.
    const std::string text = *model->pendingEventNotice.get();
    model->pendingEventNotice.set(std::nullopt);
    notice.set(text);
  }

  // Binds one member of the draft. The lambdas copy the state handle and not `this`, so the
  // binding does not depend on the editor's lifetime.
  template <class Field>
  Binding<Field> field(Field CalendarEvent::* member) const {
    return Binding<Field>([draft = draft, member] { return draft.get().*member; },
                          [draft = draft, member](Field value) {
                            draft.mutate([&](CalendarEvent& event) { event.*member = std::move(value); });
                          });
  }
};

// A profile with reminder defaults uses its event list, even an empty one; otherwise the single
// lead, in minutes, is the only entry.
std::vector<std::int64_t> defaultEventLeads(const Profile& profile) {
  if (profile.reminderDefaults) return profile.reminderDefaults->events;
  return {Profile::minutes(profile.reminderLead)};
}

View whenSection(const EventEditor& editor) {
  const DynamicColor tint = Theme::shared().controlTintColor();
  View allDay = Toggle(
      "All day", Binding<bool>([editor] { return editor.isAllDay(); }, [editor](bool on) { editor.setAllDay(on); }));
  allDay.tint(tint);
  View starts = DatePicker("Starts", Binding<std::string>([editor] { return editor.startDay(); },
                                                          [editor](std::string day) { editor.setStartDay(day); }));
  starts.tint(tint);
  View ends = DatePicker("Ends",
                         Binding<std::string>([editor] { return editor.lastDay(); },
                                              [editor](std::string day) { editor.setLastDay(day); }),
                         DatePickerComponents::date, editor.startDay(), editor.maxLastDay());
  ends.tint(tint);
  Views rows{std::move(allDay), std::move(starts)};
  if (!editor.isAllDay()) rows.push_back(TimeField("Start time", editor.field(&CalendarEvent::start)));
  rows.push_back(std::move(ends));
  if (!editor.isAllDay()) rows.push_back(TimeField("End time", editor.field(&CalendarEvent::end)));

  View footer = !editor.error.get().empty() ? Text(editor.error.get()).foregroundStyle(Theme::destructiveColor())
                : editor.isMultiDay()       ? Text(editor.spanSummary())
                                            : Text("To end on another day, change the end date.");
  return Section(Text("When"), std::move(rows), std::move(footer));
}

View colorSwatch(const EventEditor& editor, SubjectColor swatchColor) {
  const bool selected = editor.draft.get().color == swatchColor;
  View circle = Circle().fill(color(swatchColor));
  circle.frame({.width = 30, .height = 30});
  // The ring is laid over the 30-wide circle before the larger frame is set: padding of -4 makes
  // it 38 wide, which still fits the 40-wide button.
  if (selected) circle.overlay(Circle().strokeBorder(Theme::foregroundColor(), StrokeStyle{.width = 2}).padding(-4));
  circle.frame({.width = 40, .height = 44});
  View button = Button(std::move(circle), [draft = editor.draft, swatchColor] {
    draft.mutate([&](CalendarEvent& event) { event.color = swatchColor; });
  });
  button.accessibilityLabel(label(swatchColor)).accessibilitySelected(selected);
  return button;
}

Views eventSections(const EventEditor& editor) {
  Views sections;
  if (const std::optional<std::string>& notice = editor.notice.get()) {
    View hint = Label(*notice, "sparkles");
    hint.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
    sections.push_back(Section(EmptyView(), {std::move(hint)}));
  }
  sections.push_back(
      Section(Text("Event"),
              {TextField("e.g. Group project meeting", editor.field(&CalendarEvent::title)).accessibilityLabel("Title"),
               TextField("Room 2.14", editor.field(&CalendarEvent::room)).accessibilityLabel("Room or place")}));
  sections.push_back(whenSection(editor));
  sections.push_back(Section(
      Text("Reminders"),
      {ReminderPicker(editor.field(&CalendarEvent::reminderLeads), defaultEventLeads(editor.model->profile.profile()))},
      Text("The default for events is in Profile.")));
  // The values are what the event stores, the titles only what is shown; a changed value would no
  // longer match events already stored.
  View status = Picker("Status", editor.field(&CalendarEvent::status),
                       {{.value = "planned", .title = "Going"},
                        {.value = "skipped", .title = "Not going"},
                        {.value = "cancelled", .title = "Cancelled"}});
  status.listRowInsets({.top = 8, .leading = 16, .bottom = 8, .trailing = 16});
  sections.push_back(
      Section(Text("Status"), {std::move(status)},
              Text("Not going or cancelled stays in your calendar so the date is on record. Your friends "
                   "see you as free.")));
  // Not `editor.field`, because each typed text has to go through `limitedNote` before it reaches
  // the draft.
  Binding<std::string> note([draft = editor.draft] { return draft.get().notes; },
                            [draft = editor.draft](std::string text) {
                              draft.mutate([&](CalendarEvent& event) { event.notes = limitedNote(std::move(text)); });
                            });
  sections.push_back(Section(
      Text("Note for yourself"),
      {TextField("e.g. Bring the printed slides", std::move(note), {.lineLimit = 6}).accessibilityLabel("Note")},
      Text("A reminder only you see.")));
  sections.push_back(Section(EmptyView(), {AppleCalendarToggle("event/" + text::lowercased(editor.draft.get().id))},
                             Text("Adds it to a calendar called Quorvel in Apple Calendar.")));
  Views swatches;
  for (SubjectColor each : allSubjectColors) swatches.push_back(colorSwatch(editor, each));
  swatches.push_back(Spacer());
  sections.push_back(Section(Text("Color"), {HStack(0, VerticalAlignment::center, std::move(swatches))}));
  // A new event has nothing stored to delete, so it gets no such row. The button only raises
  // `confirmDelete`; the dialog's destructive choice does the removal.
  if (!editor.isNew) {
    View remove =
        Button("Delete event", [confirm = editor.confirmDelete] { confirm.set(true); }, ButtonRole::destructive);
    remove.frame({.maxWidth = infinity})
        .confirmationDialog("Delete this event?", editor.confirmDelete.binding(),
                            {{"Delete event", DialogButton::Role::destructive, [editor] { editor.remove(); }},
                             {"Keep it", DialogButton::Role::cancel, [] {}}});
    sections.push_back(Section(EmptyView(), {std::move(remove)}));
  }
  return sections;
}

}  // namespace

View EventSheet(CalendarEvent draft, bool isNew) {
  return Component([draft = std::move(draft), isNew](ViewContext& context) {
    // The states are looked up by name, and the captured `draft` only supplies the first value;
    // later builds get the edited one back.
    const EventEditor editor{
        .model = WeakAppModel(appModel(context)),
        .isNew = isNew,
        .draft = context.state("draft", draft),
        .error = context.state("error", std::string()),
        .confirmDelete = context.state("confirmDelete", false),
        .notice = context.state("notice", std::optional<std::string>{}),
        .hoursBeforeAllDay = context.state("hoursBeforeAllDay", std::optional<std::pair<std::string, std::string>>{}),
    };
    View sheet = PlanSheetShell{.title = isNew ? "New event" : "Edit event",
                                .onConfirm = [editor] { editor.save(); },
                                .content = eventSections(editor)}
                     .body();
    sheet.onAppear([editor] { editor.takeNotice(); });
    return sheet;
  });
}

}  // namespace quorvel
