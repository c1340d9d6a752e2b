#include "app/model/app_model.h"

#include <cstdlib>

#include "app/model/write_outbox.h"
#include "backend/auth_service.h"
#include "model/app_clock.h"
#include "model/exam_store.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "platform/bundle/bundle.h"
#include "platform/container/container.h"
#include "platform/defaults/defaults.h"
#include "platform/foundation/uuid.h"
#include "platform/notifications/user_notification_center.h"
#include "services/calendar/apple_calendar_service.h"
#include "stores/card_store.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"
#include "stores/menu_store.h"
#include "stores/notification_feed_store.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"
#include "stores/profile_store.h"
#include "stores/scan_consent.h"
#include "stores/school_directory.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

constexpr std::string_view getAppDismissedKey = "macGetAppDismissed";

// The platform of the app offers no alternate icons until the shell gives the host's.
class NoAlternateAppIcons final : public AlternateAppIcons {
public:
  bool supportsAlternateIcons() const override { return false; }
  std::optional<std::string> alternateIconName() const override { return std::nullopt; }
  bool setAlternateIconName(const std::optional<std::string>&) override { return false; }
};

// The stores read the container while they are built, so the home is chosen first.
AppModelSettings pointedAtHome(AppModelSettings settings) {
  if (settings.home) container::pointAt(*settings.home);
  return settings;
}

std::filesystem::path schoolsSeedFile(const AppModelSettings& settings) {
  if (settings.schoolsSeed) return *settings.schoolsSeed;
  return Bundle::main().url("Schools", "json").value_or(std::filesystem::path());
}

std::shared_ptr<AppleCalendarService> makeAppleCalendarService(const AppModelSettings& settings) {
  auto store = std::make_unique<EventStore>(settings.calendarRoot.value_or(calendarRoot()),
                                            container::appGroupContainer() / "calendar-access.json");
  return std::make_shared<AppleCalendarService>(std::move(store), [] { return Theme::shared().accentColor().light; });
}

}  // namespace

struct AppModel::StoresAndServices {
  StoresAndServices(const AppModelSettings& settings, AlternateAppIcons& ownAppIcons)
      : profile(settings.theme ? *settings.theme : Theme::shared(),
                settings.appIcons ? *settings.appIcons : ownAppIcons),
        clock(AppClock::create()),
        auth(settings.backend.value_or(BackendConfiguration::fromBuildSettings())),
        appleCal(makeAppleCalendarService(settings)),
        outbox(container::appGroupContainer() / "Outbox"),
        schools(schoolsSeedFile(settings)) {}

  ScheduleStore schedule;
  ExamStore exams;
  FriendsStore friends;
  ProfileStore profile;
  CardStore card;
  OnboardingStore onboarding;
  NotificationFeedStore feed;
  MeetupStore meetups;
  NotificationPrefsStore notifPrefs;
  MeetupReminderStore meetupReminders;
  ScanConsent scanConsent;
  MeetupChatStore chat;
  MenuStore menu;
  std::shared_ptr<AppClock> clock;
  AuthService auth;
  std::shared_ptr<AppleCalendarService> appleCal;
  WriteOutbox outbox;
  SchoolDirectory schools;
};

std::shared_ptr<AppModel> AppModel::create(AppModelSettings settings) {
  auto model = std::make_shared<AppModel>(PassKey{}, std::move(settings));
  model->installCallbacks();
  model->installWidgetActionHandler();
  model->showPendingWrites();
  // The stored photos are read and decoded off the main queue; views show them once read.
  model->startTask(model->profile.loadPhoto());
  model->startTask(model->card.loadPhotos());
  return model;
}

AppModel::AppModel(PassKey, AppModelSettings chosen)
    : settings(pointedAtHome(std::move(chosen))),
      delays(settings.clock ? *settings.clock : Clock::shared()),
      ownAppIcons(std::make_unique<NoAlternateAppIcons>()),
      storesAndServices(std::make_unique<StoresAndServices>(settings, *ownAppIcons)),
      schedule(storesAndServices->schedule),
      exams(storesAndServices->exams),
      friends(storesAndServices->friends),
      profile(storesAndServices->profile),
      card(storesAndServices->card),
      onboarding(storesAndServices->onboarding),
      feed(storesAndServices->feed),
      meetups(storesAndServices->meetups),
      notifPrefs(storesAndServices->notifPrefs),
      meetupReminders(storesAndServices->meetupReminders),
      scanConsent(storesAndServices->scanConsent),
      chat(storesAndServices->chat),
      menu(storesAndServices->menu),
      clock(storesAndServices->clock),
      auth(storesAndServices->auth),
      appleCal(storesAndServices->appleCal),
      outbox(storesAndServices->outbox),
      schools(storesAndServices->schools),
      storedGetAppButtonDismissed(Defaults::standard().boolean(getAppDismissedKey)) {
  // The exam and meetup stores have no loading constructor of their own.
  exams.loadSaved();
  meetups.load();
  // The process's notification centre reads its file as it is made: here, as the app starts,
  // rather than where the page's work first uses it (a sign-out, a device reset).
  (void)UserNotificationCenter::current();
}

AppModel::~AppModel() {
  // Subscriptions and pending delays end with the model; queued writes run on their own.
  for (const Task* task : {&kitTask.get(), &toastTask.get(), &profileSync.get(), &friendsLive.get(),
                           &friendsRefresh.get(), &chatLive.get(), &scheduleLive.get(), &scheduleLiveRefreshTask.get(),
                           &cardDetailsDebounce.get(), &reminderTask.get()})
    task->cancel();
  disconnectPushRelay();
}

FriendDirectory& AppModel::friendDirectory() const {
  return settings.friendDirectory ? *settings.friendDirectory : FriendDirectory::shared();
}

Task AppModel::startTask(Awaitable<void> work) { return screenTasks.start(std::move(work)); }

Task AppModel::startTask(std::function<Awaitable<void>()> makeWork) { return screenTasks.start(std::move(makeWork)); }

// The flag stays true while the feed page lies over the tabs; the page, a tab switch
// and opening an item's target close it.
void AppModel::setFeedOpen(bool open) {
  storedFeedOpen.set(open);
  if (open) tab.set(AppTab::notifications);
}

void AppModel::setMenuOpen(bool open) {
  storedMenuOpen.set(open);
  if (!open) return;
  storedMenuOpen.set(false);
  if (!menuAvailable()) return;
  storedFeedOpen.set(false);
  tab.set(AppTab::menu);
}

void AppModel::setCardOpen(bool open) {
  storedCardOpen.set(open);
  if (!open) return;
  storedCardOpen.set(false);
  storedFeedOpen.set(false);
  tab.set(AppTab::card);
}

void AppModel::setGetAppButtonDismissed(bool dismissed) {
  storedGetAppButtonDismissed.set(dismissed);
  Defaults::standard().setBoolean(getAppDismissedKey, dismissed);
}

bool AppModel::isSignedIn() const {
  // Both are read as an observer reads them, so a view that asks follows either.
  const bool session = onboarding.session();
  const bool knownUser = auth.userID().get().has_value();
  return session && knownUser;
}

bool AppModel::schoolHasFeature(std::string_view feature) const {
  const OnboardingState& state = onboarding.state();
  if (state.schoolVerified != true) return false;
  const std::optional<SchoolInfo> school = schools.school(state.schoolSlug);
  if (!school) return false;
  for (const std::string& offered : school->features)
    if (offered == feature) return true;
  return false;
}

std::set<std::string> AppModel::blockedAccountIDs() const {
  std::set<std::string> ids;
  for (const BlockedUser& entry : blocked.get())
    if (entry.isAccount) ids.insert(entry.id);
  return ids;
}

}  // namespace quorvel
