/*
 * Turns one JSON message into a UiEvent, or into an error text and an empty optional. The type
 * name is looked up in a table that also tells whether the event has to name a view. Small readers
 * then fetch the fields, giving a default for an absent key and throwing for a value of the wrong
 * type; the parser catches those throws and reports them like its other refusals.
 */
#include "platform/ui/ui_event.h"

#include <nlohmann/json.hpp>

namespace quorvel {

namespace {

struct KindName {
  std::string_view name;
  UiEventKind kind;
  // When set, an event whose "id" is absent or empty is refused; otherwise an "id" is optional but
  // still kept.
  bool needsTarget;
};

constexpr KindName kindNames[] = {
    {"tap", UiEventKind::tap, true},         {"input", UiEventKind::input, true},
    {"submit", UiEventKind::submit, true},   {"toggle", UiEventKind::toggle, true},
    {"select", UiEventKind::select, true},   {"focus", UiEventKind::focus, true},
    {"blur", UiEventKind::blur, true},       {"geometry", UiEventKind::geometry, true},
    {"hover", UiEventKind::hover, true},     {"drag", UiEventKind::drag, true},
    {"dismiss", UiEventKind::dismiss, true}, {"key", UiEventKind::key, false},
    {"visible", UiEventKind::visible, true}, {"refresh", UiEventKind::refresh, true},
    {"device", UiEventKind::device, false},
    {"ping", UiEventKind::ping, false},
};

// An absent key reads as 0, but a key holding null or a string throws, so "w":"wide" is refused
// instead of passing as 0.
double number(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) return 0;
  if (!found->is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return found->get<double>();
}

bool boolean(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) return false;
  if (!found->is_boolean()) throw std::invalid_argument(std::string("\"") + key + "\" is not true or false");
  return found->get<bool>();
}

std::string text(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) return {};
  if (!found->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not a string");
  return found->get<std::string>();
}

}  // namespace

std::optional<UiEvent> parseUiEvent(std::string_view message, std::string& error) {
  nlohmann::json object = nlohmann::json::parse(message, nullptr, false);
  // With exceptions turned off, a syntax error gives a discarded value. Valid JSON such as [1,2]
  // is refused as well, because the fields are looked up by key.
  if (object.is_discarded() || !object.is_object()) {
    error = "the message is not a JSON object";
    return std::nullopt;
  }
  try {
    const std::string type = text(object, "type");
    const KindName* kind = nullptr;
    for (const KindName& candidate : kindNames)
      if (candidate.name == type) kind = &candidate;
    if (!kind) {
      error = "unknown event type \"" + type + "\"";
      return std::nullopt;
    }
    auto sequence = object.find("seq");
    // The library stores a non-negative integer literal as unsigned, so 0 and 7 pass while -3, 7.5
    // and "7" are refused before the conversion below.
    if (sequence == object.end() || !sequence->is_number_unsigned()) {
      error = "the event has no sequence number";
      return std::nullopt;
    }
    UiEvent event;
    event.kind = kind->kind;
    event.sequence = sequence->get<std::uint64_t>();
    event.target = text(object, "id");
    if (kind->needsTarget && event.target.empty()) {
      error = "a " + type + " event names no view";
      return std::nullopt;
    }
    event.value = text(object, "value");
    event.flag = boolean(object, "flag");
    event.size = {number(object, "w"), number(object, "h")};
    event.start = {number(object, "sx"), number(object, "sy")};
    event.translation = {number(object, "x"), number(object, "y")};
    event.ended = boolean(object, "ended");
    event.hasPointer = boolean(object, "pointer");
    event.dark = boolean(object, "dark");
    event.reduceMotion = boolean(object, "reduceMotion");
    // The reader would give false for an absent key, but this field defaults to true.
    event.visible = object.contains("visible") ? boolean(object, "visible") : true;
    // An absent "w" or "h" has been read as 0 by now, so a device report that leaves one out is
    // refused too.
    if (event.kind == UiEventKind::device && (event.size.width <= 0 || event.size.height <= 0)) {
      error = "a device report needs a positive width and height";
      return std::nullopt;
    }
    return event;
  } catch (const std::exception& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

}  // namespace quorvel
