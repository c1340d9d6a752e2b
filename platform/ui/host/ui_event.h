#pragma once
// One event from the page (or a test): what happened, to which view (its
// identity path), with a sequence number so the session can tell the page which
// of its keystrokes a frame already includes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/geometry.h"

namespace quorvel {

enum class UiEventKind : std::uint8_t {
  tap,
  input,
  submit,
  toggle,
  select,
  focus,
  blur,
  geometry,
  hover,
  drag,
  dismiss,
  key,
  visible,
  refresh,
  device,
  ping,
  resend,
  magnify,
  dropTarget,
  files,
  filesFailed,
  frame,
  contextMenu,
};

// One file of a `files` event, as the page read it.
struct UploadedFile {
  std::string name;
  std::string contentType;
  std::string bytes;
};

// The most a `files` message may carry, all files together.
inline constexpr std::size_t maximumUploadBytes = 25 * 1024 * 1024;

struct UiEvent {
  std::uint64_t sequence = 0;
  UiEventKind kind = UiEventKind::tap;
  std::string target;
  // Text of an input, value of a selection, key of a shortcut.
  std::string value;
  bool flag = false;
  // Sizes of `geometry` and `frame` events.
  Size size;
  // The top-leading corner of a `frame` event, in window coordinates.
  Point origin;
  Point start;
  Point translation;
  bool ended = false;
  double scale = 1;
  std::vector<UploadedFile> files;
  // Device reports.
  bool hasPointer = false;
  bool dark = false;
  bool reduceMotion = false;
  bool visible = true;
  bool fullScreen = false;
  // The browser's preferred languages, most wanted first ("pt-PT").
  std::vector<std::string> languages;
};

// Parses one message of the page's protocol; on failure says what is wrong in `error`.
std::optional<UiEvent> parseUiEvent(std::string_view message, std::string& error);

// Parses a binary `files` message: a 4-byte big-endian header length, the JSON header
// {"type":"files","seq":…,"id":…,"files":[{"name","type","size"}…]}, then the files'
// bytes one after the other.
std::optional<UiEvent> parseFileUpload(std::string_view message, std::string& error);

}  // namespace quorvel
