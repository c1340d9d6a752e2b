/*
 * Converts realtime messages to and from text frames, and reads row changes and subscription ids
 * out of their payloads. Each decoder checks a member's presence and kind before using it and
 * throws on the first mismatch, so a caller gets a complete value or none. The ids taken from a
 * join reply are what later changes name in their own id list, which ties a change to the filter
 * that asked for it. No state is kept between calls.
 */
#include "backend/realtime_message.h"

#include "model/json_fields.h"

namespace quorvel {

namespace {

using Json = nlohmann::ordered_json;

// Missing and null both read as no reference. A number is refused: "1" is accepted, 1 is not.
std::optional<std::string> optionalReference(const Json& frame, const char* key) {
  const auto member = frame.find(key);
  if (member == frame.end() || member->is_null()) return std::nullopt;
  if (!member->is_string()) throw json::DecodingError(std::string("the frame's \"") + key + "\" is not a text");
  return member->get<std::string>();
}

// Returns a reference into the given object, which must therefore outlive the result. The last
// argument opens the error text.
const Json& objectMember(const Json& object, const char* key, const char* what) {
  const auto member = object.find(key);
  if (member == object.end() || !member->is_object())
    throw json::DecodingError(std::string(what) + " has no object \"" + key + "\"");
  return *member;
}

// A record member may be missing (deletes have no new row) but must not be another kind of value.
Json optionalRecord(const Json& data, const char* key) {
  const auto member = data.find(key);
  // An empty object instead of null lets callers look up keys without a check first.
  if (member == data.end() || member->is_null()) return Json::object();
  if (!member->is_object()) throw json::DecodingError(std::string("the change's \"") + key + "\" is not an object");
  return *member;
}

// A reply that leaves the filter out (or empty) has not changed it; the local service
// answers so.
bool sameFilter(const Json& binding, const PostgresChangeFilter& asked) {
  const std::string answered = json::optionalText(binding, "filter").value_or("");
  // If "user_id=eq.1" was asked for, an answer of "" or the same text passes, while "user_id=eq.2"
  // does not.
  return answered.empty() || answered == asked.filter;
}

}  // namespace

std::string encode(const RealtimeMessage& message) {
  Json frame = {{"topic", message.topic}, {"event", message.event}, {"payload", message.payload}};
  // An absent ref is still written, as null, whereas an absent join_ref is left out of the frame
  // altogether.
  frame["ref"] = message.ref ? Json(*message.ref) : Json(nullptr);
  if (message.joinRef) frame["join_ref"] = *message.joinRef;
  return frame.dump();
}

RealtimeMessage decodeRealtimeMessage(std::string_view text) {
  // With exceptions turned off, malformed text parses to a discarded value. That is not an object,
  // so it fails in the next check like other unreadable frames.
  const Json frame = Json::parse(text, nullptr, false);
  json::requireObject(frame, "the realtime frame");
  RealtimeMessage message;
  message.topic = json::requireText(frame, "topic");
  message.event = json::requireText(frame, "event");
  message.payload = objectMember(frame, "payload", "the realtime frame");
  message.ref = optionalReference(frame, "ref");
  message.joinRef = optionalReference(frame, "join_ref");
  return message;
}

PostgresChangeDelivery decodePostgresChange(const Json& payload) {
  PostgresChangeDelivery delivery;
  const auto ids = payload.find("ids");
  if (ids == payload.end() || !ids->is_array()) throw json::DecodingError("the change has no list of \"ids\"");
  for (const Json& id : *ids) {
    // The check looks at the JSON kind and not the value, so 12 passes but 12.0 is refused.
    if (!id.is_number_integer()) throw json::DecodingError("a subscription id of the change is not a whole number");
    delivery.ids.push_back(id.get<long long>());
  }
  const Json& data = objectMember(payload, "data", "the change");
  delivery.change.type = json::requireText(data, "type");
  delivery.change.schema = json::requireText(data, "schema");
  delivery.change.table = json::requireText(data, "table");
  // The timestamp is the one text of a change that may be missing; it then becomes empty, while
  // type, schema and table are required.
  delivery.change.commitTimestamp = json::optionalText(data, "commit_timestamp").value_or("");
  delivery.change.record = optionalRecord(data, "record");
  delivery.change.oldRecord = optionalRecord(data, "old_record");
  return delivery;
}

// Matches by position: the id at index i of the result belongs to the filter at index i of the
// request.
std::vector<long long> decodeSubscriptionIds(const Json& response, const std::vector<PostgresChangeFilter>& asked) {
  const auto answered = response.find("postgres_changes");
  // A channel without filters may get a reply that leaves the list out or sets it to null. An
  // empty list also passes, through the size check below, but a list with entries does not.
  if (asked.empty() && (answered == response.end() || answered->is_null())) return {};
  if (answered == response.end() || !answered->is_array() || answered->size() != asked.size())
    throw json::DecodingError("the join reply does not answer the changes asked for");
  std::vector<long long> ids;
  for (std::size_t index = 0; index < asked.size(); ++index) {
    const Json& binding = (*answered)[index];
    json::requireObject(binding, "a subscription of the join reply");
    const PostgresChangeFilter& filter = asked[index];
    // Comparing each pair catches a reordered reply as well as a wrong one. Asking for "*" and
    // then "INSERT" and getting them back swapped throws, since the ids would otherwise go to the
    // wrong listeners.
    if (json::requireText(binding, "table") != filter.table || json::requireText(binding, "schema") != filter.schema ||
        json::requireText(binding, "event") != filter.event || !sameFilter(binding, filter))
      throw json::DecodingError("the join reply subscribed other changes than the ones asked for");
    const auto id = binding.find("id");
    if (id == binding.end() || !id->is_number_integer())
      throw json::DecodingError("a subscription of the join reply has no whole-number \"id\"");
    ids.push_back(id->get<long long>());
  }
  return ids;
}

}  // namespace quorvel
