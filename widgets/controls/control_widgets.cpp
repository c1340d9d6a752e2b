/*
 * Registers the controls under fixed kind strings and builds their views from a few shared
 * helpers. A tap on a button starts a coroutine that performs an intent and then brings the app
 * forward; a tap on the toggle performs an intent with the new value and leaves the app where it
 * is. The views keep no state of their own: the toggle reads the stored friends state whenever its
 * view is built. The view closures run after registration has returned, so they own copies of the
 * values they need.
 */
#include "widgets/controls/control_widgets.h"

#include <string>

#include "intents/interactive_intents.h"
#include "intents/open_app_intent.h"
#include "intents/open_shortcut_intent.h"
#include "intents/w_action.h"
#include "model/friends_state.h"
#include "model/shared_storage.h"
#include "platform/ui/view/views.h"
#include "widgets/board/app_hand_off.h"

namespace quorvel {

using namespace views;

namespace {

// The intents of the buttons open the app; the system then brings it forward.
Awaitable<void> openShortcut(WAction action) {
  // Awaited to the end before the hand-off, so that the place to open is already left behind when
  // the app comes forward.
  co_await OpenShortcutIntent(action).perform();
  co_await bringAppForward();
}

Awaitable<void> openCard() {
  co_await OpenAppIntent().perform();
  co_await bringAppForward();
}

Awaitable<void> setSharingPaused(bool paused) {
  PauseSharingIntent intent;
  // The wanted state is passed, not a request to flip it, so performing the intent twice with the
  // same argument asks for the same result.
  intent.value.value = paused;
  co_await intent.perform();
}

// The frame is fixed at 92 by 92 and the text held to one line, so a longer label cannot make one
// control larger than its neighbours.
View ControlLabel(const std::string& label, const std::string& symbol) {
  return VStack(6, HorizontalAlignment::center,
                {
                    views::Image(symbol).font(Font::system(22, FontWeight::semibold)),
                    Text(label).font(Font::system(TextStyle::caption)).lineLimit(1),
                })
      .frame({.width = 92, .height = 92})
      .background(Color::white().opacity(0.16), Shape::roundedRectangle(22));
}

View ControlButton(const std::string& label, const std::string& symbol, std::function<Awaitable<void>()> perform) {
  View face = ControlLabel(label, symbol);
  face.accessibilityLabel(label);
  return IntentButton(std::move(face), std::move(perform));
}

// Drawn from the stored value; the preview in the gallery is always off. Tinted orange.
View PauseSharingToggle(bool isOn, bool isPreview) {
  // On means that sharing is paused, so true goes with "Sharing paused" and the slashed eye. The
  // title stays the same in both states, and this text alone names the state.
  const std::string label = isOn ? "Sharing paused" : "Sharing on";
  View face = VStack(6, HorizontalAlignment::center,
                     {
                         views::Image(isOn ? "eye.slash" : "person.2").font(Font::system(22, FontWeight::semibold)),
                         Text("Pause sharing")
                             .font(Font::system(TextStyle::caption))
                             .fontWeight(FontWeight::semibold)
                             .lineLimit(1),
                         Text(label).font(Font::system(TextStyle::caption2)).lineLimit(1),
                     })
                  .foregroundStyle(isOn ? Fill{Color::white()} : Fill{Color::systemOrange()})
                  .frame({.width = 92, .height = 92})
                  .background(isOn ? Color::systemOrange() : Color::white().opacity(0.16), Shape::roundedRectangle(22))
                  .accessibilityLabel("Pause sharing")
                  .accessibilityValue(label);
  // In the gallery the bare face is returned without a button, so a tap there has nothing to run
  // and cannot change the stored flag.
  if (isPreview) return face;
  // Asks for the opposite of the value that was drawn, not of the one stored at the time of the
  // tap: a face showing "Sharing on" always asks for paused.
  return IntentButton(std::move(face), [isOn] { return setSharingPaused(!isOn); });
}

}  // namespace

bool pauseSharingCurrentValue() {
  const std::optional<FriendsState> state = loadStored<FriendsState>("quorvel.friends.v1");
  // The optional is tested before it is read, so an absent record gives false. The record has to
  // decode as a whole: {"paused":true} on its own gives false as well.
  return state && state->paused;
}

void registerControlWidgets(WidgetRegistry& registry) {
  // One row for a button whose symbol and tap both follow from its action. The kind is the key by
  // which the registry finds the control again, so changing one loses the lookup.
  struct Button {
    const char* kind;
    const char* displayName;
    const char* description;
    const char* label;
    WAction action;
  };
  const Button buttons[] = {
      {"Quorvel.Control.SnapEvent", "Event from a photo",
       "Photograph a poster or a ticket and it becomes an event. Great on the Action button.", "Snap event",
       WAction::scanEvent},
      {"Quorvel.Control.PresentCard", "Show student card", "Your student card full screen, ready at the door.",
       "Show card", WAction::presentCard},
      {"Quorvel.Control.MyCode", "My QR code", "Show your code so a friend can add you.", "My QR code",
       WAction::myCode},
      {"Quorvel.Control.ScanCode", "Scan a friend's code", "Point the camera at a friend's Quorvel code.", "Add friend",
       WAction::scanCode},
  };
  for (const Button& button : buttons)
    registry.registerControl(
        {.kind = button.kind,
         .displayName = button.displayName,
         .description = button.description,
         .view = [label = std::string(button.label), action = button.action](const ControlContext&) {
           // The lambda is no coroutine itself; it hands its action by value to openShortcut,
           // whose own frame then holds it. The running coroutine therefore does not depend on the
           // lambda staying alive.
           return ControlButton(label, std::string(symbolName(action)), [action] { return openShortcut(action); });
         }});
  // Placed without a choice, the configurable shortcut runs "Free together", labelled with that action's short title.
  registry.registerControl({.kind = "Quorvel.Control.Shortcut",
                            .displayName = "Quorvel shortcut",
                            .description = "Scan a timetable, new event, free together, the menu\u2026 you choose.",
                            .view = [](const ControlContext&) {
                              // Title, symbol and tap all read this one constant, so the face
                              // cannot promise something other than what the tap does.
                              const WAction action = WAction::freeTogether;
                              return ControlButton(std::string(shortTitle(action)), std::string(symbolName(action)),
                                                   [action] { return openShortcut(action); });
                            }});
  registry.registerControl({.kind = "Quorvel.Control.PauseSharing",
                            .displayName = "Pause sharing",
                            .description = "Hide your schedule from friends for a while, then share it again.",
                            .view = [](const ControlContext& context) {
                              // The preview flag is tested first, so drawing the gallery does not
                              // read the store at all.
                              return PauseSharingToggle(!context.isPreview && pauseSharingCurrentValue(),
                                                        context.isPreview);
                            }});
  registry.registerControl({.kind = "Quorvel.StudentCardControl",
                            .displayName = "Student card",
                            .description = "Open your digital student card.",
                            .view = [](const ControlContext&) {
                              // Kept out of the table because its symbol is given directly and its
                              // tap performs an intent without an action. It leaves the route
                              // "card", where the Show card button leaves "do/present-card".
                              return ControlButton("Student card", "creditcard", [] { return openCard(); });
                            }});
}

}  // namespace quorvel
