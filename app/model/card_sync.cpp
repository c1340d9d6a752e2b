/*
 * Sends local changes of the student card, the profile and its photo to the signed-in account;
 * without a session each entry point returns at once. Card uploads, detail updates and removals go
 * through the model's card queue. Profile edits wait out a pause and are then sent directly, and
 * photos form a chain of their own in which each upload waits for the one before.
 */
#include "app/model/app_model.h"

#include "backend/auth_service.h"
#include "backend/profile_records.h"
#include "platform/runtime/best_effort.h"
#include "platform/runtime/task_join.h"
#include "stores/card_store.h"
#include "stores/profile.h"

namespace quorvel {

namespace {

constexpr double debounceSeconds = 0.8;
constexpr std::string_view cardUploadFailureText = "Your card is saved on this device but could not be uploaded.";
constexpr std::string_view cardRemovalFailureText =
    "Your card was removed here but could not be removed from your account.";
constexpr std::string_view photoFailureText = "Your photo is saved on this device but could not be uploaded.";

ProfileUpdate profileUpdate(const Profile& profile) {
  // The one lead is sent twice: as text, and as the stand-by for each of the four kinds. A lead of
  // 10 gives "10" and four lists holding 10.
  const std::int64_t lead = Profile::minutes(profile.reminderLead);
  return {
      .name = profile.name,
      .accent = std::string(rawValue(profile.accent)),
      .customAccent = profile.customAccent,
      .reminders = profile.reminders,
      .reminderLead = std::to_string(lead),
      // Without defaults of its own, every kind takes the single lead.
      .reminderDefaults = profile.reminderDefaults.value_or(ReminderDefaults{{lead}, {lead}, {lead}, {lead}}),
      .showOffers = profile.showOffers,
      .outsideEurozone = profile.outsideEurozone,
  };
}

}  // namespace

void AppModel::enqueueCardJob(ImageRef front, ImageRef back) {
  if (!isSignedIn()) return;
  queueCardJob(
      [front, back](AppModel& model) {
        // The details go as they are when the upload runs, not when it was queued.
        return model.auth.uploadCard(front, back, model.card.details());
      },
      std::string(cardUploadFailureText));
}

void AppModel::cardDetailsDebounced() {
  if (!isSignedIn()) return;
  // Each call drops the waiting update and starts the pause again, so edits at 0, 0.5 and 1.0
  // seconds end in one update at about 1.8.
  cardDetailsDebounce.get().cancel();
  cardDetailsDebounce.set(Task::start(detailsAfterDebounce(weak_from_this(), delays)));
}

Awaitable<void> AppModel::detailsAfterDebounce(std::weak_ptr<AppModel> weakModel, Clock& clock) {
  co_await clock.sleep(debounceSeconds);
  // The model is held weakly during the pause, so a waiting update does not keep it alive.
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  // The details are copied after the pause but before the job's turn, unlike those of an image
  // upload. No failure text goes with this job.
  model->queueCardJob(
      [details = model->card.details()](AppModel& queued) { return queued.auth.updateCardDetails(details); },
      std::nullopt);
}

void AppModel::syncCardRemoval() {
  if (!isSignedIn()) return;
  // A details update still waiting would follow the removal and fail; it is dropped.
  cardDetailsDebounce.get().cancel();
  queueCardJob([](AppModel& model) { return model.auth.deleteCard(); }, std::string(cardRemovalFailureText));
}

void AppModel::profileSyncDebounced(const Profile& changed) {
  if (!isSignedIn()) return;
  profileSync.get().cancel();
  profileSync.set(Task::start(profileAfterDebounce(weak_from_this(), delays, changed)));
}

// The profile is taken by value: what is sent is the state handed to the latest call, not whatever
// the model holds after the pause.
Awaitable<void> AppModel::profileAfterDebounce(std::weak_ptr<AppModel> weakModel, Clock& clock, Profile changed) {
  co_await clock.sleep(debounceSeconds);
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  co_await bestEffort(model->auth.updateProfile(profileUpdate(changed)));
}

void AppModel::syncProfilePhoto(ImageRef photo) {
  if (!isSignedIn()) return;
  // The new task receives the previous one before it replaces it. Two photos picked in quick
  // succession are thus uploaded in that order, and the later one is set last.
  lastPhotoUpload = Task::start(uploadProfilePhoto(lastPhotoUpload, weak_from_this(), std::move(photo)));
}

Awaitable<void> AppModel::uploadProfilePhoto(Task previous, std::weak_ptr<AppModel> weakModel, ImageRef photo) {
  co_await waitForEnd(previous);
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  // The wrapper returns true so that success can be told from failure: an empty result means the
  // upload did not go through.
  const std::optional<bool> uploaded = co_await bestEffort([](AuthService& auth, ImageRef image) -> Awaitable<bool> {
    co_await auth.setAvatar(std::move(image));
    co_return true;
  }(model->auth, std::move(photo)));
  if (!uploaded) showFailureToast(weakModel, std::string(photoFailureText));
}

}  // namespace quorvel
