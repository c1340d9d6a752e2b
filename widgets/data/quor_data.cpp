/*
 * Turns the JSON values of the shared suite into one QuorData and chooses its accent. A load
 * refreshes the theme, compares the suite's revision with that of the last decoded copy, decodes
 * again only when they differ, and returns a copy of the result. The decoded copy is a static
 * behind a mutex, so loads take turns.
 */
#include "widgets/data/quor_data.h"

#include <algorithm>
#include <mutex>

#include "model/friends_state.h"
#include "model/hex_color.h"
#include "model/shared_storage.h"
#include "platform/text/comparison.h"
#include "ui/theme/theme.h"

namespace quorvel {

DynamicColor widgetAccent(const std::optional<StoredProfile>& profile) {
  if (const std::optional<ThemePalette> palette = Theme::currentPalette()) return palette->accent.dynamicColor();
  if (!profile) return Color::hex(0xFF6B4A);
  // A custom colour that does not read, such as "12345", falls through to the named accent instead
  // of ending in coral.
  if (profile->customAccent)
    if (const std::optional<Color> custom = colorFromHex(*profile->customAccent)) return *custom;
  return standardAccentColor(profile->accent);
}

std::vector<Exam> acceptedExamsInOrder(std::vector<Exam> exams) {
  std::erase_if(exams, [](const Exam& exam) { return exam.status != Exam::Status::accepted; });
  std::stable_sort(exams.begin(), exams.end(), [](const Exam& one, const Exam& other) {
    // Text order equals time order only while dates look like 2025-06-02 and times like 09:00,
    // with their leading zeros.
    if (const auto order = text::plainCompare(one.date, other.date); order != 0) return order < 0;
    if (const auto order = text::plainCompare(one.start.value_or("99:99"), other.start.value_or("99:99")); order != 0)
      return order < 0;
    return text::plainCompare(one.subject, other.subject) < 0;
  });
  return exams;
}

namespace {

// What the suite held when it was decoded last: every timeline of one reload reads the
// same values, which are decoded once while the suite stays as it is.
struct DecodedSuite {
  std::uint64_t revision = 0;
  // Its accent is still the default; load sets the real one on the copy it returns.
  QuorData data;
  std::optional<StoredProfile> profile;
};

// The profile goes out through the parameter because load needs it again for the accent on every
// call, while the data keeps only its name.
QuorData decodedSuite(std::optional<StoredProfile>& profile) {
  QuorData data;
  data.classes = loadStoredArray<ClassItem>("quorvel.schedule.v1").value_or(std::vector<ClassItem>{});
  if (const std::optional<FriendsState> friends = loadStored<FriendsState>("quorvel.friends.v1")) {
    data.friendIDs = friends->friends;
    data.incoming = friends->incoming;
    data.paused = friends->paused;
  }
  profile = loadStored<StoredProfile>("quorvel.profile.v1");
  data.notifs = loadStoredArray<WNotif>("quorvel.notifications.v1").value_or(std::vector<WNotif>{});
  data.meetups = loadStoredArray<WMeetup>("quorvel.meetups.v1").value_or(std::vector<WMeetup>{});
  data.exams = acceptedExamsInOrder(loadStoredArray<Exam>("quorvel.exams.v1").value_or(std::vector<Exam>{}));
  data.hasCard = loadStored<StoredCardFlag>("quorvel.card.v1").value_or(StoredCardFlag{}).hasCard;
  data.plan = PlanSnapshot::loadShared();
  data.chat = loadStored<std::map<std::string, WChatSummary>>("quorvel.chatsummary.v1")
                  .value_or(std::map<std::string, WChatSummary>{});
  data.menu = loadStored<WMenuCache>(WMenuCache::storageKey).value_or(WMenuCache{});
  data.apple = loadStoredArray<WExternal>("quorvel.applecache.v1").value_or(std::vector<WExternal>{});
  data.ownerID = sharedDefaults().string("quorvel.owner.v1");
  data.name = profile ? profile->name : "";
  return data;
}

}  // namespace

QuorData QuorData::load() {
  Theme::shared().reloadFromShared();
  static std::mutex lock;
  static std::optional<DecodedSuite> last;
  const std::lock_guard guard(lock);
  // Read before decoding. If the suite changes in between, the newer values are stored under the
  // older number and the next load decodes again; read afterwards, the number could hide that
  // change.
  const std::uint64_t revision = sharedDefaults().revision();
  if (!last || last->revision != revision) {
    DecodedSuite decoded{.revision = revision};
    decoded.data = decodedSuite(decoded.profile);
    last = std::move(decoded);
  }
  QuorData data = last->data;
  // The accent follows the theme, which the process may also change without the suite.
  data.accent = widgetAccent(last->profile);
  return data;
}

}  // namespace quorvel
