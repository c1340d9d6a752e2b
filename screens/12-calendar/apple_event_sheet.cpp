#include "screens/12-calendar/apple_event_sheet.h"

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/time/date_format.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "screens/12-calendar/calendar_entries.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;

std::string whenText(const StoreEvent& event) {
  static const DateFormat moment = DateFormat::skeleton("EEEEMMMMdHHmm");
  static const DateFormat time = DateFormat::skeleton("HHmm");
  if (!event.startDate) return "";
  if (event.isAllDay) return spokenDayText(*event.startDate) + " · All day";
  if (!event.endDate) return moment.format(*event.startDate);
  const bool sameDay = spokenDayText(*event.startDate) == spokenDayText(*event.endDate);
  return moment.format(*event.startDate) + " – " + (sameDay ? time : moment).format(*event.endDate);
}

View eventDetailRow(std::string title, std::string value) {
  View text = Text(std::move(value));
  text.foregroundStyle(Theme::mutedColor());
  return LabeledContent(std::move(title), std::move(text));
}

// The event's calendar as the device calendar holds it when the viewer opens; none when it
// was removed meanwhile.
Awaitable<void> readCalendar(std::shared_ptr<AppleCalendarService> service, std::string identifier,
                             State<std::optional<EventCalendar>> calendar) {
  const std::vector<EventCalendar> calendars = co_await service->store().calendars();
  std::optional<EventCalendar> found;
  for (const EventCalendar& each : calendars)
    if (each.calendarIdentifier == identifier) found = each;
  calendar.set(std::move(found));
}

// A commit whose answer changes nothing on screen, awaited in the model's work.
Awaitable<void> committed(Awaitable<bool> commit) { co_await std::move(commit); }

// The edit is shown at once; the details go back to what they were when the file could not be written.
Awaitable<void> keepUnlessUnwritten(Awaitable<bool> commit, State<StoreEvent> shown, StoreEvent before) {
  // A local, not the condition: g++ 12 destroys the temporaries of a co_await expression twice.
  const bool written = co_await std::move(commit);
  if (!written) shown.set(std::move(before));
}

View deleteButton(std::string title, std::function<void()> remove) {
  return Button(std::move(title), std::move(remove), ButtonRole::destructive);
}

}  // namespace

View AppleEventViewer(std::shared_ptr<const StoreEvent> event, std::function<void()> onDone) {
  return Component([event = std::move(event), onDone = std::move(onDone)](ViewContext& context) {
    const WeakAppModel model(appModel(context));
    const std::shared_ptr<AppleCalendarService> service = appModel(context).appleCal;
    // The event as this viewer last saved it: saving keeps the viewer open on it.
    State<StoreEvent> shown = context.state("shown", *event);
    const StoreEvent& current = shown.get();
    // Neither edited nor deleted until its calendar is known to be there to write.
    const State<std::optional<EventCalendar>> calendar = context.state("calendar", std::optional<EventCalendar>{});
    const bool writable = calendar.get() && calendar.get()->allowsContentModifications;
    State<bool> editing = context.state("editing", false);
    State<std::string> title = context.state("title", current.title);
    State<std::string> location = context.state("location", current.location);

    Views sections;
    if (editing.get()) {
      // The event's file holds the whole series, so a change to a title or a place is the series'.
      View footer = current.hasRecurrenceRules ? Text("Changes apply to every event in the series.") : EmptyView();
      sections.push_back(Section(EmptyView(),
                                 {TextField("Title", title.binding()), TextField("Location", location.binding())},
                                 std::move(footer)));
    } else {
      View heading = Text(current.title);
      heading.font(Font::system(TextStyle::title3).weight(FontWeight::semibold));
      Views about{std::move(heading), eventDetailRow("When", whenText(current))};
      if (!current.location.empty()) about.push_back(eventDetailRow("Location", current.location));
      View dot = Circle().fill(current.calendar.color);
      dot.frame({.width = 10, .height = 10});
      about.push_back(LabeledContent(
          "Calendar", HStack(6, VerticalAlignment::center, {std::move(dot), Text(current.calendar.title)})));
      if (!current.notes.empty()) about.push_back(eventDetailRow("Notes", current.notes));
      sections.push_back(Section(EmptyView(), std::move(about)));
    }
    if (writable && !editing.get()) {
      std::vector<std::pair<std::string, RemovalSpan>> removals = {{"Delete Event", RemovalSpan::thisEvent}};
      if (current.hasRecurrenceRules)
        removals = {{"Delete This Event", RemovalSpan::thisEvent},
                    {"Delete All Future Events", RemovalSpan::futureEvents}};
      Views buttons;
      for (const auto& [label, span] : removals)
        buttons.push_back(deleteButton(label, [model, service, shown, span = span, onDone] {
          service->store().remove(shown.get(), span);
          // Written on the worker pool, also once the sheet has gone; the store then tells the calendar.
          model.start(committed(service->store().commit()));
          onDone();
        }));
      sections.push_back(Section(EmptyView(), std::move(buttons)));
    }

    View form = Form(std::move(sections));
    form.navigationTitle(editing.get() ? "Edit Event" : "Event Details")
        .toolbarItem(View::ToolbarPlacement::leading, QuorCloseButton(onDone));
    if (writable && !editing.get()) {
      form.toolbarItem(View::ToolbarPlacement::trailing, Button("Edit", [editing, shown, title, location] {
                         title.set(shown.get().title);
                         location.set(shown.get().location);
                         editing.set(true);
                       }));
    } else if (editing.get()) {
      // Only closing, deleting or the sheet's own dismissal end the viewer: a save goes
      // back to the event's details.
      form.toolbarItem(View::ToolbarPlacement::trailing,
                       Button("Save", [model, service, shown, title, location, editing] {
                         StoreEvent before = shown.get();
                         StoreEvent edited = before;
                         edited.title = title.get();
                         edited.location = location.get();
                         service->store().save(edited);
                         model.start(keepUnlessUnwritten(service->store().commit(), shown, std::move(before)));
                         shown.set(std::move(edited));
                         editing.set(false);
                       }));
    }
    View viewer = NavigationStack(std::move(form));
    viewer.task("calendar-" + current.calendar.calendarIdentifier,
                [service, identifier = current.calendar.calendarIdentifier, calendar] {
                  return readCalendar(service, identifier, calendar);
                });
    return viewer;
  });
}

View AppleEventSheet(std::shared_ptr<const StoreEvent> event) {
  return Component([event = std::move(event)](ViewContext& context) {
    const std::function<void()> dismiss = context.environment().dismiss;
    return AppleEventViewer(event, [dismiss] {
      if (dismiss) dismiss();
    });
  });
}

}  // namespace quorvel
