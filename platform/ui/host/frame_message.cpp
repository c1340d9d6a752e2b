#include "platform/ui/host/frame_message.h"

#include "platform/foundation/json.h"

namespace quorvel {

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t validSequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;   // overlong
    if (lead == 0xED) secondHigh = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;   // overlong
    if (lead == 0xF4) secondHigh = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < secondLow || byte(1) > secondHigh) return 0;
  for (std::size_t index = 2; index < length; ++index)
    if (byte(index) < 0x80 || byte(index) > 0xBF) return 0;
  return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  std::size_t plainFrom = 0;
  std::size_t index = 0;
  // Runs of bytes that need no escape are copied whole: a page is mostly such a run.
  const auto flush = [&] { out.append(text.data() + plainFrom, index - plainFrom); };
  while (index < text.size()) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
      ++index;
      continue;
    }
    if (byte >= 0x80) {
      if (const std::size_t length = validSequenceLength(text.substr(index))) {
        index += length;
        continue;
      }
      flush();
      out += "\\ufffd";
    } else {
      flush();
      switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          out += "\\u00";
          out += hex[byte >> 4];
          out += hex[byte & 0xF];
      }
    }
    plainFrom = ++index;
  }
  flush();
  out += '"';
}

std::string frameMessage(const ViewFrame& frame) {
  nlohmann::json small{{"type", "frame"}, {"n", frame.number}, {"ack", frame.acknowledged}};
  if (frame.animation)
    small["animation"] = {{"duration", frame.animation->playDuration()},
                          {"easing", frame.animation->cssEasing()},
                          {"delay", frame.animation->delay},
                          {"repeat", frame.animation->repeatMode()}};
  if (!frame.commands.empty()) {
    nlohmann::json commands = nlohmann::json::array();
    for (const auto& command : frame.commands)
      commands.push_back({{"kind", command.kind},
                          {"target", command.target},
                          {"anchor", command.anchor},
                          {"animated", command.animated}});
    small["commands"] = std::move(commands);
  }
  std::string message = small.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const RenderedPage* page = frame.delta ? frame.delta : frame.page;
  if (!page) return message;
  // The page's HTML is written straight into the message instead of being copied into a
  // JSON value first: it is most of the message, up to a few hundred kilobytes a frame.
  message.pop_back();
  message += ",\"app\":";
  appendJsonString(message, page->app);
  message += ",\"layer\":";
  appendJsonString(message, page->layer);
  message += ",\"scheme\":";
  appendJsonString(message, page->scheme);
  message += '}';
  return message;
}

}  // namespace quorvel
