/*
 * Builds the sheet that chooses which device calendars the app shows, and the switch that adds one
 * item to the device calendar. Both read the app model from the environment and keep no state of
 * their own: their bindings write changes to the calendar service, which the next build reads
 * again. Hiding a calendar or withdrawing an item takes effect directly, while adding an item
 * first waits for calendar access.
 */
#include "screens/12-calendar/apple_calendars_sheet.h"

#include <map>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "services/calendar/apple_calendar_service.h"
#include "ui/kit/sheet_buttons.h"
#include "ui/theme/theme.h"

namespace quorvel {
namespace {

using namespace views;

// The bindings hold the service and a copy of the calendar, so the row does not depend on the list
// it was built from.
View calendarRow(const std::shared_ptr<AppleCalendarService>& service, const EventCalendar& calendar) {
  View dot = Circle().fill(calendar.color);
  dot.frame({.width = 10, .height = 10});
  View label = HStack(10, VerticalAlignment::center, {std::move(dot), Text(calendar.title)});
  View toggle = Toggle(std::move(label),
                       Binding<bool>([service, calendar] { return service->isShown(calendar); },
                                     [service, calendar](bool shown) { service->setCalendarShown(calendar, shown); }));
  // The identifier keeps two calendars with the same title apart.
  toggle.tint(Theme::shared().accentColor()).id(calendar.calendarIdentifier);
  return toggle;
}

}  // namespace

View AppleCalendarsSheet() {
  return Component([](ViewContext& context) {
    const std::shared_ptr<AppleCalendarService> service = appModel(context).appleCal;
    const std::function<void()> dismiss = context.environment().dismiss;
    Views sections;
    // One section per source, in ordinal order of its title; the calendars keep the
    // service's order inside it.
    std::map<std::string, Views> groups;
    for (const EventCalendar& calendar : service->calendars())
      groups[calendar.source.title].push_back(calendarRow(service, calendar));
    // The rows are moved out of the map, which is not used again after this loop.
    for (auto& [source, rows] : groups) {
      View section = Section(Text(source), std::move(rows));
      section.id(source);
      sections.push_back(std::move(section));
    }
    sections.push_back(Section(EmptyView(), {},
                               Text("Birthdays and subscribed calendars start off. The Quorvel calendar never shows "
                                    "here: its events are already in the app.")));
    View confirm = QuorConfirmButton([dismiss] {
      // The environment may carry no dismiss action, and calling an empty `std::function` would
      // throw.
      if (dismiss) dismiss();
    });
    confirm.tint(Theme::shared().accentColor());
    View form = Form(std::move(sections));
    form.navigationTitle("Calendars").toolbarItem(View::ToolbarPlacement::confirmation, std::move(confirm));
    return NavigationStack(std::move(form));
  });
}

View AppleCalendarToggle(std::string key) {
  return Component([key = std::move(key)](ViewContext& context) {
    std::shared_ptr<AppModel> model = appModel(context).shared_from_this();
    const std::shared_ptr<AppleCalendarService> service = model->appleCal;
    // Without full access the switch shows off whatever is stored. The value is fixed for this
    // build, so a refused request leaves it off.
    const bool shown = service->access() == EventAuthorizationStatus::fullAccess && service->isExportOn(key);
    // The binding holds the model weakly, so a switch that is still around does not keep it alive;
    // a change after the model is gone does nothing.
    std::weak_ptr<AppModel> weakModel = model;
    View toggle = Toggle("Add to Apple Calendar", Binding<bool>([shown] { return shown; },
                                                                [weakModel, key](bool on) {
                                                                  std::shared_ptr<AppModel> owner = weakModel.lock();
                                                                  if (!owner) return;
                                                                  // Switching off needs no access check, so the choice
                                                                  // is stored at once.
                                                                  if (!on) {
                                                                    owner->appleCal->setExportOverride(key, false);
                                                                    return;
                                                                  }
                                                                  // Runs to its end even when the switch goes away
                                                                  // meanwhile.
                                                                  owner->startTask([owner, key]() -> Awaitable<void> {
                                                                    const bool granted =
                                                                        co_await owner->ensureCalendarAccess();
                                                                    // After a refusal nothing is stored, so the earlier
                                                                    // choice stands.
                                                                    if (granted)
                                                                      owner->appleCal->setExportOverride(key, true);
                                                                  });
                                                                }));
    toggle.tint(Theme::shared().accentColor());
    return toggle;
  });
}

}  // namespace quorvel
