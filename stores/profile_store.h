#pragma once
// The signed-in user's local profile and photo. The profile is saved under
// "quorvel.profile.v1" on every assignment and pushed into the app's theme; a change of
// accent also switches the app's alternate icon (0.6 s later, retried every 1.5 s up to
// 12 times; only the newest request counts). The photo is the app-group file
// "profile.jpg", read by `loadPhoto` and written by `storePhoto`, both of which decode or
// encode on the worker pool and apply their result on the main queue. Main queue only.
//
//   ProfileStore profile(Theme::shared(), appIcons);
//   Profile edited = profile.profile();
//   edited.accent = AccentID::sky;
//   profile.setProfile(edited);      // onChange, theme, icon "AppIcon-Sky", save

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/shared_file_writes.h"
#include "platform/image/image.h"
#include "platform/observation/observed.h"
#include "platform/runtime/awaitable.h"
#include "platform/runtime/lifetime.h"
#include "stores/profile.h"

namespace quorvel {

// Where the profile's accent goes: the app's theme, which the UI layer owns.
class AccentTheme {
public:
  virtual ~AccentTheme() = default;
  virtual AccentID accent() const = 0;
  virtual void setAccent(AccentID accent) = 0;
  // Notifies only when the colour text changes.
  virtual void setCustomHex(const std::optional<std::string>& hex) = 0;
};

// The application's alternate icons; none names the primary icon.
class AlternateAppIcons {
public:
  virtual ~AlternateAppIcons() = default;
  virtual bool supportsAlternateIcons() const = 0;
  virtual std::optional<std::string> alternateIconName() const = 0;
  // False when the platform reports an error.
  virtual bool setAlternateIconName(const std::optional<std::string>& name) = 0;
};

// The icon name of an accent; none for the primary icon.
std::optional<std::string> appIconName(AccentID accent);

class ProfileStore final {
public:
  // Loads the stored profile (applying it like any assignment) and pushes its accent into
  // the theme. Both targets must outlive the store and any icon attempt it has scheduled.
  ProfileStore(AccentTheme& theme, AlternateAppIcons& icons);
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  // Observed reads.
  const Profile& profile() const { return storedProfile.get(); }
  const ImageRef& photo() const { return storedPhoto.get(); }

  // Saves and re-applies the theme on every assignment; reports, notifies and switches
  // the icon only on a real change.
  void setProfile(Profile profile);
  // Reads "profile.jpg" off the main queue and shows its photo, unless a photo was set
  // meanwhile; a missing file or one that is no picture leaves none.
  Awaitable<void> loadPhoto();
  // Writes no file and calls nothing.
  void setPhoto(ImageRef photo);
  // Sets the photo at once and returns the writing of "profile.jpg", encoded on the
  // worker pool, for the caller to await; a later photo or reset meanwhile decides the
  // file instead. No photo removes the file at once.
  [[nodiscard]] Awaitable<void> storePhoto(ImageRef photo);
  // Sign-out: the default profile, no photo, "profile.jpg" removed.
  void reset();

  std::function<void(const Profile&)> onChange;
  // Called by the profile editor after it saved a new photo; the store never calls it.
  std::function<void(const ImageRef&)> onPhotoChange;

private:
  void applyTheme(const Profile& profile);
  void applyAppIcon(const Profile& profile);
  Awaitable<void> writtenPhoto(ImageRef photo, std::uint64_t decision);
  void removePhotoFile() const;

  AccentTheme& theme;
  AlternateAppIcons& icons;
  Observed<Profile> storedProfile;
  Observed<ImageRef> storedPhoto;
  // "profile.jpg" written in the order the photos were set; the decision of the latest,
  // which a read of the file started before it does not override.
  SharedFileWrites files;
  std::uint64_t photoDecision = 0;
  Lifetime lifetime;
};

// Initials for a name: the first character of the first word and, with two or more
// words, of the last, upper-cased ("Daz Maria Lopes" gives "DL"); empty without words.
// The profile screens call it `profileInitials`.
std::string initials(std::string_view name);

}  // namespace quorvel
