#pragma once
// The app's one gateway to the backend: owns the backend client, knows who is signed
// in (`userID`, `email`, observed), follows the client's authentication events, tells
// the app model through `onSessionEnded` when a session ends without the user asking,
// and signs out. Every account and social call of the app is one of its methods; the
// methods of each feature live in their own files beside this one.
//
//   AuthService auth;                       // knows the stored session at once
//   auth.onSessionEnded = [&] { model.returnToOnboarding(); };
//   co_await auth.sendCode("ana@uni.example");
//
// Lives on the main queue.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/answer.h"
#include "backend/auth_client.h"
#include "model/card_details.h"
#include "model/school_info.h"
#include "platform/foundation/date.h"
#include "platform/image/image.h"
#include "platform/observation/observed.h"
#include "platform/runtime/lifetime.h"
#include "platform/runtime/task.h"

namespace quorvel {

// The rows and records of the methods, declared here and defined in their own headers
// (profile_records.h, meetup_records.h, scan_replies.h ...), so that a caller compiles
// only the records it uses.
struct AnswersRow;
class BackendClient;
struct BlockedUserRow;
struct CalendarDownload;
struct CalendarEvent;
struct ClassItem;
struct ClassOverride;
struct ClassmateRow;
struct DayOffRange;
struct EventScanResponse;
struct Exam;
struct ExamScanResponse;
struct FriendCodeResult;
struct FriendPlanRow;
struct FriendRow;
struct FriendSlotRow;
struct InviteResult;
struct MeetupMessageRow;
struct MeetupMessageSendResult;
struct MeetupRespondResult;
struct MeetupRow;
struct MeetupUnreadRow;
struct MenuRow;
struct NotificationRow;
struct OnboardingCompletion;
struct ProfileRow;
struct ProfileUpdate;
struct ReadUpdate;
struct ScanResponse;
struct SchoolEmailBody;
struct SchoolEmailReply;
struct SchoolSelection;
struct SharingUpdate;
struct Term;

enum class BackendErrorCase { notSignedIn };

// The push service a device token was issued by: sandbox for the development service.
enum class PushEnvironment { production, sandbox };

// Thrown by a method that needs a signed-in user when none is known, before anything is sent.
class BackendError : public std::runtime_error {
public:
  explicit BackendError(BackendErrorCase which) : std::runtime_error("nobody is signed in"), which(which) {}
  BackendErrorCase which;
};

enum class ReviewLoginError { wrongCode, tooMany };

// The store-review login's refusal, thrown by `verifyCode` for that account.
class ReviewLoginFailure : public std::runtime_error {
public:
  explicit ReviewLoginFailure(ReviewLoginError which);
  ReviewLoginError which;
};

// The card as fetched: the photos and the typed details.
struct FetchedCard {
  ImageRef front;
  ImageRef back;  // null when the card has no back photo
  CardDetails details;
};

class AuthService final : public SchoolsLoader {
public:
  AuthService();
  explicit AuthService(BackendConfiguration configuration);
  ~AuthService();
  AuthService(const AuthService&) = delete;
  AuthService& operator=(const AuthService&) = delete;

  BackendClient& client() { return backend; }
  // Upper-case UUID text of the signed-in user; none when nobody is signed in.
  const Observed<std::optional<std::string>>& userID() const { return signedInUser; }
  const Observed<std::optional<std::string>>& email() const { return signedInEmail; }

  std::function<void()> onSessionEnded;

  // Ends this device's session; never fails, and a cancellation ends it only after this
  // device has forgotten the session. The user's locker-code item goes too. A session
  // signed in while the request ran stays signed in.
  Awaitable<void> signOut();
  // Grows with every sign-in on this device, so work of a sign-out can tell a newer session.
  std::uint64_t signInCount() const;

  // E-mail code sign-in and the store-review login.
  Awaitable<void> sendCode(std::string email);
  Awaitable<void> verifyCode(std::string code, std::string email);
  Awaitable<void> reviewLogin(std::string code);
  static std::string errorMessage(const std::exception_ptr& error);

  // Profile, onboarding answers and avatar.
  Awaitable<void> completeOnboarding(OnboardingCompletion completion, AnswersRow answers);
  Awaitable<ProfileRow> fetchProfile();
  Awaitable<std::optional<AnswersRow>> fetchAnswers();
  Awaitable<void> updateProfile(ProfileUpdate update);
  Awaitable<void> setAvatar(ImageRef image);
  Awaitable<ImageRef> downloadAvatar(std::string path);

  // Student card.
  Awaitable<std::optional<FetchedCard>> fetchCard();
  Awaitable<bool> cardExists();
  Awaitable<void> uploadCard(ImageRef front, ImageRef back, CardDetails details);
  Awaitable<void> updateCardDetails(CardDetails details);
  Awaitable<void> deleteCard();

  // The backup of the locker code in the account; the code itself lives in the keychain
  // (`lockerKeychainQuery`). The fetch answers none when the account holds no code.
  Awaitable<std::optional<std::string>> fetchLockerCode();
  Awaitable<void> saveLockerCode(std::string code);
  Awaitable<void> deleteLockerCode();

  // Fast Track, cafeteria menu, meetup reminders.
  Awaitable<std::string> fastTrackURL();
  Awaitable<std::vector<MenuRow>> fetchMenu(std::string fromDayKey);
  Awaitable<std::map<std::string, std::vector<std::int64_t>>> fetchMeetupReminders();
  Awaitable<void> saveMeetupReminder(std::string meetupID, std::optional<std::vector<std::int64_t>> leads);

  // The listed schools by name; anyone may read them, signed in or not.
  Awaitable<std::vector<SchoolInfo>> fetchSchools() override;

  // School choice and school e-mail verification.
  Awaitable<SchoolSelection> setSchool(std::optional<std::string> slug);
  Awaitable<void> requestSchool(std::string name);
  Awaitable<SchoolEmailReply> verifySchoolEmail(SchoolEmailBody body);

  // --- Meetups, meetup chat, the notification feed and devices ---
  Awaitable<std::vector<MeetupRow>> listMeetups();
  Awaitable<MeetupRespondResult> respondMeetup(std::string meetupID, Answer accept);
  Awaitable<std::vector<MeetupMessageRow>> listMeetupMessages(std::string meetupID, std::optional<std::string> before,
                                                              int limit);
  Awaitable<MeetupMessageSendResult> sendMeetupMessage(std::string meetupID, std::string body);
  Awaitable<std::vector<MeetupUnreadRow>> meetupUnreadCounts();
  Awaitable<void> markMeetupRead(std::string meetupID);
  // Follows every new chat message the user may read, of every meetup (the service's read
  // policy decides), on one channel until the task is cancelled; `onInsert` gets each
  // message with its meetup id in lower case, and `onRejoin` is told each time the
  // channel is joined again after a lost connection, when messages may have been missed.
  static Awaitable<void> watchMeetupChat(BackendClient& client,
                                         std::function<void(MeetupMessageRow, std::string)> onInsert,
                                         std::function<void()> onRejoin = {});
  Awaitable<std::vector<NotificationRow>> fetchNotifications();
  // Best effort: signed out (or with no ids, or an id that is not a UUID) nothing is sent.
  Awaitable<void> markNotificationsRead(std::vector<std::string> ids, ReadUpdate update);
  Awaitable<void> deleteNotification(std::string id);
  // Signed out, both return without sending; only `registerDevice` reports failures.
  Awaitable<void> registerDevice(std::string token, PushEnvironment environment);
  Awaitable<void> unregisterDevice(std::string token);
  // --- end of meetups, chat, feed and devices ---

  // --- Schedule tables, timetable replacement, plan download, exams, picture readings ---
  // Without a signed-in user the override, event and range upserts send nothing and
  // succeed; the deletes are sent regardless; the other methods throw `BackendError`.
  Awaitable<void> upsertClasses(std::vector<ClassItem> classes);
  Awaitable<void> deleteClass(std::string classID);
  Awaitable<void> upsertOverride(ClassOverride change);
  Awaitable<void> deleteOverride(std::string classID, std::string date);
  Awaitable<void> upsertEvent(CalendarEvent event);
  Awaitable<void> deleteEvent(std::string eventID);
  Awaitable<void> upsertRange(DayOffRange range);
  Awaitable<void> deleteRange(std::string rangeID);
  Awaitable<void> saveTerm(Term term);
  Awaitable<std::vector<ClassItem>> fetchClasses();
  Awaitable<bool> hasClasses();
  // Makes the backend timetable exactly the uploadable ones of `classes` (none empties it).
  Awaitable<void> replaceSchedule(std::vector<ClassItem> classes);
  Awaitable<CalendarDownload> fetchPlan();
  Awaitable<void> upsertExams(std::vector<Exam> exams);
  Awaitable<void> deleteExams(std::vector<std::string> ids);
  Awaitable<std::vector<Exam>> fetchExams();
  // The readings: JPEG bytes out, the function's answer back; `onUploaded` runs once,
  // when the whole body has been sent. Cancelling the task cancels the upload.
  Awaitable<ScanResponse> scanSchedule(std::string jpeg, std::function<void()> onUploaded);
  Awaitable<EventScanResponse> scanEvent(std::string jpeg, std::string today, std::function<void()> onUploaded);
  Awaitable<ExamScanResponse> scanExams(std::vector<std::string> pages, std::function<void()> onUploaded);
  // --- end of schedule, exams and picture readings ---

  // --- Friends: list, schedules and plans, requests, codes, invitations, classmates,
  // the friends live channel, sharing and push preferences, blocks ---
  Awaitable<std::vector<FriendRow>> fetchFriends();
  Awaitable<std::vector<FriendSlotRow>> fetchFriendSchedules();
  // The plans of the days of `from` through `to`, both taken as days of the device's time zone.
  Awaitable<std::vector<FriendPlanRow>> fetchFriendPlans(Date from, Date to);
  Awaitable<void> respondFriendRequest(std::string friendship, Answer accept);
  // A sent request or an e-mail invitation.
  Awaitable<void> cancelFriendRequest(std::string ref);
  Awaitable<void> removeFriend(std::string friendID);
  Awaitable<FriendCodeResult> requestFriendByCode(std::string code);
  // A look-up that creates no request.
  Awaitable<FriendCodeResult> peekFriendCode(std::string code);
  Awaitable<std::string> fetchMyFriendCode();
  // The new code; the old one stops working, friendships stay.
  Awaitable<std::string> regenerateFriendCode();
  Awaitable<std::vector<ClassmateRow>> fetchFriendClassmates(std::string subject);
  Awaitable<InviteResult> inviteFriend(std::string email);
  // Calls `onChange` once for every change of the user's friendships and feed rows
  // until the task is cancelled; the channel is gone when it returns.
  static Awaitable<void> watchFriendChanges(BackendClient& client, std::function<void()> onChange);
  // The share mode, paused and the same-class alert (sharing_records.h).
  Awaitable<void> updateSharing(SharingUpdate update);
  // Best effort: no map (signed out, or any failure) means nothing was learned.
  Awaitable<std::optional<std::map<std::string, bool>>> fetchPushPrefs();
  // Best effort: signed out nothing is sent; failures are dropped.
  Awaitable<void> setPushPref(std::string category, bool enabled);
  Awaitable<std::vector<BlockedUserRow>> fetchBlocked();
  // The reply's status word, unchanged.
  Awaitable<std::string> blockEmail(std::string email);
  Awaitable<void> unblockEmail(std::string email);
  Awaitable<void> blockUser(std::string userID);
  Awaitable<void> unblockUser(std::string userID);
  // --- end of friends ---

private:
  // The signed-in user's id, or `BackendError` before anything is sent.
  std::string requireUser() const;
  void adoptUser(const AuthUser& user);
  void forgetSignedInUser(const std::optional<std::string>& user, std::uint64_t signInsBefore);
  void handle(const AuthEvent& event);
  Awaitable<void> listen(AsyncStream<AuthEvent> events);

  // Held apart so that a caller of the service compiles without the client's requests.
  std::unique_ptr<BackendClient> ownClient;
  BackendClient& backend;
  Observed<std::optional<std::string>> signedInUser;
  Observed<std::optional<std::string>> signedInEmail;
  Task listener;
  bool signingOut = false;
  Lifetime lifetime;
};

}  // namespace quorvel
