/*
 * Turns the backend's friend rows into the friends lists and the account directory, and carries
 * out what the user does to those friends. A refresh reads rows, slots and plans together, and
 * applyFriendRows rebuilds lists and directory from them. It takes a number from friendReads
 * before reading; changedHere marks a change made on the device, after which admit refuses the
 * older read. Answering, cancelling and removing share one path: note the change, call, show a
 * toast on failure, refresh. Code and e-mail requests turn a status word into an outcome.
 */
#include "app/model/app_model.h"

#include <algorithm>
#include <map>

#include "app/model/friend_color.h"
#include "app/model/session_read.h"
#include "backend/friend_request_records.h"
#include "backend/friend_rows.h"
#include "backend/sharing_records.h"
#include "model/account.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/name_words.h"
#include "model/slot.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/both.h"
#include "platform/text/case_mapping.h"
#include "platform/text/comparison.h"
#include "platform/time/calendar.h"
#include "services/friends/friend_avatar_store.h"
#include "stores/notification_prefs_store.h"
#include "stores/onboarding_store.h"

namespace quorvel {

namespace {

constexpr double friendsRefreshDelaySeconds = 0.35;
constexpr int defaultRequestLimit = 20;

using FriendLists = std::pair<std::vector<FriendRow>, std::vector<FriendSlotRow>>;

// Ids are lowercased because friendColor hashes bytes and the slot and plan maps have lowercase
// keys. An invite with ref AB12 becomes "invite:ab12", so it does not pick up slots or plans filed
// under the bare "ab12". Other rows use the other person's id, or the relation's id when that is
// absent.
std::string accountID(const FriendRow& row) {
  if (row.kind == "invite") return "invite:" + text::lowercased(row.refID);
  return text::lowercased(row.otherID.value_or(row.refID));
}

// The name, else the local part of the address, else the whole address.
std::string accountName(const FriendRow& row) {
  if (!row.name.empty()) return row.name;
  std::size_t start = 0;
  // Skips empty pieces between @ signs: "@uni.example" gives "uni.example". For "@@" start runs to
  // 3, past the size of 2, and the whole text is returned. An address without @ is one piece.
  while (start <= row.email.size()) {
    const std::size_t at = std::min(row.email.find('@', start), row.email.size());
    if (at > start) return row.email.substr(start, at - start);
    start = at + 1;
  }
  return row.email;
}

std::optional<std::string> unlessEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// An unknown colour word becomes slate, and an empty room or type becomes none. Cutting at five
// characters turns "08:30:00" into "08:30" and leaves a shorter text as it is.
Slot slotOf(const FriendSlotRow& row) {
  return Slot{
      .day = row.day,
      // The backend sends seconds too; the app keeps "HH:mm".
      .start = row.startTime.substr(0, 5),
      .end = row.endTime.substr(0, 5),
      .subject = row.subject,
      .color = subjectColorFromRawValue(row.color).value_or(SubjectColor::slate),
      .room = unlessEmpty(row.room),
      .type = unlessEmpty(row.type),
      .customHex = row.customHex,
      .classID = row.classID ? std::optional<std::string>(text::lowercased(*row.classID)) : std::nullopt,
  };
}

// The plan window: from yesterday to four weeks after today.
std::pair<Date, Date> planWindow(Date now) {
  // The time of day is dropped first: at noon on 10 March the window runs from 9 March to 7 April.
  const Calendar calendar = Calendar::current();
  const Date today = calendar.startOfDay(now);
  return {calendar.addingDays(-1, today), calendar.addingDays(28, today)};
}

Awaitable<FriendLists> friendLists(AuthService& auth) { return both(auth.fetchFriends(), auth.fetchFriendSchedules()); }

Awaitable<std::vector<FriendPlanRow>> friendPlans(AuthService& auth, Date from, Date to) {
  // A failed plan read becomes an empty list, so it cannot hold back the friends; applyFriendRows
  // then leaves the accounts without a plan until a later refresh.
  const std::optional<std::vector<FriendPlanRow>> plans = co_await bestEffort(auth.fetchFriendPlans(from, to));
  co_return plans.value_or(std::vector<FriendPlanRow>{});
}

// None means that the lists stay as they are. The model comes by reference, so the caller has to
// keep it alive until this ends, as refreshFriendsOf does with its shared pointer.
Awaitable<std::optional<FriendLists>> friendListsIfRead(AppModel& model) {
  co_return co_await model.readOfSession(friendLists(model.auth));
}

Awaitable<void> refreshFriendsOf(std::shared_ptr<AppModel> model, Date now) {
  if (!model->isSignedIn()) co_return;
  const auto [from, to] = planWindow(now);
  // Taken before the requests go out, so that a friend action during the wait makes this read the
  // older one and admit turns it down.
  const std::uint64_t read = model->friendReads.start();
  // The three reads run at once; without the plans the lists still count.
  auto [lists, plans] = co_await both(friendListsIfRead(*model), friendPlans(model->auth, from, to));
  if (lists && model->friendReads.admit(read)) model->applyFriendRows(lists->first, lists->second, plans);
  co_await model->refreshBlocked();
  co_await model->refreshMeetups();
  // The user may have signed out while the reads above were waiting.
  if (!model->isSignedIn()) co_return;
  const std::uint64_t prefsRead = model->pushPrefReads.start();
  // The outer optional is empty when the read gave nothing to use, the inner one when the answer
  // held no preferences. Both are tested before admit, so a read with nothing to apply is not
  // admitted.
  const std::optional<std::optional<std::map<std::string, bool>>> pushPrefs =
      co_await model->readOfSession(model->auth.fetchPushPrefs());
  if (pushPrefs && *pushPrefs && model->pushPrefReads.admit(prefsRead)) model->notifPrefs.applyPushPrefs(**pushPrefs);
}

// The model holds this task, so the task gets a weak pointer instead of keeping its own holder
// alive; once locked, the model lives until the sync ends.
Awaitable<void> syncAvatars(std::weak_ptr<AppModel> weakModel, std::vector<AvatarSyncItem> items) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  co_await FriendAvatarStore::shared().sync(std::move(items), model->auth);
}

Awaitable<void> refreshFriendsLater(std::weak_ptr<AppModel> weakModel, Clock& clock) {
  // A newer change cancels this sleep, so a burst of changes ends in one refresh.
  co_await clock.sleep(friendsRefreshDelaySeconds);
  // Locked after the sleep, so a waiting refresh does not keep a discarded model alive.
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  co_await model->refreshFriends();
  co_await model->refreshNotifications();
}

// What a friend action reads again afterwards: an answer also changes the feed.
enum class Refreshed { friends, friendsAndFeed };

// The friend action's call, then, on failure, its toast; the refreshes follow either way.
// The store has changed already, so a list on its way is older.
Awaitable<void> friendAction(std::shared_ptr<AppModel> model, Awaitable<void> call, std::string_view failureText,
                             Refreshed refreshed) {
  model->friendReads.changedHere();
  // A failure becomes false here, so the refresh below still runs and restores what the store
  // changed in advance, such as a declined request. failureText is a view kept across the waits;
  // the callers pass string literals, which outlive it.
  const bool done = co_await succeeded(std::move(call));
  if (!done) model->flashToast(std::string(failureText), failureToastSeconds);
  co_await model->refreshFriends();
  if (refreshed == Refreshed::friendsAndFeed) co_await model->refreshNotifications();
}

// A failure is not rolled back and the lists are not read again: the choice stays on the device.
// changedHere keeps out a friends read that began before the change.
Awaitable<void> syncSharingOf(std::shared_ptr<AppModel> model, std::string shareMode, bool paused, bool sameClass) {
  model->friendReads.changedHere();
  SharingUpdate update{.shareMode = std::move(shareMode), .paused = paused, .sameClassAlert = sameClass};
  const bool done = co_await succeeded(model->auth.updateSharing(std::move(update)));
  if (!done)
    model->flashToast("Your sharing choice is saved on this device but could not be synced.", failureToastSeconds);
}

void noteInvitedFriend(AppModel& model) {
  OnboardingState state = model.onboarding.state();
  state.invitedFriend = true;
  model.onboarding.setState(std::move(state));
}

std::string limitText(const std::optional<int>& limit) { return std::to_string(limit.value_or(defaultRequestLimit)); }

// What a status word of the code request means: the outcome, and whether the friends
// lists changed so that they are read again first.
struct CodeAnswer {
  FriendCodeOutcome outcome;
  bool changed = false;
};

// Status words are matched exactly, so "Sent" or an unknown word falls through to the invalid-code
// message. For "sent", the name "Ana Maria Silva" gives Sent with "Ana" and changed true; a
// missing or blank name gives "this person".
CodeAnswer codeAnswer(const FriendCodeResult& result) {
  const std::string name = firstWord(result.name.value_or("")).value_or("this person");
  const auto failed = [](std::string message) { return CodeAnswer{{FriendCodeOutcome::Failed{std::move(message)}}}; };
  const std::string& status = result.status;
  if (status == "sent") return {{FriendCodeOutcome::Sent{name}}, true};
  if (status == "accepted") return {{FriendCodeOutcome::Accepted{name}}, true};
  if (status == "already_friends") return failed("You are already connected with " + name + ".");
  if (status == "already_invited")
    return failed("You already sent " + name + " a request. Waiting for them to accept.");
  if (status == "blocked")
    return failed("You blocked " + name + ". Unblock them in Profile › Blocked users to add them.");
  if (status == "self") return failed("That is your own code.");
  if (status == "limit")
    return failed("You have " + limitText(result.limit) +
                  " requests waiting for an answer. Cancel some or wait for replies.");
  return failed("That code is not valid. Ask your friend to show it again.");
}

// Likewise for an e-mail invitation; `invited` also marks that the user invited someone.
struct InviteAnswer {
  InviteOutcome outcome;
  bool changed = false;
  // Separate from changed because the "incoming" status leads to a refresh although the user
  // invited no one.
  bool invited = false;
};

InviteAnswer inviteAnswer(const InviteResult& result) {
  const std::string name = firstWord(result.name.value_or("")).value_or("this person");
  const auto failed = [](std::string message) { return InviteAnswer{{InviteOutcome::Failed{std::move(message)}}}; };
  const std::string& status = result.status;
  if (status == "sent") return {{InviteOutcome::Sent{name}}, true, true};
  if (status == "no_account") {
    const bool contacted = result.emailSent.value_or(false) || result.alreadyContacted.value_or(false);
    return {{InviteOutcome::NoAccount{contacted}}, true, true};
  }
  if (status == "already_friends") return failed("You are already connected with " + name + ".");
  if (status == "already_invited") return failed("You already invited " + name + ". Waiting for them to accept.");
  if (status == "already_invited_email")
    return failed("You already invited this email address. Their invitation will be waiting when they join.");
  // The message points to the Friends screen, so the lists are read again to have the other
  // person's request there.
  if (status == "incoming")
    return {{InviteOutcome::Failed{name + " already invited you. Accept it on the Friends screen."}}, true, false};
  if (status == "blocked")
    return failed("You blocked " + name + ". Unblock them in Profile › Blocked users to invite them.");
  if (status == "self") return failed("That is your own email address.");
  if (status == "limit")
    return failed("You have " + limitText(result.limit) +
                  " invitations waiting for an answer. Cancel some or wait for replies.");
  if (status == "not_allowed") return failed("Use a real email address. Temporary email services are not supported.");
  return failed("Enter a valid email address.");
}

Awaitable<FriendCodeOutcome> addFriendByCodeOf(std::shared_ptr<AppModel> model, std::string code) {
  if (!model->isSignedIn())
    co_return FriendCodeOutcome{FriendCodeOutcome::Failed{"Sign in with your account to add friends."}};
  const std::optional<FriendCodeResult> result = co_await bestEffort(model->auth.requestFriendByCode(std::move(code)));
  if (!result)
    co_return FriendCodeOutcome{
        FriendCodeOutcome::Failed{"Could not send the request. Check your connection and try again."}};
  CodeAnswer answer = codeAnswer(*result);
  if (answer.changed) {
    noteInvitedFriend(*model);
    // Awaited before the outcome is returned, so the refresh has ended by the time the sheet gets
    // its answer.
    co_await model->refreshFriends();
  }
  co_return std::move(answer.outcome);
}

Awaitable<InviteOutcome> inviteByEmailOf(std::shared_ptr<AppModel> model, std::string email) {
  if (!model->isSignedIn())
    co_return InviteOutcome{InviteOutcome::Failed{"Sign in with your account to invite friends."}};
  const std::optional<InviteResult> result = co_await bestEffort(model->auth.inviteFriend(std::move(email)));
  if (!result)
    co_return InviteOutcome{
        InviteOutcome::Failed{"Could not send the invitation. Check your connection and try again."}};
  InviteAnswer answer = inviteAnswer(*result);
  // The flags are tested apart: "sent" and "no_account" set both, "incoming" sets changed alone,
  // and the remaining answers set neither.
  if (answer.invited) noteInvitedFriend(*model);
  if (answer.changed) co_await model->refreshFriends();
  co_return std::move(answer.outcome);
}

}  // namespace

// The time is read at the call, which fixes the plan window even if the result is awaited later.
// shared_from_this needs a model owned by a shared pointer; the coroutine's copy keeps it alive
// across the waits.
Awaitable<void> AppModel::refreshFriends() { return refreshFriendsOf(shared_from_this(), delays.now()); }

// Rebuilds the three lists from one complete set of rows, so an account missing from the rows
// leaves them. Slots and plans are first filed by lowercased friend id, then looked up under the
// account's id; slots add up in order, while a later plan replaces an earlier one.
void AppModel::applyFriendRows(const std::vector<FriendRow>& rows, const std::vector<FriendSlotRow>& slots,
                               const std::vector<FriendPlanRow>& plans) {
  std::map<std::string, PlanSnapshot> planOf;
  for (const FriendPlanRow& row : plans) planOf.insert_or_assign(text::lowercased(row.friendID), row.plan());
  std::map<std::string, std::vector<Slot>> slotsOf;
  for (const FriendSlotRow& row : slots) slotsOf[text::lowercased(row.friendID)].push_back(slotOf(row));

  std::vector<Account> accounts;
  std::vector<AvatarSyncItem> avatars;
  // Copied rather than built new, so that the share mode and the pause survive.
  FriendsState state = friends.state();
  state.friends.clear();
  state.pending.clear();
  state.incoming.clear();
  for (const FriendRow& row : rows) {
    Account account{
        .id = accountID(row),
        .name = accountName(row),
        .email = row.email,
        .color = friendColor(accountID(row)),
        .fullSchedule = row.shareMode == "full",
        .sameClassAlert = row.sameClassAlert,
        .schedule = {},
        .paused = row.paused,
        .refID = text::lowercased(row.refID),
        .avatarRev = row.avatarRev,
        .plan = std::nullopt,
    };
    if (const auto found = slotsOf.find(account.id); found != slotsOf.end()) account.schedule = found->second;
    if (const auto found = planOf.find(account.id); found != planOf.end()) account.plan = found->second;
    if (row.kind == "friend") {
      avatars.push_back({.friendID = account.id, .avatarPath = row.avatarPath, .avatarRevision = row.avatarRev});
      state.friends.push_back(account.id);
    } else if (row.kind == "incoming") {
      state.incoming.push_back(account.id);
    } else {
      state.pending.push_back(account.id);
    }
    accounts.push_back(std::move(account));
  }
  // The directory is filled before the lists are set, so code that reacts to the new lists can
  // find their accounts.
  friendDirectory().update(accounts);

  // The directory's names: of a repeated id, the later account.
  std::map<std::string, std::string> nameOf;
  for (const Account& account : accounts) nameOf.insert_or_assign(account.id, account.name);
  std::stable_sort(state.friends.begin(), state.friends.end(),
                   [&](const std::string& first, const std::string& second) {
                     // The ids in state.friends come from accounts, so the lookup finds an entry.
                     // Names equal but for case keep the order of the rows, because the sort is
                     // stable.
                     return text::localizedCaseInsensitiveCompare(nameOf[first], nameOf[second]) < 0;
                   });

  // The user's own sharing settings are kept as they are, and nothing is sent for them.
  friends.syncSuppressed = true;
  friends.setState(std::move(state));
  friends.syncSuppressed = false;
  // The older sync works from an outdated list, so it is cancelled before the new one starts.
  friendAvatarSync.cancel();
  friendAvatarSync = Task::start(syncAvatars(weak_from_this(), std::move(avatars)));
}

void AppModel::scheduleFriendsRefresh() {
  // Cancelling restarts the wait: changes at 0, 0.1 and 0.2 seconds lead to one refresh at 0.55.
  friendsRefresh.get().cancel();
  friendsRefresh.set(Task::start(refreshFriendsLater(weak_from_this(), delays)));
}

// ref is the id of the relation between the two people, not of the account; removeFriend below
// takes the account's id instead.
Awaitable<void> AppModel::respondFriendRequest(std::string ref, Answer accept) {
  return friendAction(shared_from_this(), auth.respondFriendRequest(std::move(ref), accept),
                      "Could not answer the invitation. Try again.", Refreshed::friendsAndFeed);
}

Awaitable<void> AppModel::cancelFriendRequest(std::string ref) {
  return friendAction(shared_from_this(), auth.cancelFriendRequest(std::move(ref)),
                      "Could not cancel the invitation. Try again.", Refreshed::friends);
}

Awaitable<void> AppModel::removeFriend(std::string id) {
  return friendAction(shared_from_this(), auth.removeFriend(std::move(id)), "Could not remove your friend. Try again.",
                      Refreshed::friends);
}

Awaitable<void> AppModel::syncSharing(FriendsState::ShareMode shareMode, bool paused, bool sameClass) {
  return syncSharingOf(shared_from_this(), std::string(rawValue(shareMode)), paused, sameClass);
}

Awaitable<FriendCodeOutcome> AppModel::addFriendByCode(std::string code) {
  return addFriendByCodeOf(shared_from_this(), std::move(code));
}

Awaitable<InviteOutcome> AppModel::inviteByEmail(std::string email) {
  return inviteByEmailOf(shared_from_this(), std::move(email));
}

}  // namespace quorvel
