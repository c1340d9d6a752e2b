/*
 * Keeps the school in the onboarding state in step with the backend, either from a choice just
 * made or from the stored profile. Both paths write the slug and the verified flag first and only
 * then await applyMenuAccess, so that step works with the new school. The state is written from
 * the backend's answer, not from the slug asked for.
 */
#include "app/model/app_model.h"

#include "app/model/session_read.h"
#include "backend/auth_service.h"
#include "backend/profile_records.h"
#include "backend/school_records.h"
#include "stores/onboarding_store.h"

namespace quorvel {

void AppModel::adoptSchool(const ProfileRow& row) {
  OnboardingState state = onboarding.state();
  state.schoolSlug = row.universities ? std::optional(row.universities->slug) : std::nullopt;
  state.schoolVerified = row.universityVerifiedAt.has_value();
  onboarding.setState(state);
}

Awaitable<bool> AppModel::chooseSchool(std::string slug) { return chooseSchoolOf(shared_from_this(), std::move(slug)); }

Awaitable<bool> AppModel::chooseSchoolOf(std::shared_ptr<AppModel> model, std::string slug) {
  // No slug is no school: a student who asked for a missing school goes on without one.
  std::optional<std::string> chosen = slug.empty() ? std::nullopt : std::optional(std::move(slug));
  const SchoolSelection selection = co_await model->auth.setSchool(std::move(chosen));
  // Read after the await, so onboarding changes made while the request was under way are kept.
  OnboardingState state = model->onboarding.state();
  state.schoolSlug = selection.slug;
  state.schoolVerified = selection.verified;
  model->onboarding.setState(state);
  co_await model->applyMenuAccess();
  co_return selection.verified;
}

Awaitable<void> AppModel::refreshSchoolFromProfile() { return refreshSchoolFromProfileOf(shared_from_this()); }

Awaitable<void> AppModel::refreshSchoolFromProfileOf(std::shared_ptr<AppModel> model) {
  if (!model->isSignedIn()) co_return;
  const std::optional<ProfileRow> row = co_await model->readOfSession(model->auth.fetchProfile());
  // An empty result means a failed read or a session that has ended; either way the school shown
  // stays.
  if (!row) co_return;
  model->adoptSchool(*row);
  co_await model->applyMenuAccess();
}

}  // namespace quorvel
