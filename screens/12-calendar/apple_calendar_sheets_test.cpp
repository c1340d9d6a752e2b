// The device-calendar sheets against the real calendar folder and the model's service:
// the calendars sheet, the export switch with its access check, and the event viewer.
#include <gtest/gtest.h>

#include "app/model/app_model_key.h"
#include "app/model/testing/app_model_fixture.h"
#include "platform/container/container.h"
#include "platform/runtime/main_queue.h"
#include "platform/runtime/testing/run_task.h"
#include "platform/time/calendar.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_node.h"
#include "screens/12-calendar/apple_calendars_sheet.h"
#include "screens/12-calendar/apple_event_sheet.h"
#include "services/calendar/apple_calendar_service.h"
#include "services/calendar/apple_calendar_settings.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Every switch shown, in document order.
std::vector<bool> switches(const ResolvedNode& node) {
  // The node's own switch comes first, then those of its children, then those of attached nodes.
  // The expected lists in the tests depend on this order.
  std::vector<bool> states;
  // The state is read through the switch's binding, so it is the value the binding gives now and
  // not one remembered from an earlier toggle.
  if (node.node && node.node->kind == NodeKind::toggle)
    states.push_back(node.node->payloadAs<TogglePayload>()->isOn.get());
  for (const ResolvedNode& child : node.children)
    for (bool state : switches(child)) states.push_back(state);
  for (const ResolvedNode& attached : node.attached)
    for (bool state : switches(attached)) states.push_back(state);
  return states;
}

// Gives the tests calendars made of plain files below the container, a way to set the access
// status, and testers for a single sheet or switch. The tests write their folders and events
// first, then call `grant`, and then build the view, so that the service has access and data when
// the body runs.
class AppleCalendarSheetsTest : public AppModelTest {
protected:
  fs::path root() const { return container.path() / "calendars"; }

  // The folder's name serves as the calendar's identifier: switching off "work" is later found in
  // the settings under that key, whatever the title says.
  void folder(const std::string& name, const std::string& title, const std::string& color) {
    fs::create_directories(root() / name);
    container::writeFileAtomically(root() / name / "displayname", title);
    container::writeFileAtomically(root() / name / "color", color);
  }

  // Writes a one-hour event at 09:00 UTC on 10 March 2025, with `uid` as both file name and UID.
  // `extra` goes in just before the end of the event, so it has to consist of whole lines, each
  // closed by CRLF, such as a recurrence rule.
  void event(const std::string& calendarName, const std::string& uid, const std::string& title,
             const std::string& extra = "") {
    container::writeFileAtomically(root() / calendarName / (uid + ".ics"),
                                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:" + uid +
                                       "\r\nSUMMARY:" + title +
                                       "\r\nLOCATION:Room 4\r\nDTSTART:20250310T090000Z\r\nDTEND:20250310T100000Z\r\n" +
                                       extra + "END:VEVENT\r\nEND:VCALENDAR\r\n");
  }

  void grant(EventAuthorizationStatus status = EventAuthorizationStatus::fullAccess) {
    model->appleCal->store().setAuthorizationStatus(status);
    // The refresh runs to its end before `grant` returns, so a view built or settled afterwards
    // works with the new status.
    runTask(model->appleCal->refreshAccess());
  }

  // The environment holds a bare pointer to the model, so a tester must not outlive the fixture.
  // Dismissing only counts here and closes nothing, which lets a test go on querying the view
  // afterwards.
  std::unique_ptr<ViewTester> show(std::function<View()> body) {
    Environment environment;
    environment.set<AppModelKey>(model.get());
    environment.dismiss = [this] { ++dismissals; };
    return std::make_unique<ViewTester>([body](ViewContext&) { return body(); }, environment);
  }

  // Reads the store directly instead of through a sheet, so a check sees what an edit really
  // wrote. It covers one UTC day and only the calendars "personal" and "shared"; events in other
  // folders are left out.
  std::vector<StoreEvent> eventsOfTheDay() const {
    const Date start = Date::fromUnixSeconds(1741564800);  // 2025-03-10 00:00 UTC
    return runTask(model->appleCal->store().events(start, start + 86400, {"personal", "shared"}));
  }

  // Shared by all testers of one test, so the count runs on: the viewer test expects 1 after
  // closing its first sheet and 2 after the delete in its second.
  int dismissals = 0;
};

TEST_F(AppleCalendarSheetsTest, TheCalendarsSheetListsTheShownChoicesAndOnlyTheFooterWithoutAccess) {
  folder("personal", "Personal", "#FF0000");
  folder("work", "Work", "#00AA00");
  // Both folders exist already, so the missing rows are due to the missing access and not to
  // missing calendars.
  const auto withoutAccess = show([] { return AppleCalendarsSheet(); });
  EXPECT_TRUE(withoutAccess->shows(
      "Birthdays and subscribed calendars start off. The Quorvel calendar never shows here: its events are already in the app."));
  EXPECT_FALSE(withoutAccess->shows("Personal"));
  EXPECT_TRUE(switches(*withoutAccess->viewSession().tree().root).empty());

  grant();
  const auto sheet = show([] { return AppleCalendarsSheet(); });
  EXPECT_TRUE(sheet->shows("Personal"));
  EXPECT_TRUE(sheet->shows("Work"));
  // Ordinary calendars start on without a stored choice.
  EXPECT_EQ(switches(*sheet->viewSession().tree().root), (std::vector<bool>{true, true}));
  sheet->toggle(ViewTester::text("Work"), SwitchTo::off);
  EXPECT_EQ(switches(*sheet->viewSession().tree().root), (std::vector<bool>{true, false}));
  EXPECT_EQ(model->appleCal->settings().calendarChoices.at("work"), false);
  sheet->tap(ViewTester::label("Done"));
  EXPECT_EQ(dismissals, 1);
}

TEST_F(AppleCalendarSheetsTest, TheCalendarsSheetHasOneSectionPerSourceWithBirthdaysAndSubscriptionsOff) {
  folder("personal", "Personal", "#FF0000");
  folder("birthdays", "Birthdays", "#AA00AA");
  // A "type" file marks the kind of calendar, and with it the default of its switch; folders
  // without one count as ordinary and start on.
  container::writeFileAtomically(root() / "birthdays" / "type", "birthdays");
  folder("team", "Team", "#00AA00");
  // Two folders naming the same source share a section. Those without a "source" file appear under
  // "On My Computer".
  container::writeFileAtomically(root() / "team" / "source", "Uni");
  folder("holidays", "Holidays", "#0000AA");
  container::writeFileAtomically(root() / "holidays" / "source", "Uni");
  container::writeFileAtomically(root() / "holidays" / "type", "subscription");
  grant();
  const auto sheet = show([] { return AppleCalendarsSheet(); });
  // Where each text stands in the page, headers before their rows.
  const std::string& html = sheet->page().app;
  // The angle brackets make only a complete text match, so "Birthdays" is not found in the footer,
  // whose sentence begins with the same word.
  const auto at = [&](const std::string& text) { return html.find(">" + text + "<"); };
  for (const char* text : {"On My Computer", "Birthdays", "Personal", "Uni", "Holidays", "Team"})
    ASSERT_NE(at(text), std::string::npos) << text;
  EXPECT_LT(at("On My Computer"), at("Birthdays"));
  EXPECT_LT(at("Birthdays"), at("Personal"));
  EXPECT_LT(at("Personal"), at("Uni"));
  EXPECT_LT(at("Uni"), at("Holidays"));
  EXPECT_LT(at("Holidays"), at("Team"));
  // In page order these are Birthdays off, Personal on, Holidays off and Team on.
  EXPECT_EQ(switches(*sheet->viewSession().tree().root), (std::vector<bool>{false, true, false, true}));
  sheet->toggle(ViewTester::text("Holidays"), SwitchTo::on);
  EXPECT_EQ(switches(*sheet->viewSession().tree().root), (std::vector<bool>{false, true, true, true}));
  // Only the calendar that was switched is stored; the other three keep following their defaults.
  EXPECT_EQ(model->appleCal->settings().calendarChoices, (std::map<std::string, bool>{{"holidays", true}}));
}

TEST_F(AppleCalendarSheetsTest, TheExportSwitchFollowsTheEffectiveChoiceAndAsksForAccessOnlyToTurnOn) {
  // Both the general export setting and this event's own choice say on, so only the missing access
  // can account for the switch being off.
  model->appleCal->mutateSettings([](AppleCalendarSettings& settings) {
    settings.exportEvents = true;
    settings.eventOverrides["event/E1"] = true;
  });
  const auto toggle = show([] { return AppleCalendarToggle("event/E1"); });
  EXPECT_EQ(switches(*toggle->viewSession().tree().root), (std::vector<bool>{false})) << "off without full access";

  // Turning it on asks; a refusal stores nothing and shows the toast.
  model->appleCal->mutateSettings([](AppleCalendarSettings& settings) { settings.eventOverrides.clear(); });
  toggle->toggle(ViewTester::text("Add to Apple Calendar"), SwitchTo::on);
  // The task started by the switch is now waiting for the answer, and nothing has been stored yet.
  EXPECT_TRUE(model->appleCal->store().isAskingForAccess());
  model->appleCal->store().answerAccessPrompt(false);
  // Settling lets the task continue after the refusal and the view pick up the result.
  toggle->settle();
  EXPECT_TRUE(model->appleCal->settings().eventOverrides.empty());
  EXPECT_EQ(model->toast.get()->text, "Turn on calendar access in Settings");
  EXPECT_EQ(switches(*toggle->viewSession().tree().root), (std::vector<bool>{false}));

  grant();
  toggle->settle();
  EXPECT_EQ(switches(*toggle->viewSession().tree().root), (std::vector<bool>{true})) << "the export default";
  toggle->toggle(ViewTester::text("Add to Apple Calendar"), SwitchTo::off);
  // Off differs from the export default, so it has to be stored as an explicit choice.
  EXPECT_EQ(model->appleCal->settings().eventOverrides, (std::map<std::string, bool>{{"event/E1", false}}));
  EXPECT_EQ(switches(*toggle->viewSession().tree().root), (std::vector<bool>{false}));
  toggle->toggle(ViewTester::text("Add to Apple Calendar"), SwitchTo::on);
  // Switching on again matches the default, so the entry is removed instead of being stored as
  // true.
  EXPECT_TRUE(model->appleCal->settings().eventOverrides.empty()) << "back to the default";
  EXPECT_EQ(switches(*toggle->viewSession().tree().root), (std::vector<bool>{true}));
}

TEST_F(AppleCalendarSheetsTest, TheViewerEditsAndDeletesOnlyWhereItsCalendarIsThereToWrite) {
  folder("personal", "Personal", "#FF0000");
  folder("shared", "Shared", "#0000FF");
  event("personal", "single", "Dentist");
  event("shared", "gone", "Board meeting");
  grant();
  // Both events are read while the two folders still exist, and the copies in `events` outlast the
  // removal below.
  std::vector<StoreEvent> events = eventsOfTheDay();
  ASSERT_EQ(events.size(), 2u);
  // Its calendar goes away while the event is open: it can only be read and closed.
  fs::remove_all(root() / "shared");
  // Looks in `events` as it stands at the time of the call, so after the list is read again it
  // finds the renamed event. An unknown title throws, which fails the test with the title in the
  // message.
  const auto byTitle = [&](const std::string& title) {
    for (const StoreEvent& found : events)
      if (found.title == title) return std::make_shared<const StoreEvent>(found);
    throw std::runtime_error("no event " + title);
  };

  const auto readOnly = show([&] { return AppleEventSheet(byTitle("Board meeting")); });
  EXPECT_TRUE(readOnly->shows("Board meeting"));
  EXPECT_TRUE(readOnly->shows("Room 4"));
  EXPECT_TRUE(readOnly->shows("Shared"));
  EXPECT_FALSE(readOnly->exists(ViewTester::text("Edit")));
  EXPECT_FALSE(readOnly->exists(ViewTester::text("Delete Event")));
  readOnly->tap(ViewTester::label("Close"));
  EXPECT_EQ(dismissals, 1);

  const auto writable = show([&] { return AppleEventSheet(byTitle("Dentist")); });
  writable->tap(ViewTester::text("Edit"));
  writable->type(ViewTester::label("Title"), "Dentist (check-up)");
  writable->tap(ViewTester::text("Save"));
  // Only closing, deleting or the sheet's own dismissal end it: the viewer stays on the
  // saved event's details.
  EXPECT_EQ(dismissals, 1) << "saving leaves the viewer open";
  EXPECT_FALSE(writable->exists(ViewTester::text("Save"))) << "back to the details";
  EXPECT_TRUE(writable->shows("Dentist (check-up)"));
  EXPECT_TRUE(writable->exists(ViewTester::text("Edit")));
  events = eventsOfTheDay();
  // One event is left: the shared folder is gone, and the save has not added a second entry beside
  // the edited one.
  ASSERT_EQ(events.size(), 1u);
  const auto edited = byTitle("Dentist (check-up)");
  EXPECT_EQ(edited->location, "Room 4");
  // 1741597200 is 32400 seconds, or nine hours, after the start of the day: the original 09:00
  // UTC, untouched by the change of title.
  EXPECT_EQ(edited->startDate, Date::fromUnixSeconds(1741597200));
  EXPECT_EQ(edited->eventIdentifier, "single") << "the same event, edited in place";

  // Still open on the saved event, a delete removes that one and ends the viewer.
  writable->tap(ViewTester::text("Delete Event"));
  EXPECT_EQ(dismissals, 2);
  EXPECT_TRUE(eventsOfTheDay().empty());
}

TEST_F(AppleCalendarSheetsTest, TheViewerEditsARecurringSeriesAndAnAllDayEventAndKeepsWhatTheyAre) {
  folder("personal", "Personal", "#FF0000");
  // Three weekly occurrences fall on 10, 17 and 24 March.
  event("personal", "weekly", "Choir", "RRULE:FREQ=WEEKLY;COUNT=3\r\n");
  // Dates without a time make this an all-day event. The end date is exclusive, so 10 to 11 March
  // is a single day.
  container::writeFileAtomically(
      root() / "personal" / "holiday.ics",
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Open day\r\n"
      "DTSTART;VALUE=DATE:20250310\r\nDTEND;VALUE=DATE:20250311\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  grant();
  const Date monday = Date::fromUnixSeconds(1741564800);  // 2025-03-10 00:00 UTC
  // The 21 days from 10 March take in all three occurrences. Sorting makes the comparison
  // independent of the order in which the store returns them.
  const auto titlesOverThreeWeeks = [&] {
    std::vector<std::string> titles;
    const std::vector<StoreEvent> read =
        runTask(model->appleCal->store().events(monday, monday + 21 * 86400, {"personal"}));
    for (const StoreEvent& found : read) titles.push_back(found.title + (found.isAllDay ? " (all day)" : ""));
    std::sort(titles.begin(), titles.end());
    return titles;
  };
  const auto opened = [&](const std::string& title) {
    for (const StoreEvent& found : eventsOfTheDay())
      if (found.title == title) return std::make_shared<const StoreEvent>(found);
    throw std::runtime_error("no event " + title);
  };

  // The event is looked up once, outside the sheet's body, because after the save no event is
  // called "Choir" and another lookup would throw.
  const auto choir = opened("Choir");
  const auto series = show([&] { return AppleEventSheet(choir); });
  series->tap(ViewTester::text("Edit"));
  EXPECT_TRUE(series->shows("Changes apply to every event in the series."));
  series->type(ViewTester::label("Location"), "Aula");
  series->type(ViewTester::label("Title"), "Chamber choir");
  series->tap(ViewTester::text("Save"));
  EXPECT_TRUE(series->shows("Chamber choir"));
  EXPECT_TRUE(series->shows("Aula"));

  const auto openDay = opened("Open day");
  const auto allDay = show([&] { return AppleEventSheet(openDay); });
  // The note about the series must be absent both in the details and, after the tap, in the
  // editor, as this event has no recurrence rule.
  EXPECT_FALSE(allDay->shows("Changes apply to every event in the series."));
  allDay->tap(ViewTester::text("Edit"));
  EXPECT_FALSE(allDay->shows("Changes apply to every event in the series."));
  allDay->type(ViewTester::label("Title"), "Open day (faculty)");
  allDay->tap(ViewTester::text("Save"));
  const std::vector<std::string> shown = allDay->shownTexts();
  // The text before the separator is left open; the check is only that some line still ends by
  // calling the event all-day.
  EXPECT_TRUE(
      std::any_of(shown.begin(), shown.end(), [](const std::string& text) { return text.ends_with(" · All day"); }));

  EXPECT_EQ(titlesOverThreeWeeks(), (std::vector<std::string>{"Chamber choir", "Chamber choir", "Chamber choir",
                                                              "Open day (faculty) (all day)"}))
      << "every week of the series renamed, the rule and the whole day kept";
  for (const StoreEvent& found : eventsOfTheDay()) {
    // The all-day event was written without a location, so only the choir's occurrence on this day
    // is compared.
    if (!found.isAllDay) {
      EXPECT_EQ(found.location, "Aula");
    }
  }
}

}  // namespace
}  // namespace quorvel
