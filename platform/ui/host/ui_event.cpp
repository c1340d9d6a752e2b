/*
 * Turns the page's messages into events and refuses malformed ones with a reason. Text messages
 * and the JSON header of binary ones take the same two steps, first to a JSON object and then to
 * an event, so the same field rules hold for both. The binary path then cuts the file bytes out of
 * the rest of the message, in the order the header lists them. A refusal is an empty optional with
 * the reason in the error string.
 */
#include "platform/ui/host/ui_event.h"

#include <cstdint>

#include "platform/foundation/json.h"

namespace quorvel {

namespace {

// Whether an event of the kind must name the node it happened on.
enum class Target : std::uint8_t { needed, none };

struct KindName {
  std::string_view name;
  UiEventKind kind;
  Target target;
};

// These names are the wire format, and a kind missing from the table is refused as unknown. The
// kinds marked none may come without an id.
constexpr KindName kindNames[] = {
    {"tap", UiEventKind::tap, Target::needed},
    {"input", UiEventKind::input, Target::needed},
    {"submit", UiEventKind::submit, Target::needed},
    {"toggle", UiEventKind::toggle, Target::needed},
    {"select", UiEventKind::select, Target::needed},
    {"focus", UiEventKind::focus, Target::needed},
    {"blur", UiEventKind::blur, Target::needed},
    {"geometry", UiEventKind::geometry, Target::needed},
    {"hover", UiEventKind::hover, Target::needed},
    {"drag", UiEventKind::drag, Target::needed},
    {"dismiss", UiEventKind::dismiss, Target::needed},
    {"key", UiEventKind::key, Target::none},
    {"visible", UiEventKind::visible, Target::needed},
    {"refresh", UiEventKind::refresh, Target::needed},
    {"device", UiEventKind::device, Target::none},
    {"ping", UiEventKind::ping, Target::none},
    {"resend", UiEventKind::resend, Target::none},
    {"magnify", UiEventKind::magnify, Target::needed},
    {"dropTarget", UiEventKind::dropTarget, Target::needed},
    {"filesFailed", UiEventKind::filesFailed, Target::needed},
    {"files", UiEventKind::files, Target::needed},
    {"frame", UiEventKind::frame, Target::needed},
    {"contextMenu", UiEventKind::contextMenu, Target::needed},
};

// An absent field reads as 0, but one of the wrong type throws, so a sender's mistake is reported
// and not taken for a default. boolean() and text() keep the same rule, and the callers turn the
// exception into the error text.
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

namespace {

// Reads the fields without regard to the kind, so a wrongly typed one is refused even in an event
// that has no use for it.
std::optional<UiEvent> parseObject(const nlohmann::json& object, std::string& error) {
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
    // Only a non-negative whole number counts: -3 or 1.5 is refused like a missing one.
    if (sequence == object.end() || !sequence->is_number_unsigned()) {
      error = "the event has no sequence number";
      return std::nullopt;
    }
    UiEvent event;
    event.kind = kind->kind;
    event.sequence = sequence->get<std::uint64_t>();
    event.target = text(object, "id");
    // A missing id has been read as empty text, so this refuses both a missing and an empty one.
    if (kind->target == Target::needed && event.target.empty()) {
      error = "a " + type + " event names no view";
      return std::nullopt;
    }
    event.value = text(object, "value");
    event.flag = boolean(object, "flag");
    event.size = {number(object, "w"), number(object, "h")};
    event.origin = {number(object, "fx"), number(object, "fy")};
    event.start = {number(object, "sx"), number(object, "sy")};
    event.translation = {number(object, "x"), number(object, "y")};
    event.ended = boolean(object, "ended");
    // Read only when present, so that an absent scale keeps the default of 1. The 0 that number()
    // returns for it would make the pinch check below fail.
    if (object.contains("scale")) event.scale = number(object, "scale");
    if (event.kind == UiEventKind::magnify && !(event.scale > 0)) {
      error = "a pinch needs a positive scale";
      return std::nullopt;
    }
    event.hasPointer = boolean(object, "pointer");
    event.dark = boolean(object, "dark");
    event.reduceMotion = boolean(object, "reduceMotion");
    event.fullScreen = boolean(object, "fullScreen");
    event.visible = object.contains("visible") ? boolean(object, "visible") : true;
    // Languages are treated leniently: a value that is not a list, and entries that are not
    // strings, are skipped without an error. The rest keep their order.
    if (auto languages = object.find("languages"); languages != object.end() && languages->is_array())
      for (const auto& language : *languages)
        if (language.is_string()) event.languages.push_back(language.get<std::string>());
    // An absent width or height has become 0 by now, so it is refused here too.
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

std::optional<nlohmann::json> parseJsonObject(std::string_view text, std::string& error) {
  // With exceptions off, bad syntax gives a discarded value, so it ends in the same error as valid
  // JSON that is no object, such as [1,2].
  nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) {
    error = "the message is not a JSON object";
    return std::nullopt;
  }
  return object;
}

}  // namespace

std::optional<UiEvent> parseUiEvent(std::string_view message, std::string& error) {
  auto object = parseJsonObject(message, error);
  if (!object) return std::nullopt;
  auto event = parseObject(*object, error);
  // Without this check a files event sent as text would get through with an empty file list.
  if (event && event->kind == UiEventKind::files) {
    error = "files come in binary messages";
    return std::nullopt;
  }
  return event;
}

std::optional<UiEvent> parseFileUpload(std::string_view message, std::string& error) {
  // A first, rough limit before any parsing: it covers the whole message, with 64 KiB to spare for
  // the header. The exact limit on the file bytes comes at the end.
  if (message.size() > maximumUploadBytes + 64 * 1024) {
    error = "the files are larger than the limit";
    return std::nullopt;
  }
  if (message.size() < 4) {
    error = "the file message has no header";
    return std::nullopt;
  }
  const auto byte = [&](std::size_t index) {
    // A char may be signed; going through unsigned char keeps a byte such as 0xFF at 255 instead
    // of filling the upper bits.
    return static_cast<std::size_t>(static_cast<unsigned char>(message[index]));
  };
  // Most significant byte first: 0, 0, 1, 2 gives 256 + 2 = 258.
  const std::size_t headerLength = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
  // The subtraction cannot wrap, as the message is known to have at least 4 bytes.
  if (headerLength > message.size() - 4) {
    error = "the file message is shorter than its header says";
    return std::nullopt;
  }
  auto parsedHeader = parseJsonObject(message.substr(4, headerLength), error);
  if (!parsedHeader) return std::nullopt;
  const nlohmann::json& header = *parsedHeader;
  if (header.value("type", nlohmann::json()) != "files") {
    error = "a binary message that is not a files message";
    return std::nullopt;
  }
  auto event = parseObject(header, error);
  if (!event) return std::nullopt;
  const auto files = header.find("files");
  if (files == header.end() || !files->is_array() || files->empty()) {
    error = "the files message lists no files";
    return std::nullopt;
  }
  std::size_t offset = 4 + headerLength;
  try {
    for (const nlohmann::json& file : *files) {
      if (!file.is_object()) throw std::invalid_argument("a file entry is not an object");
      const auto size = file.find("size");
      if (size == file.end() || !size->is_number_unsigned()) throw std::invalid_argument("a file entry has no size");
      const std::size_t length = size->get<std::size_t>();
      // The offset never passes the end of the message, so the subtraction cannot wrap, and a huge
      // claimed size is refused before its bytes are copied.
      if (length > message.size() - offset) throw std::invalid_argument("the file message is shorter than its files");
      UploadedFile uploaded{text(file, "name"), text(file, "type"), std::string(message.substr(offset, length))};
      offset += length;
      event->files.push_back(std::move(uploaded));
    }
  } catch (const std::exception& failure) {
    error = failure.what();
    return std::nullopt;
  }
  // Bytes left over mean that the sizes and the data disagree: a size of 3 followed by 4 bytes
  // leaves one.
  if (offset != message.size()) {
    error = "the file message is longer than its files";
    return std::nullopt;
  }
  // What remains after taking off the length prefix and the header is the sum of the file sizes.
  if (offset - 4 - headerLength > maximumUploadBytes) {
    error = "the files are larger than the limit";
    return std::nullopt;
  }
  return event;
}

}  // namespace quorvel
