/*
 * Puts an account's profile row, with its onboarding answers when there are any, into the stores
 * on the device, and fetches the avatar in a separate step. `applyProfileRow` copies each store's
 * state, changes the fields it has values for and sets the whole state back, so the other fields
 * keep what they held. The photo is restored by a coroutine that takes the model as a
 * `shared_ptr`, which keeps it alive through the download.
 */
#include "app/model/app_model.h"

#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "backend/profile_records.h"
#include "model/friends_store.h"
#include "stores/onboarding_store.h"
#include "stores/profile_store.h"

namespace quorvel {

void AppModel::applyProfileRow(const ProfileRow& row, const std::optional<AnswersRow>& answers) {
  Profile restored = profile.profile();
  restored.applyRow(row);
  profile.setProfile(restored);

  // The account's sharing choice is not written back to it.
  friends.syncSuppressed = true;
  FriendsState sharing = friends.state();
  // Only the exact word "full" gives full sharing; an unknown or empty mode falls back to free.
  sharing.shareMode = row.shareMode == "full" ? FriendsState::ShareMode::full : FriendsState::ShareMode::free;
  sharing.paused = row.paused;
  sharing.sameClass = row.sameClassAlert;
  friends.setState(sharing);
  friends.syncSuppressed = false;

  OnboardingState state = onboarding.state();
  state.liveUpdates = row.liveUpdates;
  state.notifPending = notificationStatus.get() == AuthorizationStatus::notDetermined;
  // Without an answers row, the answers and the skipped flag already on the device stay, while
  // both seen flags below are set either way.
  if (answers) {
    state.about = AboutAnswers{.study = answers->study,
                               .country = answers->country,
                               .source = answers->source,
                               .sourceOther = answers->sourceOther,
                               .gender = answers->gender};
    state.aboutSkipped = answers->skipped;
  }
  state.cardSeen = true;
  state.aboutSeen = true;
  onboarding.setState(state);
}

Awaitable<void> AppModel::restoreProfilePhoto(std::string avatarPath) {
  return restorePhotoOf(shared_from_this(), std::move(avatarPath));
}

Awaitable<void> AppModel::restorePhotoOf(std::shared_ptr<AppModel> model, std::string avatarPath) {
  // Nothing when signed out while it downloaded: the photo belongs to an account that is no longer here.
  const std::optional<ImageRef> photo =
      co_await model->readOfSession(model->auth.downloadAvatar(std::move(avatarPath)));
  // Either level can be empty, the optional or the image in it, and both leave the stored photo as
  // it is.
  if (!photo || !*photo) co_return;
  co_await model->profile.storePhoto(*photo);
}

}  // namespace quorvel
