#pragma once
// The app's one state and coordinator. It owns every store and service for the life of
// the process, holds the navigation state (tab, calendar mode, sheets on screen and
// parked, panel work, the toast), the hand-overs between screens, and the handles of
// the work it starts (debounces, the write queues to the backend, live subscriptions).
// Views read it and call its methods; the stores report their changes to it through the
// callbacks it installs. It lives in a `std::shared_ptr`. The callbacks it installs and its
// delayed and queued work (debounces, delays, the write queues, live channels) hold it
// weakly, so a released model turns them into no-ops. The work its methods return for a
// caller to await (`pullSchedule`, `refreshMenu`, `restoreAccount`…) holds it strongly while
// it runs, as it uses the model's parts across its waits; run in the model's task set
// (`startTask`), it is cancelled when the model goes. Main queue only.
//
//   std::shared_ptr<AppModel> model = AppModel::create();
//   model->presentSheet(AppSheet{AppSheet::Plain::invite});
//   Subscription redraw = model->tab.observe([] { render(); });
//
// Plain observable state is a public `Observed` member (`model->tab.set(AppTab::exams)`);
// state whose assignment does more has a getter and a setter (`setFeedOpen(true)` opens
// the feed). The sign-out reset, bootstrap, deep links, friends, meetups and chat actions
// are the model's too and join it in files named after them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/account_restore.h"
#include "app/model/app_sheet.h"
#include "app/model/app_tab.h"
#include "app/model/block_email_outcome.h"
#include "app/model/blocked_user.h"
#include "app/model/friend_code_outcome.h"
#include "app/model/friends_route.h"
#include "app/model/invite_outcome.h"
#include "app/model/meetup_send_outcome.h"
#include "app/model/onboarding_outcome.h"
#include "app/model/read_order.h"
#include "app/model/report_outcome.h"
#include "app/model/report_reason.h"
#include "app/model/toast.h"
#include "backend/answer.h"
#include "backend/backend_configuration.h"
#include "model/friends_state.h"
#include "platform/foundation/date.h"
#include "platform/graphics/color.h"
#include "platform/image/image.h"
#include "platform/notifications/authorization_status.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "platform/runtime/task.h"
#include "platform/runtime/task_set.h"
#include "stores/notification_prefs.h"

namespace quorvel {

// The getting-started tutorial's steps (app/model/tutorial_step.h).
enum class TutorialStep;
// The two write queues (app/model/planner_change.h).
enum class WriteQueueKind;
// The stores and services the model owns: a source that reads one includes its header,
// so a change to one store rebuilds only the screens that use it.
class AppClock;
class AppleCalendarService;
class AuthService;
class CardStore;
class ExamStore;
class FriendsStore;
class MeetupChatStore;
class MeetupReminderStore;
class MeetupStore;
class MenuStore;
class NotificationFeedStore;
class NotificationPrefsStore;
class OnboardingStore;
class ProfileStore;
class ScanConsent;
class ScheduleStore;
class SchoolDirectory;
class WriteOutbox;
// The values the model's operations take and give, each from its own header.
class AlternateAppIcons;
class Clock;
class FriendDirectory;
class Theme;
class Url;
struct AnswersRow;
struct CalendarEvent;
struct ChatMessage;
struct ClassItem;
struct Exam;
struct ExportItem;
struct FriendPlanRow;
struct FriendRow;
struct FriendSlotRow;
struct Meetup;
struct MeetupMessageRow;
struct NotifTarget;
struct NotificationRoute;
struct PlannerChange;
struct PlannerState;
struct Profile;
struct ProfileRow;
struct WidgetAction;

// What a test chooses; every default is what the app runs with.
struct AppModelSettings {
  // The app-group container of this device; none keeps the environment's.
  std::optional<std::filesystem::path> home;
  // The backend service and the keychain item of its session; none takes the build's.
  std::optional<BackendConfiguration> backend;
  // What the model's delays sleep on; none takes the shared clock.
  Clock* clock = nullptr;
  // Where the profile's accent and the appearance go; none takes the app's shared theme.
  Theme* theme = nullptr;
  // The app's alternate icons; none means the platform offers none.
  AlternateAppIcons* appIcons = nullptr;
  // The bundled "Schools.json"; none takes the bundle's.
  std::optional<std::filesystem::path> schoolsSeed;
  // The device calendar's folder; none takes the setting (`calendarRoot()`).
  std::optional<std::filesystem::path> calendarRoot;
  // Where the friends' accounts go; none takes the process's one directory. Tests that
  // run several users in one process give each model its own.
  FriendDirectory* friendDirectory = nullptr;
};

class AppModel final : public std::enable_shared_from_this<AppModel> {
public:
  enum class PanelWork { reading, ready };
  enum class ExamSheetStage { source, staging, full };

  // A backend call made while the model exists.
  using ServiceWrite = std::function<Awaitable<void>(AuthService&)>;
  // A job of the card queue; it runs only while the model exists.
  using CardJob = std::function<Awaitable<void>(AppModel&)>;

  // Builds the stores and services in their order, loads the saved values, then
  // installs the store callbacks, which need the model's shared pointer.
  static std::shared_ptr<AppModel> create(AppModelSettings settings = {});
  ~AppModel();
  AppModel(const AppModel&) = delete;
  AppModel& operator=(const AppModel&) = delete;

private:
  struct PassKey {};
  const AppModelSettings settings;
  Clock& delays;
  std::unique_ptr<AlternateAppIcons> ownAppIcons;

public:
  AppModel(PassKey, AppModelSettings settings);

private:
  // Owns the stores and services below (app_model.cpp), which are built in its order.
  struct StoresAndServices;
  std::unique_ptr<StoresAndServices> storesAndServices;

public:
  // --- Stores and services, in the order they are built ---
  ScheduleStore& schedule;
  ExamStore& exams;
  FriendsStore& friends;
  ProfileStore& profile;
  CardStore& card;
  OnboardingStore& onboarding;
  NotificationFeedStore& feed;
  MeetupStore& meetups;
  NotificationPrefsStore& notifPrefs;
  MeetupReminderStore& meetupReminders;
  ScanConsent& scanConsent;
  MeetupChatStore& chat;
  MenuStore& menu;
  std::shared_ptr<AppClock>& clock;
  AuthService& auth;
  std::shared_ptr<AppleCalendarService>& appleCal;
  // The planner and exam changes each account made here that the backend has not taken yet.
  WriteOutbox& outbox;
  SchoolDirectory& schools;

  // --- Navigation and state ---
  Observed<std::vector<BlockedUser>> blocked;
  Observed<AppTab> tab{AppTab::today};
  Observed<CalendarMode> calendarMode{CalendarMode::month};
  Observed<std::optional<Date>> calendarFocus;
  Observed<bool> eventScanPending{false};
  Observed<bool> cardPresentPending{false};
  Observed<ExamSheetStage> examSheetStage{ExamSheetStage::source};
  Observed<bool> scanSheetCompact{true};
  Observed<std::optional<AppSheet>> sheet;
  Observed<std::vector<AppSheet>> parkedSheets;
  Observed<std::map<AppTab, bool>> scanBadges;
  Observed<std::map<std::string, PanelWork>> panelWork;
  Observed<std::map<std::string, std::string>> rejectedDraft;
  Observed<bool> kitOpen{false};

  // True while the feed page lies over the tabs; setting it true also makes the tab
  // notifications.
  bool feedOpen() const { return storedFeedOpen.get(); }
  void setFeedOpen(bool open);
  // Setting true opens the cafeteria tab when the school offers the menu, else nothing.
  bool menuOpen() const { return storedMenuOpen.get(); }
  void setMenuOpen(bool open);
  Observed<bool> getAppOpen{false};
  // Kept under "macGetAppDismissed" in the standard defaults on every assignment.
  bool getAppButtonDismissed() const { return storedGetAppButtonDismissed.get(); }
  void setGetAppButtonDismissed(bool dismissed);

private:
  Observed<bool> storedFeedOpen{false};
  Observed<bool> storedMenuOpen{false};
  Observed<bool> storedGetAppButtonDismissed{false};

public:
  // Setting true is the request "open the student card": it falls back to false and the tab becomes card.
  bool cardOpen() const { return storedCardOpen.get(); }
  void setCardOpen(bool open);

private:
  Observed<bool> storedCardOpen{false};

public:
  Observed<double> inviteSheetHeight{210};
  Observed<bool> isWide{false};
  Observed<ImageRef> pendingScanPhoto;
  Observed<ImageRef> pendingEventPhoto;
  Observed<std::vector<std::filesystem::path>> pendingExamFiles;
  Observed<std::optional<std::string>> pendingEventNotice;
  Observed<FriendsRoute> friendsRoute;
  Observed<bool> todayFocusPending{false};
  Observed<bool> kitHiding{false};

  // The toast on screen; every assignment notifies, an identical one too.
  Observed<std::optional<Toast>> toast{std::nullopt, NotifyPolicy::always};

  Observed<AuthorizationStatus> notificationStatus{AuthorizationStatus::notDetermined};
  Observed<std::optional<std::string>> pushToken;
  Observed<bool> openingFastTrack{false};
  Observed<std::optional<std::string>> chatRequest;
  Observed<std::int64_t> scheduleWrites{0};
  Observed<std::int64_t> examWrites{0};

  // --- Derived values ---
  // The onboarding session flag is set and the backend knows a user.
  bool isSignedIn() const;
  // The school is verified, known to the directory and lists the feature.
  bool schoolHasFeature(std::string_view feature) const;
  bool menuAvailable() const { return schoolHasFeature("menu"); }
  bool lockerAvailable() const { return schoolHasFeature("locker"); }
  std::set<std::string> blockedAccountIDs() const;

  // --- Sheets, panels and navigation ---
  // The tab whose badge a scan sheet's id carries: "scan", "scan-exams", "scan-event".
  // Also called `tabForScanSheet`.
  static std::optional<AppTab> scanTab(std::string_view sheetID);
  // Shows a sheet, parking the one on screen when it is another sheet with panel work.
  void presentSheet(AppSheet sheet);
  void parkSheet();
  // Forgets a sheet whose work is over, wherever it is but on screen.
  void finishSheet(const std::string& id);
  // The close action: parks a sheet with panel work, forgets any other.
  void dismissSheet();
  void setPanelWork(const std::string& id, std::optional<PanelWork> work);
  void updateScanBadge(const std::string& id);
  // Sets `sheet` after the delay, also when the waiting task is cancelled. Also called
  // `presentSheetAfter`.
  Awaitable<void> showSheetAfter(double seconds, AppSheet sheet);
  // The editor of a row of the Today and home screens: its event, its class, or the row itself.
  void openItemEditor(const ClassItem& item);
  void selectTab(AppTab tab);
  void showFriends(FriendsRoute route);
  void openTarget(const NotifTarget& target);

  // --- Work the screens start ---
  // Screen work that may outlive its view (a picture being prepared, a reading, a delay)
  // runs in the model's task set: it ends with the model, cancelled, and a test can wait
  // for it. Screens start it through `WeakAppModel::start` (app/model/weak_app_model.h).
  Task startTask(Awaitable<void> work);
  Task startTask(std::function<Awaitable<void>()> makeWork);
  // Tasks started through `startTask` that have not ended yet.
  std::size_t tasksRunning() const { return screenTasks.running(); }

  // --- Toasts ---
  // A new toast with a new id that stays until another replaces or clears it; a feature
  // shows its toast through `flashToast`, which hides it again.
  void showToast(std::string text, std::optional<std::string> actionTitle = std::nullopt,
                 std::function<void()> action = {});
  // The one way every feature shows a toast: the pending hide is cancelled, the toast is
  // shown with the spring, and a new hide task clears it after `seconds`.
  void flashToast(std::string text, double seconds, std::optional<std::string> actionTitle = std::nullopt,
                  std::function<void()> action = {});

  // --- Schedule sync ---
  // Keeps the change in the outbox with the signed-in account, then sends it behind every
  // earlier schedule change of that account: again and again while the backend cannot be
  // reached (its toast once), dropped with its toast when the backend refuses it. A change
  // the device's storage could not keep says so in a toast and still goes up while the app
  // runs. Nothing happens while signed out.
  void enqueueScheduleWrite(PlannerChange change);
  // Starts sending what the signed-in account's outbox holds (after a restart or a sign-in);
  // nothing while a queue is sending already.
  void resumePendingWrites();
  // The owner's waiting changes over what the stores hold: at start-up (in case the
  // stores' own save did not reach the disk) and when an account is restored.
  void showPendingWrites();
  // Quitting: the live channels end, and each write queue stops after the write under way
  // (one pausing before its next try stops at once). Nothing leaves the outbox before the
  // backend has taken it, so what does not land now goes up at the next start.
  void beginExit();
  // The writes under way and the work of the model's task set (a friend's answer, a
  // reading, a delay) have ended: the app waits for this a moment as it quits.
  bool workSettled() const;
  // The end of quitting: the writes still under way are given up (their changes stay in
  // the outbox) and the task set's work is cancelled, so nothing it started, hanging on a
  // backend that does not answer, keeps the model past the exit.
  void abandonWork();
  // The signed-in user's id in upper case, the form the outbox and the owner record use.
  std::optional<std::string> signedInAccount() const;
  // A change reported by the schedule channel: pulls again 0.5 s after the last one.
  void scheduleLiveRefresh();
  void startScheduleLive();
  // Sign-out and account deletion: ends the live subscriptions and the pending refreshes.
  void stopLiveUpdates();
  // Never fails; shows the backend's answer with the account's waiting changes on top,
  // and drops an answer given before one of this device's writes landed.
  Awaitable<void> pullSchedule();
  Awaitable<void> pullExams();

  // --- Exams ---
  void enqueueExamWrite(PlannerChange change);
  // The timetable's distinct subjects, which scanned exam subjects are matched against.
  std::vector<std::string> matchExamSubject() const;
  // The colour of the first class whose subject has the same tokens, else the accent.
  DynamicColor examColor(const std::optional<std::string>& subject) const;
  // How many distinct pending exams match a subject of the timetable.
  int examMatchCount() const;
  // After a timetable scan: tells how many of its subjects the pending exams hold.
  Awaitable<void> announceExamMatches(double delay);
  void reviewPendingExams();

  // --- Card, profile and photo sync ---
  void enqueueCardJob(ImageRef front, ImageRef back);
  void cardDetailsDebounced();
  void syncCardRemoval();
  void profileSyncDebounced(const Profile& profile);
  void syncProfilePhoto(ImageRef photo);

  // --- Calendar access ---
  // Makes sure of full access to the device calendar before a feature that needs it
  // turns on: re-reads the status, lets the user answer the prompt when undecided (or
  // write-only), else shows the toast that leads to the settings. True with full access.
  Awaitable<bool> ensureCalendarAccess();
  // What the planner puts into the device calendar now (apple_calendar_export.cpp), and
  // its export while signed in with full access; otherwise the device calendar keeps what it holds.
  std::vector<ExportItem> appleCalendarExportItems() const;
  Awaitable<void> syncAppleCalendarExport();

  // --- Deleting the timetable and the exams ---
  void deleteSchedule();
  void deleteAllExams();

  // --- Social: friends, the feed, meetups, chat, blocks and reports, live channels ---
  // Each action reads the backend only while signed in; background refreshes fail
  // silently, the actions tell their failures through toasts or outcome values. Other
  // names some callers use: `inviteFriend` (inviteByEmail), `requestFriendByCode`
  // (addFriendByCode), `handleChatInsert` (receiveChatMessage), `blockedIDs`
  // (blockedAccountIDs).
  FriendDirectory& friendDirectory() const;
  // Friends (friends_actions.cpp): the rebuild from the backend's rows, its debounce,
  // the answers to requests, removal, sharing, friend codes and e-mail invitations.
  Awaitable<void> refreshFriends();
  void applyFriendRows(const std::vector<FriendRow>& rows, const std::vector<FriendSlotRow>& slots,
                       const std::vector<FriendPlanRow>& plans);
  ReadOrder friendReads;
  // A change reported by the friends channel: friends and feed again 0.35 s after the last one.
  void scheduleFriendsRefresh();
  Awaitable<void> respondFriendRequest(std::string ref, Answer accept);
  Awaitable<void> cancelFriendRequest(std::string ref);
  Awaitable<void> removeFriend(std::string id);
  // A failure is only told: the choice stays on the device.
  Awaitable<void> syncSharing(FriendsState::ShareMode shareMode, bool paused, bool sameClass);
  Awaitable<FriendCodeOutcome> addFriendByCode(std::string code);
  Awaitable<InviteOutcome> inviteByEmail(std::string email);
  // A read of the signed-in account's data (session_read.h): its reply, or nothing when it
  // failed or when the session it was asked in ended before the reply came.
  template <class Value>
  Awaitable<std::optional<Value>> readOfSession(Awaitable<Value> read);
  // The feed and the push switches (feed_actions.cpp).
  ReadOrder feedReads;
  Awaitable<void> refreshNotifications();
  // Saved on the device at once; the backend is told when signed in. The backend's copy
  // comes with each friends refresh.
  ReadOrder pushPrefReads;
  void setPushPreference(NotificationPrefs::Push push, bool enabled);
  // Meetups and proposals (meetup_actions.cpp).
  ReadOrder meetupReads;
  Awaitable<void> refreshMeetups();
  Awaitable<void> refreshChatUnread();
  // Shown as answered at once; a failure puts the earlier answer back.
  Awaitable<void> answerInvitation(std::string meetupID, Answer accept);
  // The device's own answer, shown before the backend has it; a list already on its way is older.
  void showMeetupAnswer(std::string_view meetupID, Answer accept);
  // The subject of the first class or exam that the meetup's time overlaps on its day.
  std::optional<std::string> meetupOverlap(const Meetup& meetup) const;
  Awaitable<MeetupSendOutcome> sendMeetup(std::vector<std::string> friendIDs, std::string place, Date start, Date end,
                                          std::string note);
  // Meetup chat (chat_actions.cpp). A sent text shows at once as "sending"; a refused
  // one comes back through `rejectedDraft`.
  Awaitable<void> openChat(std::string meetupID);
  Awaitable<void> loadOlderMessages(std::string meetupID);
  Awaitable<void> sendChatMessage(std::string meetupID, std::string text);
  Awaitable<void> retryChatMessage(std::string meetupID, std::string messageID);
  // Every insert of the chat channel; the meetup id is in lower case.
  void receiveChatMessage(const MeetupMessageRow& row, const std::string& meetupID);
  // After the chat channel was joined again: the latest page of every loaded chat and
  // the unread counts, for the messages that came while the connection was down.
  Awaitable<void> catchUpChat();
  Awaitable<void> deliverChatMessage(std::string meetupID, ChatMessage message);
  // Blocks and reports (safety_actions.cpp). The backend calls the list `list_blocked`.
  ReadOrder blockedReads;
  Awaitable<void> refreshBlocked();
  Awaitable<BlockEmailOutcome> blockEmail(std::string email);
  // True when the backend took the block; `name` is for the toasts only.
  Awaitable<bool> blockUser(std::string userID, std::string name);
  Awaitable<void> unblock(BlockedUser user);
  Awaitable<ReportOutcome> reportUser(std::string userID, ReportReason reason, std::string details,
                                      std::optional<std::string> meetupID, std::optional<std::string> messageID);
  // Live channels (live_subscriptions.cpp): friends and feed rows, chat inserts, and the
  // schedule channel of the schedule sync; each start does nothing while one runs.
  Awaitable<void> startLiveSync();
  void startFriendsLive();
  // Follows the chat of the meetups in the store; started again when that list changes.
  void startChatLive();
  // Keeps the device token and registers it with the backend when signed in; a failed
  // registration is tried again at the next live sync.
  Awaitable<void> registerPushToken(std::string token);
  // The device's place on the backend's push relay (push_relay.cpp): joined with the
  // registered token while signed in, so the backend's pushes reach the notification
  // centre; the session calls `connectPushRelay` once the token is registered and
  // `disconnectPushRelay` when it ends.
  void connectPushRelay();
  void disconnectPushRelay();
  // --- end of social ---

  // --- Tutorial (the getting-started card of the Today screen) ---
  // Derived from the stores on every call, never stored; observed reads.
  bool isTutorialStepDone(TutorialStep step) const;
  int tutorialDoneCount() const;
  // Not dismissed, a step still open and not folded.
  bool isTutorialExpanded() const;
  // Opens what completes the step: a sheet, or the card tab.
  void startTutorialStep(TutorialStep step);
  // Hides the card and offers "Undo" in a toast for 5 s.
  void hideTutorial();
  // The profile's "Tutorial" row: the card back, unfolded, on the today tab.
  void showTutorialAgain();

  // --- Session lifecycle: start-up, account restore, sign-out, onboarding, school and
  // menu, deep links and notification routes, the Student Kit, reminders, widget bridge ---
  // Start-up: back to onboarding without a backend user, else the device and the account
  // are reconciled step by step; never fails.
  Awaitable<void> bootstrapSession();
  Awaitable<void> ensureCardOnServer();
  Awaitable<void> ensureClassesOnServer();
  // The backend's exams first, then those it never took; never fails.
  Awaitable<void> mergeExamsFromServer();
  // Queues the upload of every exam the backend never took, once signed in.
  void uploadLocalOnlyExams();
  // Throws `BackendError` without a user and the profile fetch's error; nothing else.
  Awaitable<AccountRestore> restoreAccount();
  Awaitable<void> pullPlan();
  // Keeps the local data and its owner; the backend session ends shortly after.
  void signOut();
  // From a sign-out until its backend session has ended: the account is still known then,
  // but it is on its way out and nothing may take it up again.
  bool isSigningOut() const { return signOutsRunning > 0; }
  Awaitable<void> signOutBackend(std::optional<std::string> token);
  // True when the account is gone (or there was none); false leaves everything as it was.
  Awaitable<bool> deleteAccount();
  void tearDownLocalSession();
  // Empties every store, file and key that holds a user's data.
  void resetLocalData();
  void applyProfileRow(const ProfileRow& row, const std::optional<AnswersRow>& answers);
  // A failed download leaves the photo and its file as they were.
  Awaitable<void> restoreProfilePhoto(std::string avatarPath);
  Awaitable<void> refreshNotificationStatus();
  Awaitable<void> refreshMenu();
  Awaitable<void> applyMenuAccess();
  // Writes the menu widgets' cache only when it changed.
  void syncMenuWidget();
  // Carries one widget action to the backend, waiting up to 4 s for a session first: true
  // when it was carried out or there is nothing to carry, false (keep it queued) when
  // signed out or the backend failed. Never throws.
  Awaitable<bool> performWidgetAction(WidgetAction action);
  // Performs the queued widget actions read at its start, oldest first; those more than
  // 7 days old leave unperformed, failed ones stay for the next activation.
  Awaitable<void> processWidgetActions();
  // The backend's verdict on the school; throws the backend's error unchanged.
  Awaitable<bool> chooseSchool(std::string slug);
  Awaitable<void> refreshSchoolFromProfile();
  // Throws before any local change when the backend does not record the completion.
  Awaitable<void> finishOnboarding(OnboardingOutcome outcome);
  void applyOnboarding(const OnboardingOutcome& outcome);
  // Links of the app's own scheme; dropped while the onboarding screens show.
  void handleDeepLink(const Url& url);
  // The first stored exam whose id equals `id` exactly, as links and reminders name it.
  std::optional<Exam> examWithID(std::string_view id) const;
  void handleProposeLink(const Url& url);
  void handleDeepLinkAction(const std::string& action);
  void consumePendingRoute();
  // The new class and the new event that links and menu commands open, dated by the app clock.
  ClassItem blankClass() const;
  CalendarEvent blankEvent() const;
  Awaitable<void> openFastTrack();
  void openNotificationRoute(const NotificationRoute& route);
  void hideStudentKit();
  void undoHideStudentKit();
  // Plans every reminder from the stores on the worker pool and hands the earliest 60 to
  // the scheduler; returns when the scheduler is done with this plan.
  Awaitable<void> replanReminders();

private:
  // The handles of the model's own work, each replaced by the next of its kind; tests read
  // them through `AppModelProbe` (app/model/testing/app_model_probe.h).
  friend class AppModelProbe;
  Observed<Task> profileSync;
  Observed<Task> friendsLive;
  Observed<Task> friendsRefresh;
  Observed<Task> chatLive;
  Observed<Task> scheduleQueue;
  Observed<Task> scheduleLive;
  // The pending debounce of `scheduleLiveRefresh()`, which shares its name where the model is described.
  Observed<Task> scheduleLiveRefreshTask;
  Observed<Task> examQueue;
  Observed<Task> cardQueue;
  Observed<Task> cardDetailsDebounce;
  Observed<Task> reminderTask;

  // --- The write queues and what pulls show ---
  struct WriteQueue {
    // Changes the backend took or refused since the model was made: an answer fetched
    // across one of them may be older than it.
    std::int64_t landed = 0;
    // The last try could not reach the backend (its toast is shown once per stretch).
    bool failing = false;
    // A write is on its way to the backend.
    bool sending = false;
  };
  bool exiting = false;
  WriteQueue scheduleWriteQueue;
  WriteQueue examWriteQueue;
  // Lower-case ids of exams the backend refused, so no pull offers them again.
  std::set<std::string> refusedExamIDs;
  // Moves on at every sign-out and teardown: work of an earlier session drops its result.
  std::uint64_t sessionEpoch = 0;
  WriteQueue& writeQueue(WriteQueueKind kind);
  Observed<Task>& queueTask(WriteQueueKind kind);
  void enqueueWrite(PlannerChange change);
  void resumeWrites(WriteQueueKind kind);
  // Sign-out: the queues stop; their changes wait with their account.
  void pauseWrites();
  static Awaitable<void> drainWrites(std::weak_ptr<AppModel> weakModel, Clock& clock, WriteQueueKind kind,
                                     std::string account);
  // What a taken (or refused) exam write tells about the backend's exams.
  void recordWriteEnd(const PlannerChange& change, bool taken);
  PlannerState shownPlanner() const;
  void layPendingOver(PlannerState& state, const std::string& account, WriteQueueKind kind);
  // Into the stores through their plain setters, which write nothing back.
  void showSchedule(PlannerState shown);
  void showFetchedExams(const std::vector<Exam>& fetched, const std::string& account);
  std::set<std::string> pendingExamIDs(const std::string& account);
  static Awaitable<void> fetchAndShowExamsOf(std::shared_ptr<AppModel> model);

  // The profile's school and its verification into the onboarding state.
  void adoptSchool(const ProfileRow& row);
  static Awaitable<void> bootstrapSessionOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> ensureCardOnServerOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> ensureClassesOnServerOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> mergeExamsOf(std::shared_ptr<AppModel> model);
  static Awaitable<AccountRestore> restoreAccountOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> pullPlanOf(std::shared_ptr<AppModel> model);
  struct SigningOut;
  static Awaitable<void> signOutBackendOf(std::shared_ptr<SigningOut> running, std::shared_ptr<AppModel> model,
                                          std::optional<std::string> token);
  // Sign-out and teardown: the session's queues, channels, debounces, avatar downloads,
  // pending route and sheets end, and work still under way drops its result.
  void endSessionWork();
  // The friend photos being downloaded for the signed-in account.
  Task friendAvatarSync;
  static Awaitable<bool> deleteAccountOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> restorePhotoOf(std::shared_ptr<AppModel> model, std::string avatarPath);
  static Awaitable<void> refreshNotificationStatusOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> refreshMenuOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> applyMenuAccessOf(std::shared_ptr<AppModel> model);
  static Awaitable<bool> chooseSchoolOf(std::shared_ptr<AppModel> model, std::string slug);
  static Awaitable<void> refreshSchoolFromProfileOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> finishOnboardingOf(std::shared_ptr<AppModel> model, OnboardingOutcome outcome);
  static Awaitable<void> openFastTrackOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> dismissKitLater(std::weak_ptr<AppModel> weakModel, Clock& clock);
  static Awaitable<bool> performWidgetActionOf(std::weak_ptr<AppModel> weakModel, Clock& clock, WidgetAction action);
  static Awaitable<void> processWidgetActionsOf(std::weak_ptr<AppModel> weakModel, Clock& clock);
  // The intents' in-app handler, installed once as the model's last step of creation.
  void installWidgetActionHandler();
  static Awaitable<void> replanRemindersOf(std::shared_ptr<AppModel> model);
  // Re-plans hand their lists to the scheduler one after another, so the latest list stands.
  Task lastReminderHandOver;
  int signOutsRunning = 0;

  void installCallbacks();
  // The Student Kit, feed, card and cafeteria requests, each through its setter.
  void closePanels();
  // Takes the toast away with the spring it came with.
  void clearToast();
  void queueCardJob(CardJob job, std::optional<std::string> failureText);
  static Awaitable<void> runCardJob(Task previous, CardJob job, std::optional<std::string> failureText,
                                    std::weak_ptr<AppModel> weakModel);
  // The bodies of the delayed operations: they take the model weakly before they start,
  // so a model released meanwhile is never touched.
  static Awaitable<void> hideToastLater(std::weak_ptr<AppModel> weakModel, Clock& clock, double seconds);
  static Awaitable<void> showSheetLater(std::weak_ptr<AppModel> weakModel, Clock& clock, double seconds,
                                        AppSheet shown);
  static Awaitable<void> announceLater(std::weak_ptr<AppModel> weakModel, Clock& clock, double delay);
  static Awaitable<void> detailsAfterDebounce(std::weak_ptr<AppModel> weakModel, Clock& clock);
  static Awaitable<void> profileAfterDebounce(std::weak_ptr<AppModel> weakModel, Clock& clock, Profile profile);
  static Awaitable<void> uploadProfilePhoto(Task previous, std::weak_ptr<AppModel> weakModel, ImageRef photo);
  // A backend call whose failure nobody is told about, made while the model exists.
  void startBestEffort(ServiceWrite call);
  static Awaitable<void> bestEffortCall(std::weak_ptr<AppModel> weakModel, ServiceWrite call);
  static Awaitable<void> refreshAfterLiveChange(std::weak_ptr<AppModel> weakModel, Clock& clock);
  static Awaitable<void> pullScheduleOf(std::shared_ptr<AppModel> model);
  static Awaitable<void> pullExamsOf(std::shared_ptr<AppModel> model);
  // Shows a queue's failure toast for 3.4 s when the model is still there.
  static void showFailureToast(const std::weak_ptr<AppModel>& weakModel, std::string text);

  // Photo uploads run one after another, so the photo chosen last is the one stored.
  Task lastPhotoUpload;

  // The toast's and the kit's own tasks, which the screens reach only through the
  // model's operations (a toast through `flashToast`): each new one cancels the one before.
  Observed<Task> kitTask;
  Observed<Task> toastTask;
  // Clears the toast after the delay unless the task was cancelled first.
  Awaitable<void> hideToastAfter(double seconds);

  // What `examColor` found per subject (none: the accent), for one revision of the
  // timetable: the exam lists ask for every row on every render.
  struct ExamColorCache {
    std::optional<std::uint64_t> classesRevision;
    std::vector<std::vector<std::string>> classTokens;
    std::map<std::string, std::optional<Color>, std::less<>> colours;
  };
  mutable ExamColorCache examColors;

  // Last, so that its tasks are cancelled before anything they read goes.
  TaskSet screenTasks;
};

}  // namespace quorvel
