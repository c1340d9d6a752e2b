#include "platform/calendar/calendar_access_prompt.h"

#include "platform/ui/view/views.h"

namespace quorvel {

using namespace views;

View CalendarAccessPrompt(EventStore& store) {
  return Component([&store](ViewContext&) {
    // Closing the alert answers nothing by itself; only its two buttons do.
    Binding<bool> asking([&store] { return store.isAskingForAccess(); }, [](bool) {});
    // Nothing of its own to draw: the empty layer must not take the window's taps.
    View layer = EmptyView();
    layer.allowsHitTesting(false);
    return layer.alert("\u201CQuorvel\u201D Would Like Full Access to Your Calendar", asking,
                       {View::DialogButton{"Don\u2019t Allow", View::DialogButton::Role::cancel, [&store] { store.answerAccessPrompt(false); }},
                        View::DialogButton{"Allow Full Access", View::DialogButton::Role::standard,
                                           [&store] { store.answerAccessPrompt(true); }}},
                       "Quorvel shows the events of your calendars next to your classes and can add your schedule to a "
                       "calendar of its own.");
  });
}

}  // namespace quorvel
