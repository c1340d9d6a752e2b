/*
 * Loads and saves the profile, the onboarding answers and the avatar for AuthService. The
 * onboarding and fetch calls go through requireUser, while saving the profile or avatar does
 * nothing when signed out. An avatar lives in two places, a stored file and a path in the profile
 * row, and setAvatar changes them in that order.
 */
#include "backend/auth_service.h"
#include "backend/backend_client.h"
#include "backend/profile_records.h"
#include "backend/row_fields.h"
#include "platform/image/picture_work.h"

namespace quorvel {

namespace {

constexpr int avatarWidth = 512;
constexpr double avatarQuality = 0.85;

// One fixed path per user: the id "AB12" gives "ab12/avatar.jpg".
std::string avatarPath(const std::string& userID) { return lowercased(userID) + "/avatar.jpg"; }

json::Json avatarPathBody(const std::optional<std::string>& path) { return encode(AvatarUpdate{path}); }

// upsert is needed because a new photo goes to the same path as the old one.
const FileOptions avatarOptions{.cacheControl = "3600", .contentType = "image/jpeg", .upsert = true};

}  // namespace

Awaitable<void> AuthService::completeOnboarding(OnboardingCompletion completion, AnswersRow answers) {
  const std::string user = requireUser();
  // The answers go first, so if saving them throws, the profile is not marked as completed.
  co_await backend.from("onboarding_answers").upsert(encode(answers)).execute();
  co_await backend.from("profiles").update(encode(completion)).eq("id", user).execute();
}

Awaitable<ProfileRow> AuthService::fetchProfile() {
  const std::string user = requireUser();
  // single() asks for one object instead of a list, and the joined university arrives nested in
  // it, as decodeProfileRow expects.
  const json::Json row =
      co_await backend.from("profiles").select("*, universities(slug, name)").eq("id", user).single().fetch();
  co_return decodeProfileRow(row);
}

Awaitable<std::optional<AnswersRow>> AuthService::fetchAnswers() {
  const std::string user = requireUser();
  // Read as a list, so a user without answers gives no rows and the result is none.
  const json::Json reply = co_await backend.from("onboarding_answers").select("*").eq("user_id", user).fetch();
  const auto rows = json::decodeRows<AnswersRow>(reply, "the answers", decodeAnswersRow);
  if (rows.empty()) co_return std::nullopt;
  co_return rows.front();
}

Awaitable<void> AuthService::updateProfile(ProfileUpdate update) {
  const std::optional<std::string> user = signedInUser.get();
  if (!user) co_return;
  co_await backend.from("profiles").update(encode(update)).eq("id", *user).execute();
}

Awaitable<void> AuthService::setAvatar(ImageRef image) {
  // Copied before the first suspension, so the file and the row belong to the same user even if
  // the sign-in changes meanwhile.
  const std::optional<std::string> user = signedInUser.get();
  if (!user) co_return;
  const std::string path = avatarPath(*user);
  // Drawn and encoded on the worker pool; none when there is no photo or the encoder gave nothing.
  const std::optional<std::string> jpeg = co_await jpegOf(std::move(image), avatarQuality, avatarWidth);
  if (jpeg && !jpeg->empty()) {
    // The path is saved only after the upload, so an upload that throws leaves the row unchanged.
    co_await backend.storage("avatars").upload(path, *jpeg, avatarOptions);
    co_await backend.from("profiles").update(avatarPathBody(path)).eq("id", *user).execute();
  } else {
    co_await backend.storage("avatars").remove(std::vector<std::string>(1, path));
    co_await backend.from("profiles").update(avatarPathBody(std::nullopt)).eq("id", *user).execute();
  }
}

// The path is taken by value so that it lives in the coroutine frame until it is moved into the
// download.
Awaitable<ImageRef> AuthService::downloadAvatar(std::string path) {
  std::string bytes = co_await backend.storage("avatars").download(std::move(path));
  co_return co_await decodedPicture(std::move(bytes));
}

}  // namespace quorvel
