/*
 * Shows one permission prompt in two layouts that share the bell, the explanation, the button
 * labels and a single routine. Continue starts a task that reads the current status, then either
 * opens the settings page or asks the system, stores the answer in the profile and the onboarding
 * state, and closes the prompt last. Not now goes straight to the closing step. While the task
 * runs, the view's own `working` state keeps Continue disabled; the permission routine itself
 * works on the model alone and needs nothing from the view.
 */
#include "screens/22-profile/notifications_prompt.h"

#include "app/model/app_model_key.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/push/remote_notifications.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/view_context.h"
#include "services/notifications/reminder_scheduling.h"
#include "stores/onboarding_store.h"
#include "ui/kit/glass_refresh.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

constexpr std::string_view explanation =
    "Allow notifications to get a heads up before each class, live updates on your lock screen, and a note when a friend "
    "shares their schedule.";

// Glass from system version 26 on, the regular material before.
Fill surface(int systemVersion) {
  // Version 26 itself already gets glass; 25 still gets the material.
  if (systemVersion >= 26) return Glass{};
  return Material::regular;
}

// The symbol and its round frame are sized separately, 34 in 76 for the sheet and 40 in 84 for the
// card. The icon is decoration, so it is hidden from accessibility.
View bellIcon(int systemVersion, double symbolSize, double frameSize) {
  View icon = views::Image("bell.badge.fill")
                  .font(Font::system(symbolSize))
                  .foregroundStyle(Theme::shared().accentColor())
                  .frame({.width = frameSize, .height = frameSize})
                  .background(surface(systemVersion), Shape::circle())
                  .accessibilityHidden();
  return GlassRefresh(std::move(icon));
}

// `working` is set by the task itself in the sheet and before it in the card.
void startPermissionRoutine(AppModel& model, State<bool> working) {
  // The capture is weak, so a task still waiting for the first status read does not keep the model
  // alive by itself.
  model.startTask([weakModel = model.weak_from_this(), working]() -> Awaitable<void> {
    working.set(true);
    co_await requestNotificationPermission(weakModel);
    // Also reached when the request returned early, for a denied status or a model that is gone,
    // so Continue never stays disabled after the routine has ended.
    working.set(false);
  });
}

View notNowButton(AppModel& model, double minHeight) {
  return Button(Text("Not now")
                    .font(Font::system(TextStyle::body))
                    .fontWeight(FontWeight::semibold)
                    .foregroundStyle(Theme::shared().accentColor())
                    .frame({.maxWidth = infinity, .minHeight = minHeight}),
                [&model] { closeNotificationsPrompt(model); });
}

View continueButton(AppModel& model, State<bool> working, double minHeight) {
  View button =
      Button(notificationsContinueLabel(minHeight), [&model, working] { startPermissionRoutine(model, working); });
  buttonStyle(button, "custom");
  // Reading the state here ties the button to the running task: as long as the answer is pending,
  // another tap cannot start a second request.
  button.disabled(working.get());
  return button;
}

}  // namespace

// A component rather than a plain view, because the label depends on the system version and the
// colour traits of the place where it is shown. It draws only the look; each caller wraps it in
// its own button and passes the height, 52 in the sheet and 50 in the card.
View notificationsContinueLabel(double minHeight) {
  return Component([minHeight](ViewContext& context) {
    const Environment& environment = context.environment();
    View label = Text("Continue")
                     .font(Font::system(TextStyle::body))
                     .fontWeight(FontWeight::semibold)
                     .foregroundStyle(Theme::accentForegroundColor())
                     .frame({.maxWidth = infinity, .minHeight = minHeight});
    const DynamicColor accent = Theme::shared().accentColor();
    if (environment.systemVersion >= 26) {
      // The tint is resolved against the current traits before it goes into the glass, whereas the
      // plain background below takes the dynamic colour as it is.
      label.background(Glass{.tint = accent.opacity(0.9).resolved(environment.colorTraits()), .interactive = true},
                       Shape::capsule());
    } else {
      label.background(accent.opacity(0.81), Shape::capsule());
    }
    return GlassRefresh(std::move(label));
  });
}

// Reads the status afresh instead of using the model's stored one, which may be older than a
// change made in the settings. Only a denied status leaves early without recording anything; any
// other one goes on to the request, and its result becomes the value of both switches.
Awaitable<void> requestNotificationPermission(std::weak_ptr<AppModel> weakModel) {
  const AuthorizationStatus status = co_await notificationAuthorizationStatus();
  // Locked only after the first wait, since the model may have gone during it. From here on the
  // shared pointer keeps the model alive across the remaining waits, so the answer can be stored
  // however long the user takes.
  std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  if (status == AuthorizationStatus::denied) {
    // The notification centre keeps the app's settings page, as the system's settings app would.
    UserNotificationCenter::current().openSettingsPage();
    closeNotificationsPrompt(*model);
    co_return;
  }
  // A request that fails yields no value and counts as a refusal, so the code below has just two
  // outcomes to record.
  const bool granted = (co_await bestEffort(UserNotificationCenter::current().requestAuthorization())).value_or(false);
  if (granted) registerForRemoteNotifications();
  // Refreshed before the prompt closes, so that the switches' check finds the new status and does
  // not present the prompt again.
  co_await model->refreshNotificationStatus();
  // The profile is copied after the last wait, and so is the onboarding state below. Copied
  // earlier, they would write back old values over edits made while the system's question was
  // open.
  Profile profile = model->profile.profile();
  profile.reminders = granted;
  model->profile.setProfile(std::move(profile));
  OnboardingState state = model->onboarding.state();
  state.liveUpdates = granted;
  model->onboarding.setState(std::move(state));
  closeNotificationsPrompt(*model);
}

void closeNotificationsPrompt(AppModel& model) {
  // The id has to be read while the sheet is still set, because `shown` refers to the model's own
  // value, which the next step clears. With no sheet up, only the clearing runs.
  if (const std::optional<AppSheet>& shown = model.sheet.get()) model.finishSheet(shown->id());
  model.sheet.set(std::nullopt);
}

View NotificationsPromptSheet() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const bool wide = context.environment().isWide;
    const int systemVersion = context.environment().systemVersion;
    // No operation sets it: the note stays for a later use of the prompt.
    const State<bool> denied = context.state("denied", false);
    const State<bool> working = context.state("working", false);
    Views children{bellIcon(systemVersion, 34, 76).padding(Edges::top, wide ? 4 : 18),
                   Text(std::string(explanation))
                       .font(Font::system(TextStyle::body))
                       .foregroundStyle(Theme::mutedColor())
                       .multilineTextAlignment(HorizontalAlignment::center)
                       .fixedSize(Axis::vertical)
                       .padding(Edges::horizontal, 8)
                       .padding(Edges::top, 18)};
    if (denied.get())
      children.push_back(Text("You can turn notifications on later in Profile.")
                             .font(Font::system(TextStyle::footnote))
                             .fontWeight(FontWeight::semibold)
                             .foregroundStyle(Theme::shared().accentColor())
                             .multilineTextAlignment(HorizontalAlignment::center)
                             .padding(Edges::top, 12));
    children.push_back(Spacer(20));
    children.push_back(continueButton(model, working, 52));
    children.push_back(notNowButton(model, 48).padding(Edges::top, 4));
    View column = VStack(0, HorizontalAlignment::center, std::move(children));
    column.padding(EdgeInsets{0, 20, 12, 20});
    // Only the compact layout adds a navigation bar, which carries the title; the wide one returns
    // the bare column.
    if (wide) return column;
    return NavigationStack(std::move(column).navigationTitle("Stay on top of your classes"));
  });
}

View MacNotificationsCard() {
  return Component([](ViewContext& context) {
    AppModel& model = appModel(context);
    const int systemVersion = context.environment().systemVersion;
    const State<bool> working = context.state("working", false);
    View continuing = Button(notificationsContinueLabel(50), [&model, working] {
      // Set in the tap itself, so Continue is disabled before the task gets its first turn; the
      // routine setting it again changes nothing.
      working.set(true);
      startPermissionRoutine(model, working);
    });
    buttonStyle(continuing, "custom");
    continuing.disabled(working.get());
    const LinearGradient border{.stops = {{Color::white().opacity(0.22), 0}, {Color::white().opacity(0.04), 1}}};
    View card = VStack(0, HorizontalAlignment::center,
                       {bellIcon(systemVersion, 40, 84),
                        Text("Stay on top of your classes")
                            .font(Font::system(TextStyle::title3))
                            .fontWeight(FontWeight::semibold)
                            .tracking(-0.2)
                            .multilineTextAlignment(HorizontalAlignment::center)
                            .accessibilityHeader()
                            .padding(Edges::top, 20),
                        Text(std::string(explanation))
                            .font(Font::system(TextStyle::body))
                            .foregroundStyle(Theme::mutedColor())
                            .multilineTextAlignment(HorizontalAlignment::center)
                            .fixedSize(Axis::vertical)
                            .padding(Edges::top, 10),
                        Text("Next, macOS will ask you to confirm. You can change it later in Profile.")
                            .font(Font::system(TextStyle::footnote))
                            .foregroundStyle(Theme::mutedColor())
                            .multilineTextAlignment(HorizontalAlignment::center)
                            .padding(Edges::top, 10),
                        std::move(continuing).padding(Edges::top, 24), notNowButton(model, 44).padding(Edges::top, 2)});
    // The padding is applied inside the frame, so it counts towards the 420 points: 420 - 2 * 28
    // leaves 364 for the content.
    card.padding(28)
        .frame({.width = 420})
        .background(surface(systemVersion), Shape::roundedRectangle(32))
        .border(border, 1, Shape::roundedRectangle(32))
        .shadow(Color::black().opacity(0.4), 30, 0, 12)
        .transition(Transition::opacity().combined(Transition::scale(0.94)));
    // The backdrop has no action of its own, so a tap beside the card does not answer or close the
    // prompt.
    View backdrop = Rectangle().fill(Color::black().opacity(0.4)).accessibilityHidden();
    return ZStack({std::move(backdrop), std::move(card)})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .environment<AppModelKey>(&model);
  });
}

}  // namespace quorvel
