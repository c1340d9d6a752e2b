#include "platform/calendar/calendar_access_prompt.h"

#include "platform/ui/view/views.h"

namespace quorvel {

using namespace views;

namespace {

const char* const accessPurpose =
    "Quorvel shows the events of your calendars next to your classes and can add your schedule to a calendar of its "
    "own.";

// The settings page of the app's calendar access: full access is the one thing it grants.
PermissionPageContent SettingsPage(EventStore& store) {
  Binding<bool> allowed(
      [&store] { return store.authorizationStatus() == EventAuthorizationStatus::fullAccess; },
      [&store](bool allow) {
        store.setAuthorizationStatus(allow ? EventAuthorizationStatus::fullAccess : EventAuthorizationStatus::denied);
      });
  return {.title = "Calendars",
          .switchLabel = "Full Calendar Access",
          .footer = accessPurpose,
          .allowed = std::move(allowed)};
}

}  // namespace

View CalendarAccessPrompt(EventStore& store) {
  return Component([&store](ViewContext&) {
    // Closing the alert answers nothing by itself; only its two buttons do.
    Binding<bool> asking([&store] { return store.isAskingForAccess(); }, [](bool) {});
    // Nothing of its own to draw: the empty layer must not take the window's taps.
    View layer = EmptyView();
    layer.allowsHitTesting(false);
    presentPermissionPage(layer, store.permissionPage(), [&store] { return SettingsPage(store); });
    return layer.alert("\u201CQuorvel\u201D Would Like Full Access to Your Calendar", asking,
                       {View::DialogButton{"Don\u2019t Allow", View::DialogButton::Role::cancel,
                                           [&store] { store.answerAccessPrompt(false); }},
                        View::DialogButton{"Allow Full Access", View::DialogButton::Role::standard,
                                           [&store] { store.answerAccessPrompt(true); }}},
                       accessPurpose);
  });
}

}  // namespace quorvel
