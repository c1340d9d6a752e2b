/*
 * Keeps the device's meetups in step with the backend: listed rows become store items, an answer
 * shows before the backend confirms it, and a proposal is sent and then read back. The `AppModel`
 * methods pass a shared pointer to themselves into free coroutines, which keeps the model alive
 * while a call is suspended. List reads are numbered through `meetupReads`, and a local change of
 * an answer shuts out reads begun before it, so an older list cannot undo the change. The overlap
 * check uses only the timetable and exams held on the device.
 */
#include "app/model/app_model.h"

#include <map>

#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/meetup_chat_records.h"
#include "backend/meetup_records.h"
#include "model/clock_time.h"
#include "model/exam_store.h"
#include "model/occurrences.h"
#include "model/schedule_store.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/clock.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "platform/time/iso8601.h"
#include "stores/feed_item.h"
#include "stores/meetup.h"
#include "stores/meetup_chat_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/meetup_store.h"

namespace quorvel {

namespace {

constexpr double tooLateToastSeconds = 3.0;
constexpr double overlapToastSeconds = 4.0;
constexpr int minutesPerDay = 1440;

// With or without a fraction; no repair of longer fractions, unlike the chat's timestamps.
Date meetupTime(const std::string& text, Date now) { return parseTimestamp(text).value_or(now); }

// Ids are lowercased here and wherever else this code takes them from a reply, since lookups
// compare them as text. A start, end or creation time that cannot be parsed becomes `now`, while a
// missing end stays empty. An unknown word for the user's own answer gives no status, whereas for
// an invitee it gives pending.
Meetup meetupOf(const MeetupRow& row, Date now) {
  Meetup meetup{
      .id = text::lowercased(row.id),
      .organizerID = text::lowercased(row.organizerID),
      .organizerName = row.organizerName,
      .place = row.place,
      .startsAt = meetupTime(row.startsAt, now),
      .endsAt = row.endsAt ? std::optional<Date>(meetupTime(*row.endsAt, now)) : std::nullopt,
      .note = row.note,
      .createdAt = meetupTime(row.createdAt, now),
      .isMine = row.isMine,
      .myStatus = row.myStatus ? meetStatus(*row.myStatus) : std::nullopt,
      .invitees = {},
      .organizerBlocked = row.organizerBlocked.value_or(false),
  };
  for (const MeetupRow::Invitee& invitee : row.invitees)
    meetup.invitees.push_back({
        .userID = text::lowercased(invitee.userID),
        .name = invitee.name,
        // Only an answer counts; any other word is still waiting.
        .status = meetStatus(invitee.status).value_or(MeetStatus::pending),
        .blocked = invitee.blocked.value_or(false),
    });
  return meetup;
}

Awaitable<void> refreshMeetupsOf(std::shared_ptr<AppModel> model, Clock& clock) {
  if (!model->isSignedIn()) co_return;
  // The number is taken before the request goes out, so a change made on the device while the
  // reply is on its way makes this read too old to be admitted.
  const std::uint64_t read = model->meetupReads.start();
  const std::optional<std::vector<MeetupRow>> rows = co_await model->readOfSession(model->auth.listMeetups());
  // A failed or outdated list ends the refresh here: the store keeps its items, and neither the
  // reminder leads nor the unread counts are requested.
  if (!rows || !model->meetupReads.admit(read)) co_return;
  const Date now = clock.now();
  std::vector<Meetup> meetups;
  for (const MeetupRow& row : *rows) meetups.push_back(meetupOf(row, now));
  model->meetups.setItems(std::move(meetups));
  const std::optional<MeetupReminderStore::Leads> leads =
      co_await model->readOfSession(model->auth.fetchMeetupReminders());
  // Without a result the previous leads stay, and the unread counts are still read afterwards.
  if (leads) model->meetupReminders.replaceAll(*leads);
  co_await model->refreshChatUnread();
}

Awaitable<void> refreshChatUnreadOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  const std::optional<std::vector<MeetupUnreadRow>> rows =
      co_await model->readOfSession(model->auth.meetupUnreadCounts());
  if (!rows) co_return;
  MeetupChatStore::Counts counts;
  // Adds instead of assigning, so several rows for one meetup, or ids that differ only in case,
  // are summed: 2 and 3 give 5.
  for (const MeetupUnreadRow& row : *rows) counts[text::lowercased(row.meetupID)] += static_cast<int>(row.unread);
  // The store leaves out the open chat and every count below one.
  model->chat.setUnread(counts);
}

// Every change of the answer on the device goes through here, the rollback included, so that it is
// always followed by `changedHere`. Editing the item alone would let a list already on its way put
// the old answer back.
void setMyStatus(AppModel& model, std::string_view meetupID, std::optional<MeetStatus> status) {
  model.meetups.editItem(meetupID, [&](Meetup& meetup) { meetup.myStatus = status; });
  model.meetupReads.changedHere();
}

MeetStatus statusOf(Answer accept) { return accept == Answer::accept ? MeetStatus::accepted : MeetStatus::declined; }

Awaitable<void> answerInvitationOf(std::shared_ptr<AppModel> model, std::string meetupID, Answer accept) {
  if (!model->isSignedIn()) co_return;
  // A copy from before the edit: it supplies the times for the overlap check and the status to
  // return to if the call fails. A meetup that is not in the store is not answered at all.
  const std::optional<Meetup> before = model->meetups.meetup(meetupID);
  if (!before) co_return;
  // Worked out before anything changes, from the timetable as it is now.
  const std::optional<std::string> overlap = accept == Answer::accept ? model->meetupOverlap(*before) : std::nullopt;
  setMyStatus(*model, meetupID, statusOf(accept));
  const std::optional<MeetupRespondResult> result = co_await bestEffort(model->auth.respondMeetup(meetupID, accept));
  // At most one toast is shown. Failure comes first, then the too-late reply, and the overlap
  // warning appears only when neither applies.
  if (!result) {
    setMyStatus(*model, meetupID, before->myStatus);
    model->flashToast("Could not send your answer. Try again.", failureToastSeconds);
  } else if (result->status == "too_late") {
    // The refresh below brings the backend's answer back.
    model->flashToast("This invitation has already started.", tooLateToastSeconds);
  } else if (overlap) {
    model->flashToast("Heads up: it overlaps with " + *overlap + ".", overlapToastSeconds);
  }
  // Runs on each path, after a failure too. The read starts after the local change, so unless the
  // answer changes again meanwhile it is admitted and the backend's status replaces the one shown
  // here.
  co_await model->refreshMeetups();
  co_await model->refreshNotifications();
}

// Minutes since midnight of the instant on the device's calendar.
int minuteOfDay(const Calendar& calendar, Date date) {
  const DateComponents parts = calendar.components(date);
  return parts.hour * 60 + parts.minute;
}

// Built outside the coroutine: g++ 12 destroys the temporaries of a co_await expression twice.
json::Json meetupParameters(std::vector<std::string> friendIDs, std::string place, Date start, Date end,
                            std::string note) {
  // Designated initializers must follow the order in which the members are declared, so the end
  // comes after the note here and also in the encoded body.
  MeetupParams params{
      .pFriendIds = std::move(friendIDs),
      .pPlace = std::move(place),
      .pStartsAt = iso8601::format(start),
      .pNote = std::move(note),
      .pEndsAt = iso8601::format(end),
  };
  return encode(params);
}

// The reply is read inside, so an unreadable one fails like the call.
Awaitable<MeetupSendResult> sentMeetup(AuthService& auth, json::Json parameters) {
  const json::Json reply = co_await auth.client().rpc("send_meetup", std::move(parameters));
  co_return decodeMeetupSendResult(reply);
}

Awaitable<MeetupSendOutcome> sendMeetupOf(std::shared_ptr<AppModel> model, json::Json parameters) {
  if (!model->isSignedIn() || !model->auth.userID().get()) co_return MeetupSendOutcome{MeetupSendOutcome::Failed{}};
  // `bestEffort` wraps the call and the decoding together, so an empty reply stands for either one
  // failing.
  const std::optional<MeetupSendResult> reply = co_await bestEffort(sentMeetup(model->auth, std::move(parameters)));
  if (!reply) co_return MeetupSendOutcome{MeetupSendOutcome::Failed{}};
  if (reply->status == "filtered") co_return MeetupSendOutcome{MeetupSendOutcome::Filtered{}};
  if (reply->status != "sent" || !reply->meetupID) co_return MeetupSendOutcome{MeetupSendOutcome::Failed{}};
  // Refreshed first, so the new meetup is listed when the sheet hears of it.
  co_await model->refreshMeetups();
  // Lowercased like the ids in `meetupOf`, so the caller can look the new meetup up in the store.
  co_return MeetupSendOutcome{MeetupSendOutcome::Sent{text::lowercased(*reply->meetupID)}};
}

}  // namespace

Awaitable<void> AppModel::refreshMeetups() { return refreshMeetupsOf(shared_from_this(), delays); }

Awaitable<void> AppModel::refreshChatUnread() { return refreshChatUnreadOf(shared_from_this()); }

Awaitable<void> AppModel::answerInvitation(std::string meetupID, Answer accept) {
  return answerInvitationOf(shared_from_this(), std::move(meetupID), accept);
}

// Changes only the device's copy: nothing is sent, and there is no overlap check, toast or
// refresh.
void AppModel::showMeetupAnswer(std::string_view meetupID, Answer accept) {
  setMyStatus(*this, meetupID, statusOf(accept));
}

// Compares in minutes of the day on which the meetup starts and names the first hit, trying
// classes before exams.
std::optional<std::string> AppModel::meetupOverlap(const Meetup& meetup) const {
  const Calendar calendar = Calendar::current();
  const int start = minuteOfDay(calendar, meetup.startsAt);
  const Date endDate = meetup.endsAt.value_or(meetup.startsAt + 3600);
  // An end on a later day is cut at midnight. A meetup at 23:30 without an end would run to 00:30,
  // so it covers 1410 to 1440 and meets a class from 22:00 to 23:45, which is 1320 to 1425.
  const int end = calendar.isSameDay(meetup.startsAt, endDate) ? minuteOfDay(calendar, endDate) : minutesPerDay;
  // Both tests are strict: touching ends do not overlap.
  const auto overlaps = [&](std::int64_t from, std::int64_t to) { return from < end && start < to; };

  for (const Occurrence& occurrence :
       expandOccurrences(meetup.startsAt, schedule.classes(), schedule.overrides.snapshot())) {
    if (occurrence.skipped) continue;
    if (overlaps(minutesSinceMidnight(occurrence.item.start), minutesSinceMidnight(occurrence.item.end)))
      return occurrence.item.subject.empty() ? "a class" : occurrence.item.subject;
  }
  for (const Exam& exam : exams.examsOn(meetup.startsAt)) {
    // An exam without a start time cannot be placed in the day, so it never counts as an overlap.
    if (!exam.start) continue;
    const std::int64_t from = minutesSinceMidnight(*exam.start);
    // Without an end an exam lasts an hour: 15:00 covers 900 to 960, so a meetup starting at 15:59
    // overlaps and one starting at 16:00 does not.
    const std::int64_t to = exam.end ? minutesSinceMidnight(*exam.end) : from + 60;
    if (overlaps(from, to)) return exam.subject;
  }
  return std::nullopt;
}

Awaitable<MeetupSendOutcome> AppModel::sendMeetup(std::vector<std::string> friendIDs, std::string place, Date start,
                                                  Date end, std::string note) {
  return sendMeetupOf(shared_from_this(),
                      meetupParameters(std::move(friendIDs), std::move(place), start, end, std::move(note)));
}

}  // namespace quorvel
