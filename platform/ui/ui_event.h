#pragma once
// One event from the page (or a test): what happened, to which view (its
// identity path), with a sequence number so the session can tell the page which
// of its keystrokes a frame already includes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/geometry.h"

namespace quorvel {

enum class UiEventKind : std::uint8_t {
  tap, input, submit, toggle, select, focus, blur, geometry, hover, drag, dismiss, key, visible, refresh, device, ping,
};

struct UiEvent {
  std::uint64_t sequence = 0;
  UiEventKind kind = UiEventKind::tap;
  std::string target;
  // Text of an input, value of a selection, key of a shortcut.
  std::string value;
  bool flag = false;
  Size size;
  Point start;
  Point translation;
  bool ended = false;
  // Device reports.
  bool hasPointer = false;
  bool dark = false;
  bool reduceMotion = false;
  bool visible = true;
};

// Parses one message of the page's protocol; on failure says what is wrong in `error`.
std::optional<UiEvent> parseUiEvent(std::string_view message, std::string& error);

}  // namespace quorvel
