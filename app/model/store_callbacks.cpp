/*
 * Connects the stores' change callbacks to the backend calls of the model. An edit in a store runs
 * its closure, which locks the model and then starts a task, queues a write or calls a sync
 * method. Planner edits are wrapped as PlannerChange values and queued, while friend changes start
 * tasks of their own. Feed and reminder changes go out through startBestEffort. The closures live
 * in stores that belong to the model, so a strong pointer in one would keep the model alive for
 * good.
 */
#include "app/model/app_model.h"

#include "app/model/planner_change.h"
#include "backend/auth_service.h"
#include "backend/notification_records.h"
#include "model/calendar_event.h"
#include "model/day_off_range.h"
#include "model/exam_store.h"
#include "model/friend_directory.h"
#include "model/friends_store.h"
#include "model/schedule_store.h"
#include "model/term.h"
#include "platform/runtime/best_effort.h"
#include "stores/card_store.h"
#include "stores/meetup_reminder_store.h"
#include "stores/notification_feed_store.h"
#include "stores/onboarding_store.h"
#include "stores/profile_store.h"

namespace quorvel {

void AppModel::startBestEffort(ServiceWrite call) { startTask(bestEffortCall(weak_from_this(), std::move(call))); }

// Takes both arguments by value because a coroutine may outlive its caller's variables. The model
// is locked only when the task runs, so a task that has not started does not keep it alive.
Awaitable<void> AppModel::bestEffortCall(std::weak_ptr<AppModel> weakModel, ServiceWrite call) {
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  // The local shared pointer holds the model for the whole wait, since the call works on the
  // model's auth.
  co_await bestEffort(call(model->auth));
}

// Every closure holds the model weakly and does nothing once it is gone; every handler
// but the session's does nothing while signed out. The stores call them synchronously
// from the edit that they report, after saving it.
void AppModel::installCallbacks() {
  // weak_from_this gives an empty pointer until a shared_ptr owns the model. Installed from the
  // constructor, every closure would find no model and do nothing.
  const std::weak_ptr<AppModel> weakModel = weak_from_this();
  // The model when it exists and a user is signed in.
  const auto signedIn = [weakModel]() -> std::shared_ptr<AppModel> {
    // Returns an owning pointer, so the model cannot go away while a handler uses it; null stands
    // for both gone and signed out.
    std::shared_ptr<AppModel> model = weakModel.lock();
    return model && model->isSignedIn() ? model : nullptr;
  };
  const auto scheduleWrite = [signedIn](PlannerChange change) {
    if (const std::shared_ptr<AppModel> model = signedIn()) model->enqueueScheduleWrite(std::move(change));
  };

  // Locks weakModel and does not ask signedIn, so profileSyncDebounced is reached while signed out
  // too. The same goes for the photo, card and exam handlers.
  profile.onChange = [weakModel](const Profile& changed) {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->profileSyncDebounced(changed);
  };
  profile.onPhotoChange = [weakModel](const ImageRef& photo) {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->syncProfilePhoto(photo);
  };
  card.onImagesSaved = [weakModel](const ImageRef& front, const ImageRef& back) {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->enqueueCardJob(front, back);
  };
  // The new details are dropped here; the call only signals that something changed.
  card.onDetailsChange = [weakModel](const CardDetails&) {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->cardDetailsDebounced();
  };
  card.onRemoved = [weakModel] {
    if (const std::shared_ptr<AppModel> model = weakModel.lock()) model->syncCardRemoval();
  };
  // The store has changed already; the backend is told, and a refusal is undone by the
  // refresh that follows. An account without a relation id sends nothing.
  const auto answerRequest = [signedIn](const std::string& id, Answer answer) {
    const std::shared_ptr<AppModel> model = signedIn();
    if (!model) return;
    if (const std::optional<std::string> ref = model->friendDirectory().account(id).refID)
      model->startTask(model->respondFriendRequest(*ref, answer));
  };
  friends.onAccept = [answerRequest](const std::string& id) { answerRequest(id, Answer::accept); };
  friends.onDecline = [answerRequest](const std::string& id) { answerRequest(id, Answer::decline); };
  // Follows the refID rule of answerRequest: without a relation id nothing is sent.
  friends.onCancel = [signedIn](const std::string& id) {
    const std::shared_ptr<AppModel> model = signedIn();
    if (!model) return;
    if (const std::optional<std::string> ref = model->friendDirectory().account(id).refID)
      model->startTask(model->cancelFriendRequest(*ref));
  };
  // Passes the account's id and not its refID, so a removal goes out even when no relation id is
  // known.
  friends.onRemove = [signedIn](const std::string& id) {
    if (const std::shared_ptr<AppModel> model = signedIn()) model->startTask(model->removeFriend(id));
  };
  // Sends all three sharing settings together, whichever of them changed.
  friends.onSharingChange = [signedIn](const FriendsState& state) {
    if (const std::shared_ptr<AppModel> model = signedIn())
      model->startTask(model->syncSharing(state.shareMode, state.paused, state.sameClass));
  };
  // The feed has changed already, so a feed read on its way is older.
  feed.onMarkRead = [signedIn](const std::vector<std::string>& ids, bool read) {
    if (const std::shared_ptr<AppModel> model = signedIn()) {
      model->feedReads.changedHere();
      // The closure runs later, from the task, so it captures copies of the ids and the flag and
      // not the references it was called with.
      model->startBestEffort(
          [ids, read](AuthService& auth) { return auth.markNotificationsRead(ids, ReadUpdate{.read = read}); });
    }
  };
  feed.onRemove = [signedIn](const std::string& id) {
    if (const std::shared_ptr<AppModel> model = signedIn()) {
      model->feedReads.changedHere();
      model->startBestEffort([id](AuthService& auth) { return auth.deleteNotification(id); });
    }
  };

  schedule.onUpsert = [scheduleWrite](const std::vector<ClassItem>& classes) {
    scheduleWrite(PlannerChange::UpsertClasses{classes});
  };
  schedule.onRemove = [scheduleWrite](const std::string& id) { scheduleWrite(PlannerChange::DeleteClass{id}); };
  // A replacement travels as one change with the whole list, not as an upsert per class.
  schedule.onReplace = [scheduleWrite](const std::vector<ClassItem>& classes) {
    scheduleWrite(PlannerChange::ReplaceSchedule{classes});
  };
  schedule.overrides.onOverride = [scheduleWrite](const ClassOverride& change) {
    scheduleWrite(PlannerChange::UpsertOverride{change});
  };
  // Carries the whole override, where the removals of a class, an event or a range carry just an
  // id.
  schedule.overrides.onOverrideRemoved = [scheduleWrite](const ClassOverride& change) {
    scheduleWrite(PlannerChange::DeleteOverride{change});
  };
  schedule.overrides.onEvent = [scheduleWrite](const CalendarEvent& event) {
    scheduleWrite(PlannerChange::UpsertEvent{event});
  };
  schedule.overrides.onEventRemoved = [scheduleWrite](const std::string& id) {
    scheduleWrite(PlannerChange::DeleteEvent{id});
  };
  schedule.overrides.onRange = [scheduleWrite](const DayOffRange& range) {
    scheduleWrite(PlannerChange::UpsertRange{range});
  };
  schedule.overrides.onRangeRemoved = [scheduleWrite](const std::string& id) {
    scheduleWrite(PlannerChange::DeleteRange{id});
  };
  schedule.overrides.onTerm = [scheduleWrite](const Term& term) { scheduleWrite(PlannerChange::SaveTerm{term}); };

  // The leads are passed on as they are, so no value and an empty list stay different.
  meetupReminders.onChange = [signedIn](const std::string& meetupID,
                                        const std::optional<std::vector<std::int64_t>>& leads) {
    if (const std::shared_ptr<AppModel> model = signedIn())
      model->startBestEffort([meetupID, leads](AuthService& auth) { return auth.saveMeetupReminder(meetupID, leads); });
  };
  exams.onUpsert = [weakModel](const std::vector<Exam>& changed) {
    if (const std::shared_ptr<AppModel> model = weakModel.lock())
      model->enqueueExamWrite(PlannerChange::UpsertExams{changed});
  };
  exams.onRemove = [weakModel](const std::vector<std::string>& ids) {
    if (const std::shared_ptr<AppModel> model = weakModel.lock())
      model->enqueueExamWrite(PlannerChange::DeleteExams{ids});
  };
  // A session the backend ended while the user stayed signed in: back to onboarding.
  auth.onSessionEnded = [weakModel] {
    const std::shared_ptr<AppModel> model = weakModel.lock();
    // Without an open session onboarding needs no change, so a repeated call leaves the selected
    // tab alone.
    if (!model || !model->onboarding.session()) return;
    model->onboarding.setSession(false);
    model->selectTab(AppTab::today);
  };
}

}  // namespace quorvel
