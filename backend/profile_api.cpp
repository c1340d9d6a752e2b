#include "backend/auth_service.h"
#include "backend/profile_records.h"
#include "backend/row_fields.h"
#include "platform/runtime/blocking_call.h"

namespace quorvel {

namespace {

constexpr int avatarWidth = 512;
constexpr double avatarQuality = 0.85;

std::string avatarPath(const std::string& userID) { return lowercased(userID) + "/avatar.jpg"; }

// The photo as uploaded; empty when there is none or the encoder gave nothing. Kept out
// of the coroutine: g++ 12 destroys the temporaries of a co_await expression twice.
std::string avatarJpeg(const ImageRef& image) {
  if (!image) return {};
  // FIXME: still on the main queue, once per uploaded photo.
  const ScopedAllowBlocking allowed;
  const ImageRef scaled = image->downscaledToWidth(avatarWidth);
  if (!scaled) return {};
  return scaled->jpegData(avatarQuality).value_or("");
}

json::Json avatarPathBody(const std::optional<std::string>& path) { return encode(AvatarUpdate{path}); }

const FileOptions avatarOptions{.cacheControl = "3600", .contentType = "image/jpeg", .upsert = true};

}  // namespace

Awaitable<void> AuthService::completeOnboarding(OnboardingCompletion completion, AnswersRow answers) {
  const std::string user = requireUser();
  co_await backend.from("onboarding_answers").upsert(encode(answers)).execute();
  co_await backend.from("profiles").update(encode(completion)).eq("id", user).execute();
}

Awaitable<ProfileRow> AuthService::fetchProfile() {
  const std::string user = requireUser();
  const json::Json row =
      co_await backend.from("profiles").select("*, universities(slug, name)").eq("id", user).single().fetch();
  co_return decodeProfileRow(row);
}

Awaitable<std::optional<AnswersRow>> AuthService::fetchAnswers() {
  const std::string user = requireUser();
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
  const std::optional<std::string> user = signedInUser.get();
  if (!user) co_return;
  const std::string path = avatarPath(*user);
  const std::string jpeg = avatarJpeg(image);
  if (!jpeg.empty()) {
    co_await backend.storage("avatars").upload(path, jpeg, avatarOptions);
    co_await backend.from("profiles").update(avatarPathBody(path)).eq("id", *user).execute();
  } else {
    co_await backend.storage("avatars").remove(std::vector<std::string>(1, path));
    co_await backend.from("profiles").update(avatarPathBody(std::nullopt)).eq("id", *user).execute();
  }
}

Awaitable<ImageRef> AuthService::downloadAvatar(std::string path) {
  const std::string bytes = co_await backend.storage("avatars").download(std::move(path));
  // FIXME: still on the main queue, once per downloaded photo.
  const ScopedAllowBlocking allowed;
  co_return Image::decode(bytes);
}

}  // namespace quorvel
