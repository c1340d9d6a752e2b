/*
 * Blocks and unblocks people, reads the blocked list and sends reports. The `AppModel` methods at
 * the end pass `shared_from_this()` to the coroutines above them, so the model lives until the
 * work is done. Those coroutines check for a signed-in user first, then call the backend, and
 * after a successful block or unblock they reload the lists it affects. A failed block, unblock or
 * report ends as an outcome, a `false` or a toast.
 */
#include "app/model/app_model.h"

#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/safety_records.h"
#include "model/name_words.h"
#include "platform/runtime/best_effort.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

constexpr double confirmationToastSeconds = 2.4;

BlockedUser blockedUserOf(const BlockedUserRow& row) {
  if (row.userID)
    return BlockedUser{.id = text::lowercased(*row.userID), .name = row.name, .email = row.email, .isAccount = true};
  return BlockedUser{.id = "email:" + row.email.value_or(""), .name = "", .email = row.email, .isAccount = false};
}

Awaitable<void> refreshBlockedOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  // The number is taken before the request leaves, so replies can be put in order. If reads 1 and
  // 2 are under way and 2 answers first, 2 is shown and `admit(1)` then refuses the late reply. No
  // rows at all leaves the shown list alone.
  const std::uint64_t read = model->blockedReads.start();
  const std::optional<std::vector<BlockedUserRow>> rows = co_await model->readOfSession(model->auth.fetchBlocked());
  if (!rows || !model->blockedReads.admit(read)) co_return;
  std::vector<BlockedUser> blocked;
  for (const BlockedUserRow& row : *rows) blocked.push_back(blockedUserOf(row));
  model->blocked.set(std::move(blocked));
}

// Matches the backend's status word exactly; a word not listed here counts as a failure.
BlockEmailOutcome blockEmailOutcome(const std::string& status) {
  if (status == "blocked") return BlockEmailOutcome::blocked;
  if (status == "invalid_email") return BlockEmailOutcome::invalidEmail;
  if (status == "self") return BlockEmailOutcome::ownEmail;
  if (status == "limit") return BlockEmailOutcome::limit;
  return BlockEmailOutcome::failed;
}

Awaitable<BlockEmailOutcome> blockEmailOf(std::shared_ptr<AppModel> model, std::string email) {
  if (!model->isSignedIn()) co_return BlockEmailOutcome::failed;
  const std::optional<std::string> status = co_await bestEffort(model->auth.blockEmail(std::move(email)));
  if (!status) co_return BlockEmailOutcome::failed;
  const BlockEmailOutcome outcome = blockEmailOutcome(*status);
  // Only a block that took effect reloads the lists, and the outcome is returned after that, so
  // the caller gets it once the reloads have ended.
  if (outcome == BlockEmailOutcome::blocked) {
    co_await model->refreshBlocked();
    co_await model->refreshFriends();
    co_await model->refreshNotifications();
  }
  co_return outcome;
}

Awaitable<bool> blockUserOf(std::shared_ptr<AppModel> model, std::string userID, std::string name) {
  if (!model->isSignedIn()) co_return false;
  // Used in both toasts; when `firstWord` finds no word, the name is shown as it was given.
  const std::string firstName = firstWord(name).value_or(name);
  const bool done = co_await succeeded(model->auth.blockUser(std::move(userID)));
  if (!done) {
    model->flashToast("Could not block " + firstName + ". Try again.", failureToastSeconds);
    co_return false;
  }
  // The friends refresh reads the blocked list and the meetups too.
  co_await model->refreshFriends();
  co_await model->refreshNotifications();
  model->flashToast(firstName + " is blocked", confirmationToastSeconds);
  co_return true;
}

// An account is unblocked by its id. An address is unblocked by the email itself, because the
// "email:" id was put together in `blockedUserOf` for the list on the device.
Awaitable<void> unblockCall(AuthService& auth, const BlockedUser& user) {
  if (user.isAccount) return auth.unblockUser(user.id);
  return auth.unblockEmail(user.email.value_or(""));
}

// Takes the user by value: `label()` is still read for the toast after several suspensions, when
// the caller's object may be gone.
Awaitable<void> unblockOf(std::shared_ptr<AppModel> model, BlockedUser user) {
  if (!model->isSignedIn()) co_return;
  const bool done = co_await succeeded(unblockCall(model->auth, user));
  if (!done) {
    model->flashToast("Could not unblock " + user.label() + ". Try again.", failureToastSeconds);
    co_return;
  }
  // This path does not go through the friends refresh, so the blocked list and the meetups are
  // each reloaded here, before the toast confirms the change.
  co_await model->refreshBlocked();
  co_await model->refreshMeetups();
  model->flashToast(user.label() + " is unblocked", confirmationToastSeconds);
}

// Built outside the coroutine: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json reportParameters(std::string userID, ReportReason reason, std::string details,
                            std::optional<std::string> meetupID, std::optional<std::string> messageID) {
  // The reason travels as its raw word, so `ReportReason::spam` is sent as "spam" and not as the
  // title or the enum's number.
  ReportParams params{
      .pUser = std::move(userID),
      .pReason = std::string(rawValue(reason)),
      .pDetails = std::move(details),
      .pMeetup = std::move(meetupID),
      .pMessage = std::move(messageID),
  };
  return encode(params);
}

// The reply is read inside, so an unreadable one fails like the call.
Awaitable<ReportResult> sentReport(AuthService& auth, json::Json parameters) {
  const json::Json reply = co_await auth.client().rpc("report_user", std::move(parameters));
  co_return decodeReportResult(reply);
}

Awaitable<ReportOutcome> reportUserOf(std::shared_ptr<AppModel> model, json::Json parameters) {
  // A report needs a known user ID as well as a signed-in state; without either it fails before
  // anything is sent.
  if (!model->isSignedIn() || !model->auth.userID().get()) co_return ReportOutcome::failed;
  const std::optional<ReportResult> reply = co_await bestEffort(sentReport(model->auth, std::move(parameters)));
  // No reply covers both a failed call and a reply that could not be decoded. A status other than
  // the two words below ends as failed too.
  if (!reply) co_return ReportOutcome::failed;
  if (reply->status == "sent") co_return ReportOutcome::sent;
  if (reply->status == "limit") co_return ReportOutcome::limit;
  co_return ReportOutcome::failed;
}

}  // namespace

Awaitable<void> AppModel::refreshBlocked() { return refreshBlockedOf(shared_from_this()); }

Awaitable<BlockEmailOutcome> AppModel::blockEmail(std::string email) {
  return blockEmailOf(shared_from_this(), std::move(email));
}

Awaitable<bool> AppModel::blockUser(std::string userID, std::string name) {
  return blockUserOf(shared_from_this(), std::move(userID), std::move(name));
}

Awaitable<void> AppModel::unblock(BlockedUser user) { return unblockOf(shared_from_this(), std::move(user)); }

Awaitable<ReportOutcome> AppModel::reportUser(std::string userID, ReportReason reason, std::string details,
                                              std::optional<std::string> meetupID,
                                              std::optional<std::string> messageID) {
  // The parameters are encoded here, in a plain function, so the coroutine receives one finished
  // value.
  return reportUserOf(shared_from_this(), reportParameters(std::move(userID), reason, std::move(details),
                                                           std::move(meetupID), std::move(messageID)));
}

}  // namespace quorvel
