/*
 * Opens the Fast Track link that the auth service returns, or shows a toast saying why it could
 * not. The openingFastTrack flag spans the whole request, so a second call during the wait returns
 * at once, and each way out after it is set has to clear it.
 */
#include "app/model/app_model.h"

#include "backend/auth_service.h"
#include "backend/fast_track.h"
#include "platform/openurl/url_opener.h"

namespace quorvel {

namespace {

constexpr double refusalSeconds = 2.4;
constexpr double failureSeconds = 3.0;

#ifndef QUORVEL_FAST_TRACK_SCHOOL
#error "QUORVEL_FAST_TRACK_SCHOOL names the school that offers Fast Track and must be set by the build"
#endif

// Rethrows the stored exception to sort it by type. Any error other than the two refusals, of
// whatever type, falls through to the connection message.
std::pair<std::string, double> failureToast(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const FastTrackFailure& failure) {
    if (failure.which == FastTrackError::notConfigured) return {"Fast Track isn't available yet", refusalSeconds};
    if (failure.which == FastTrackError::notAllowed)
      return {std::string("Fast Track is only for verified ") + QUORVEL_FAST_TRACK_SCHOOL + " students",
              refusalSeconds};
  } catch (...) {
  }
  return {"Couldn't open Fast Track. Check your connection and try again.", failureSeconds};
}

}  // namespace

// The coroutine holds a shared pointer, so the model outlives the wait for the link.
Awaitable<void> AppModel::openFastTrack() { return openFastTrackOf(shared_from_this()); }

Awaitable<void> AppModel::openFastTrackOf(std::shared_ptr<AppModel> model) {
  if (!model->schoolHasFeature("menu") || model->openingFastTrack.get()) co_return;
  model->openingFastTrack.set(true);
  std::exception_ptr failure;
  try {
    const std::string link = co_await model->auth.fastTrackURL();
    // The page cannot open a window by itself after an await, so the address goes as a page command.
    openURL(link);
  } catch (...) {
    // Cancellation shows no toast and is passed on to the caller. The flag is cleared first, or
    // later calls would stop at the check above.
    if (isCancellation(std::current_exception())) {
      model->openingFastTrack.set(false);
      throw;
    }
    failure = std::current_exception();
  }
  if (failure) {
    const auto [text, seconds] = failureToast(failure);
    model->flashToast(text, seconds);
  }
  model->openingFastTrack.set(false);
}

}  // namespace quorvel
