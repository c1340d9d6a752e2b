#include "platform/notifications/notification_overlay.h"

#include "platform/foundation/base64.h"
#include "platform/ui/view/views.h"

namespace quorvel {

using namespace views;

namespace {

constexpr double senderPhotoSize = 38;

// The page address of a picture as it was downloaded: its type from its first bytes, so
// the browser takes it whichever of the usual formats it is.
std::string pictureDataURL(const std::string& bytes) {
  std::string type = "image/png";
  if (bytes.starts_with("\xFF\xD8")) type = "image/jpeg";
  else if (bytes.starts_with("GIF8")) type = "image/gif";
  else if (bytes.starts_with("RIFF") && bytes.size() >= 12 && bytes.compare(8, 4, "WEBP") == 0) type = "image/webp";
  return "data:" + type + ";base64," + base64::encode(bytes);
}

// A message from a person shows who sent it, with their photo where one came.
std::optional<View> SenderPhoto(const NotificationContent& content) {
  if (!content.communication || !content.communication->sender.imageBytes) return std::nullopt;
  const CommunicationContext::Sender& sender = content.communication->sender;
  return BitmapImage(pictureDataURL(*sender.imageBytes), ContentMode::fill)
      .frame({.width = senderPhotoSize, .height = senderPhotoSize})
      .clipShape(Shape::circle())
      .accessibilityLabel("Photo of " + sender.displayName);
}

View Banner(UserNotificationCenter& center, const DeliveredNotification& notification) {
  const std::string identifier = notification.request.identifier;
  const NotificationContent& content = notification.request.content;
  Views lines;
  if (!content.title.empty()) lines.push_back(Text(content.title).font(Font::system(TextStyle::headline)).lineLimit(1));
  if (!content.subtitle.empty())
    lines.push_back(
        Text(content.subtitle).font(Font::system(TextStyle::subheadline).weight(FontWeight::semibold)).lineLimit(1));
  if (!content.body.empty())
    lines.push_back(Text(content.body).font(Font::system(TextStyle::subheadline)).lineLimit(4));
  Views row;
  if (std::optional<View> photo = SenderPhoto(content)) row.push_back(std::move(*photo));
  row.push_back(VStack(2, HorizontalAlignment::leading, std::move(lines))
                    .frame({.maxWidth = infinity, .alignment = Alignment::leading()}));
  View banner = Button(HStack(10, VerticalAlignment::center, std::move(row)),
                       [&center, identifier] { center.tapBanner(identifier); });
  buttonStyle(banner, "press");
  return banner.padding(EdgeInsets{10, 14, 10, 14})
      .frame({.maxWidth = 420})
      .background(Material::regular, Shape::roundedRectangle(16))
      .shadow(Color::black().opacity(0.18), 12, 0, 4)
      .accessibilityLabel("Notification: " + content.title)
      .contextMenu([&center, identifier] {
        return Views{
            Button("Notification Settings", [&center, identifier] { center.openSettings(identifier); }),
            Button("Close", [&center, identifier] { center.dismissBanner(identifier); }),
        };
      })
      .transition(Transition::move(Edge::top));
}

// The app icon's badge, where the window shows it: a count chip in the top trailing
// corner. The page finds it by its identity to put the count in the document title.
View BadgeChip(int count) {
  const std::string text = std::to_string(count);
  return Text(text)
      .font(Font::system(13, FontWeight::semibold))
      .monospacedDigit()
      .foregroundStyle(Color::white())
      .padding(EdgeInsets{2, 7, 2, 7})
      .frame({.minWidth = 22})
      .background(Color::systemRed(), Shape::capsule())
      .accessibilityLabel("App badge: " + text)
      .id("app-badge");
}

// The settings page of the app's notifications: allowing is the one thing it changes.
PermissionPageContent SettingsPage(UserNotificationCenter& center) {
  Binding<bool> allowed(
      [&center] {
        return center.authorizationStatus() != AuthorizationStatus::notDetermined &&
               center.authorizationStatus() != AuthorizationStatus::denied;
      },
      [&center](bool allow) {
        center.setAuthorizationStatus(allow ? AuthorizationStatus::authorized : AuthorizationStatus::denied);
      });
  return {.title = "Notifications",
          .switchLabel = "Allow Notifications",
          .footer = "Quorvel can send reminders, meetup news and messages from friends.",
          .allowed = std::move(allowed)};
}

}  // namespace

View NotificationOverlay(UserNotificationCenter& center) {
  return Component([&center](ViewContext&) {
    const auto& banners = center.banners();
    Views shown = ForEach(
        banners, [](const DeliveredNotification& notification) { return "banner-" + notification.request.identifier; },
        [&center](const DeliveredNotification& notification) { return Banner(center, notification); });
    // Closing the prompt answers nothing by itself; only its two buttons do.
    Binding<bool> asking([&center] { return center.isAskingForAuthorization(); }, [](bool) {});
    const bool anyBanner = !banners.empty();
    View overlay = VStack(8, HorizontalAlignment::center, std::move(shown))
                       .padding(EdgeInsets{12, 12, 0, 12})
                       .frame({.maxWidth = infinity, .alignment = Alignment::top()});
    // Without a banner its empty strip across the window's top must not take the taps
    // meant for what lies under it (the menu bar's menus).
    overlay.allowsHitTesting(anyBanner);
    // On the full-width frame, so the chip keeps to the corner while no banner widens the
    // overlay; inside a stack, because the root of an overlay takes the overlay's path, not
    // its identity. Taps go through it to the window's own controls.
    if (center.badgeCount() > 0)
      overlay.overlay(VStack(0, HorizontalAlignment::trailing, {BadgeChip(center.badgeCount())})
                          .padding(EdgeInsets{10, 0, 0, 12})
                          .allowsHitTesting(false),
                      Alignment::topTrailing());
    presentPermissionPage(overlay, center.permissionPage(), [&center] { return SettingsPage(center); });
    return overlay.alert(
        "\u201CQuorvel\u201D Would Like to Send You Notifications", asking,
        {View::DialogButton{"Don\u2019t Allow", View::DialogButton::Role::cancel,
                            [&center] { center.answerAuthorizationPrompt(false); }},
         View::DialogButton{"Allow", View::DialogButton::Role::standard,
                            [&center] { center.answerAuthorizationPrompt(true); }}},
        "Notifications may include alerts, sounds and icon badges. These can be configured in Settings.");
  });
}

}  // namespace quorvel
