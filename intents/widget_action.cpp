/*
 * Keeps the stored queue of widget actions as a JSON array. Both enqueue and remove pass an edit
 * to changeQueue, which decodes the stored text, applies the edit and encodes the result inside
 * modifySharedData. The to_json and from_json functions define the form of one entry, and
 * kindNames supplies the kind texts for both directions.
 */
#include "intents/widget_action.h"

#include <array>
#include <stdexcept>

#include "model/shared_storage.h"
#include "platform/foundation/json.h"
#include "platform/foundation/uuid.h"
#include "platform/runtime/clock.h"

namespace quorvel {

namespace {

using Json = nlohmann::ordered_json;

// These texts are the stored form, so changing one makes queues already written with it
// undecodable.
constexpr std::array<std::pair<WidgetAction::Kind, std::string_view>, 6> kindNames = {{
    {WidgetAction::Kind::acceptMeetup, "acceptMeetup"},
    {WidgetAction::Kind::declineMeetup, "declineMeetup"},
    {WidgetAction::Kind::acceptFriend, "acceptFriend"},
    {WidgetAction::Kind::declineFriend, "declineFriend"},
    {WidgetAction::Kind::pauseSharing, "pauseSharing"},
    {WidgetAction::Kind::resumeSharing, "resumeSharing"},
}};

std::string_view rawValue(WidgetAction::Kind kind) {
  for (const auto& [known, name] : kindNames)
    if (known == kind) return name;
  return "";
}

// A queue that is missing or does not decode starts empty, and the next write replaces it.
std::vector<WidgetAction> decodedQueue(const std::optional<std::string>& stored) {
  if (!stored) return {};
  try {
    // One bad entry makes the whole conversion throw, so the result is the full queue or an empty
    // one, not a partial list.
    return Json::parse(*stored).get<std::vector<WidgetAction>>();
  } catch (const std::exception&) {
    return {};
  }
}

// `change` may run again on the queue as the file holds it when written, so it owns what it uses.
void changeQueue(std::function<void(std::vector<WidgetAction>&)> change) {
  modifySharedData(WidgetAction::storageKey, [change = std::move(change)](const std::optional<std::string>& stored) {
    std::vector<WidgetAction> queue = decodedQueue(stored);
    change(queue);
    try {
      // dump() throws when a string, such as a target, is not valid UTF-8.
      return std::optional<std::string>(Json(queue).dump());
    } catch (const std::exception&) {
      return stored;  // not encodable: the stored queue stays
    }
  });
}

}  // namespace

std::string_view WidgetAction::family(Kind kind) {
  switch (kind) {
    case Kind::acceptMeetup:
    case Kind::declineMeetup: return "meetup";
    case Kind::acceptFriend:
    case Kind::declineFriend: return "friend";
    case Kind::pauseSharing:
    case Kind::resumeSharing: return "sharing";
  }
  return "";
}

WidgetAction WidgetAction::make(Kind kind, std::optional<std::string> target) {
  return WidgetAction{.id = makeUUID(), .kind = kind, .target = std::move(target), .at = Clock::shared().now()};
}

void WidgetAction::enqueue(const WidgetAction& action) {
  changeQueue([action](std::vector<WidgetAction>& queue) {
    // With accept m1 and a friend answer queued, declining m1 leaves the friend answer, then the
    // decline. Sharing actions have no target, and two empty optionals compare equal, so a resume
    // replaces a queued pause.
    std::erase_if(queue, [&](const WidgetAction& queued) {
      return queued.target == action.target && family(queued.kind) == family(action.kind);
    });
    queue.push_back(action);
  });
}

void WidgetAction::remove(std::string_view id) {
  // The view is copied into a string because the edit may run after the caller's text is gone.
  changeQueue([id = std::string(id)](std::vector<WidgetAction>& queue) {
    std::erase_if(queue, [&](const WidgetAction& queued) { return queued.id == id; });
  });
}

void to_json(Json& value, const WidgetAction& action) {
  value = Json{{"id", action.id}, {"kind", rawValue(action.kind)}};
  // An absent target is left out rather than written as null; reading accepts both forms as no
  // target.
  if (action.target) value["target"] = *action.target;
  value["at"] = action.at.secondsSinceReferenceDate;
}

void from_json(const Json& value, WidgetAction& action) {
  const std::string kind = value.at("kind").get<std::string>();
  const auto found =
      std::find_if(kindNames.begin(), kindNames.end(), [&](const auto& entry) { return entry.second == kind; });
  if (found == kindNames.end()) throw std::invalid_argument("\"kind\" is not a widget action");
  const auto target = value.find("target");
  // Assigned in one step at the end, so a missing or mistyped field throws before `action` is
  // touched.
  action = WidgetAction{
      .id = value.at("id").get<std::string>(),
      .kind = found->first,
      .target = target == value.end() || target->is_null() ? std::nullopt : std::optional(target->get<std::string>()),
      .at = Date{value.at("at").get<double>()}};
}

}  // namespace quorvel
