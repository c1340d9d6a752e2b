#include "widgets/controls/control_widgets.h"

#include <string>

#include "model/friends_state.h"
#include "model/shared_storage.h"
#include "platform/ui/view/views.h"

namespace quorvel {

using namespace views;

namespace {

// A button of a label and symbol that opens the app at `route` through the hand-off.
View ControlButton(const std::string& label, const std::string& symbol, const std::string& route) {
  View button = Link(VStack(6, HorizontalAlignment::center, {
                                   views::Image(symbol).font(Font::system(22, FontWeight::semibold)),
                                   Text(label).font(Font::system(TextStyle::caption)).lineLimit(1),
                               })
                         .frame({.width = 92, .height = 92})
                         .background(Color::white().opacity(0.16), Shape::roundedRectangle(22)),
                     "quorvel://" + route);
  return button.accessibilityLabel(label);
}

// Drawn from the stored value; the preview in the gallery is always off.
View PauseSharingToggle(bool isOn) {
  const std::string label = isOn ? "Sharing paused" : "Sharing on";
  return VStack(6, HorizontalAlignment::center, {
                       views::Image(isOn ? "eye.slash" : "person.2").font(Font::system(22, FontWeight::semibold)),
                       Text("Pause sharing").font(Font::system(TextStyle::caption)).fontWeight(FontWeight::semibold).lineLimit(1),
                       Text(label).font(Font::system(TextStyle::caption2)).lineLimit(1),
                   })
      .foregroundStyle(isOn ? Fill{Color::white()} : Fill{Color::systemOrange()})
      .frame({.width = 92, .height = 92})
      .background(isOn ? Color::systemOrange() : Color::white().opacity(0.16), Shape::roundedRectangle(22))
      .accessibilityLabel("Pause sharing")
      .accessibilityValue(label);
}

}  // namespace

bool pauseSharingCurrentValue() {
  const std::optional<FriendsState> state = loadStored<FriendsState>("quorvel.friends.v1");
  return state && state->paused;
}

void registerControlWidgets(WidgetRegistry& registry) {
  struct Button {
    const char* kind;
    const char* displayName;
    const char* description;
    const char* label;
    const char* symbol;
    const char* route;
  };
  // The routes of the shortcut actions each button runs; the student-card button opens the card itself.
  const Button buttons[] = {
      {"Quorvel.Control.SnapEvent", "Event from a photo",
       "Photograph a poster or a ticket and it becomes an event. Great on the Action button.", "Snap event", "camera.viewfinder",
       "do/scan-event"},
      {"Quorvel.Control.PresentCard", "Show student card", "Your student card full screen, ready at the door.", "Show card",
       "rectangle.portrait.and.arrow.forward", "do/present-card"},
      {"Quorvel.Control.MyCode", "My QR code", "Show your code so a friend can add you.", "My QR code", "qrcode", "do/my-code"},
      {"Quorvel.Control.ScanCode", "Scan a friend's code", "Point the camera at a friend's Quorvel code.", "Add friend",
       "qrcode.viewfinder", "do/scan-code"},
      {"Quorvel.Control.Shortcut", "Quorvel shortcut", "Scan a timetable, new event, free together, the menu\u2026 you choose.",
       "Free time", "circle.circle", "free"},
  };
  for (const Button& button : buttons)
    registry.registerControl({.kind = button.kind,
                              .displayName = button.displayName,
                              .description = button.description,
                              .view = [label = std::string(button.label), symbol = std::string(button.symbol),
                                       route = std::string(button.route)](const ControlContext&) {
                                return ControlButton(label, symbol, route);
                              }});
  registry.registerControl({.kind = "Quorvel.Control.PauseSharing",
                            .displayName = "Pause sharing",
                            .description = "Hide your schedule from friends for a while, then share it again.",
                            .view = [](const ControlContext& context) {
                              return PauseSharingToggle(!context.isPreview && pauseSharingCurrentValue());
                            }});
  registry.registerControl({.kind = "Quorvel.StudentCardControl",
                            .displayName = "Student card",
                            .description = "Open your digital student card.",
                            .view = [](const ControlContext&) { return ControlButton("Student card", "creditcard", "card"); }});
}

}  // namespace quorvel
