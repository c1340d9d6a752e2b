#include "widgets/data/quor_data.h"

#include <algorithm>

#include "model/friends_state.h"
#include "model/hex_color.h"
#include "model/shared_storage.h"
#include "platform/text/comparison.h"
#include "ui/theme/theme.h"

namespace quorvel {

DynamicColor widgetAccent(const std::optional<StoredProfile>& profile) {
  if (const std::optional<ThemePalette> palette = Theme::currentPalette()) return palette->accent.dynamicColor();
  if (!profile) return Color::hex(0xFF6B4A);
  if (profile->customAccent)
    if (const std::optional<Color> custom = colorFromHex(*profile->customAccent)) return *custom;
  return standardAccentColor(profile->accent);
}

std::vector<Exam> acceptedExamsInOrder(std::vector<Exam> exams) {
  std::erase_if(exams, [](const Exam& exam) { return exam.status != Exam::Status::accepted; });
  std::stable_sort(exams.begin(), exams.end(), [](const Exam& one, const Exam& other) {
    if (const auto order = text::plainCompare(one.date, other.date); order != 0) return order < 0;
    if (const auto order = text::plainCompare(one.start.value_or("99:99"), other.start.value_or("99:99")); order != 0) return order < 0;
    return text::plainCompare(one.subject, other.subject) < 0;
  });
  return exams;
}

QuorData QuorData::load() {
  Theme::shared().reloadFromShared();
  QuorData data;
  data.classes = loadStoredArray<ClassItem>("quorvel.schedule.v1").value_or(std::vector<ClassItem>{});
  if (const std::optional<FriendsState> friends = loadStored<FriendsState>("quorvel.friends.v1")) {
    data.friendIDs = friends->friends;
    data.incoming = friends->incoming;
    data.paused = friends->paused;
  }
  const std::optional<StoredProfile> profile = loadStored<StoredProfile>("quorvel.profile.v1");
  data.notifs = loadStoredArray<WNotif>("quorvel.notifications.v1").value_or(std::vector<WNotif>{});
  data.meetups = loadStoredArray<WMeetup>("quorvel.meetups.v1").value_or(std::vector<WMeetup>{});
  data.exams = acceptedExamsInOrder(loadStoredArray<Exam>("quorvel.exams.v1").value_or(std::vector<Exam>{}));
  data.accent = widgetAccent(profile);
  data.hasCard = loadStored<StoredCardFlag>("quorvel.card.v1").value_or(StoredCardFlag{}).hasCard;
  data.plan = PlanSnapshot::loadShared();
  data.chat = loadStored<std::map<std::string, WChatSummary>>("quorvel.chatsummary.v1").value_or(std::map<std::string, WChatSummary>{});
  data.menu = loadStored<WMenuCache>(WMenuCache::storageKey).value_or(WMenuCache{});
  data.apple = loadStoredArray<WExternal>("quorvel.applecache.v1").value_or(std::vector<WExternal>{});
  data.ownerID = sharedDefaults().string("quorvel.owner.v1");
  data.name = profile ? profile->name : "";
  return data;
}

}  // namespace quorvel
