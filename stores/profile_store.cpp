/*
 * Keeps the profile and photo and carries each change outwards. A profile assignment runs in a
 * fixed order: observers, onChange, theme, icon, then saving. Photos are ordered by decision
 * numbers: each new photo or removal takes one, and work that finishes later is dropped if its
 * number is no longer the latest. Icon switching runs on the shared clock and is guarded by one
 * pending name.
 */
#include "stores/profile_store.h"

#include "model/shared_storage.h"
#include "platform/container/container.h"
#include "platform/image/picture_work.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/main_queue.h"
#include "platform/text/case_mapping.h"
#include "platform/text/graphemes.h"
#include "platform/text/splitting.h"

namespace quorvel {

namespace {

constexpr std::string_view profileKey = "quorvel.profile.v1";
constexpr std::string_view photoFileName = "profile.jpg";
constexpr double profilePhotoQuality = 0.85;
constexpr double firstIconAttemptDelay = 0.6;
constexpr double iconRetryDelay = 1.5;
constexpr int iconRetries = 12;

// The icon most recently asked for, so that a delayed attempt can see it was replaced.
std::optional<std::string>& pendingIconName() {
  // One name for the whole process, not one per store, because a scheduled attempt holds no store.
  static std::optional<std::string> name;
  return name;
}

// Stops when another icon has been asked for, when the wanted one is already in place, when the
// switch succeeds or when no retries are left. Starting with 12 retries there are at most 13
// attempts, the last about 0.6 + 12 × 1.5 = 18.6 seconds after the request.
void attemptAppIcon(AlternateAppIcons& icons, const std::optional<std::string>& wanted, int retriesLeft) {
  if (pendingIconName() != wanted) return;
  if (icons.alternateIconName() == wanted) return;
  if (icons.setAlternateIconName(wanted) || retriesLeft < 1) return;
  Clock::shared().schedule(iconRetryDelay,
                           [&icons, wanted, retriesLeft] { attemptAppIcon(icons, wanted, retriesLeft - 1); });
}

std::string firstCharacter(std::string_view word) { return text::graphemePrefix(word, 1); }

}  // namespace

std::optional<std::string> appIconName(AccentID accent) {
  switch (accent) {
    case AccentID::sky: return "AppIcon-Sky";
    case AccentID::sage: return "AppIcon-Sage";
    case AccentID::amber: return "AppIcon-Amber";
    case AccentID::rose: return "AppIcon-Rose";
    case AccentID::coral:
    case AccentID::slate: return std::nullopt;
  }
  return std::nullopt;
}

ProfileStore::ProfileStore(AccentTheme& theme, AlternateAppIcons& icons) : theme(theme), icons(icons) {
  // onChange is still empty here, so loading reports to nobody. An accent other than the default
  // coral does schedule an icon attempt.
  if (std::optional<Profile> stored = loadStored<Profile>(profileKey)) setProfile(std::move(*stored));
  // Needed for the case where nothing was stored, since the theme must then take the default
  // accent.
  applyTheme(storedProfile.get());
}

Awaitable<void> ProfileStore::loadPhoto() {
  const LifetimeWatch alive = lifetime.watch();
  const std::uint64_t asked = photoDecision;
  ImageRef read = co_await pictureFromFile(appGroupFolderURL() / std::string(photoFileName));
  // A photo set meanwhile is newer than the file.
  if (!alive || photoDecision != asked) co_return;
  storedPhoto.set(std::move(read));
}

void ProfileStore::setPhoto(ImageRef photo) {
  photoDecision = files.decide();
  storedPhoto.set(std::move(photo));
}

Awaitable<void> ProfileStore::storePhoto(ImageRef photo) {
  assertOnMainQueue();
  // This must come first: it takes the new decision that both the removal and the writing below
  // use. As this function is no coroutine itself, the photo shows at once, even before the caller
  // awaits the result.
  setPhoto(photo);
  if (!photo) removePhotoFile();
  return writtenPhoto(std::move(photo), photoDecision);
}

// The decision is passed by value because photoDecision may move on while the photo is being
// encoded.
Awaitable<void> ProfileStore::writtenPhoto(ImageRef photo, std::uint64_t decision) {
  if (!photo) co_return;
  const LifetimeWatch alive = lifetime.watch();
  std::optional<std::string> jpeg = co_await jpegOf(std::move(photo), profilePhotoQuality);
  // A later photo, or a sign-out, decides the file; a photo the encoder cannot write
  // leaves no stale file behind.
  if (!alive || !files.isLatest(decision)) co_return;
  std::vector<SharedFileWrites::File> written;
  // When encoding fails, jpeg is none, and an entry without content removes the file, as in
  // removePhotoFile.
  written.emplace_back(std::string(photoFileName), std::move(jpeg));
  co_await files.write(std::move(written), decision);
}

void ProfileStore::setProfile(Profile profile) {
  assertOnMainQueue();
  // A copy, since set replaces the value and the accents are compared afterwards.
  const Profile old = storedProfile.get();
  const bool changed = storedProfile.set(std::move(profile));
  const Profile& current = storedProfile.get();
  if (changed && onChange) onChange(current);
  applyTheme(current);
  // Clearing a custom colour counts as well, so the icon of the accent underneath is then asked
  // for.
  if (current.accent != old.accent || current.customAccent != old.customAccent) applyAppIcon(current);
  saveStored(current, profileKey);
}

void ProfileStore::reset() {
  assertOnMainQueue();
  setProfile(Profile{});
  // Takes a new decision before the removal, so a photo still being encoded cannot bring the file
  // back after sign-out.
  setPhoto(nullptr);
  removePhotoFile();
}

void ProfileStore::removePhotoFile() const {
  // After the decision no older write is made: the removal is the last word on the file.
  std::vector<SharedFileWrites::File> removed;
  removed.emplace_back(std::string(photoFileName), std::nullopt);
  files.post(std::move(removed), photoDecision);
}

void ProfileStore::applyTheme(const Profile& profile) {
  if (theme.accent() != profile.accent) theme.setAccent(profile.accent);
  theme.setCustomHex(profile.customAccent);
}

void ProfileStore::applyAppIcon(const Profile& profile) {
  if (profile.customAccent) return;  // a custom colour keeps whatever icon is in place
  if (!icons.supportsAlternateIcons()) return;
  const std::optional<std::string> wanted = appIconName(profile.accent);
  // Set before scheduling, so attempts for an earlier accent see the new name and stop.
  pendingIconName() = wanted;
  Clock::shared().schedule(firstIconAttemptDelay,
                           [&icons = icons, wanted] { attemptAppIcon(icons, wanted, iconRetries); });
}

std::string initials(std::string_view name) {
  const std::vector<std::string> words = text::splitAtWhitespace(name);
  if (words.empty()) return "";
  // Takes a whole grapheme, so a letter with a combining accent stays in one piece. A single word
  // gives one initial: "ana" becomes "A".
  std::string letters = firstCharacter(words.front());
  if (words.size() >= 2) letters += firstCharacter(words.back());
  return text::uppercased(letters);
}

}  // namespace quorvel
