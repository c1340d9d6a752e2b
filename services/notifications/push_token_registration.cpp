/*
 * Registers a device token together with the push environment, which is read from the provisioning
 * profile in the app bundle. Whatever prevents reading that profile selects production. A failed
 * registration ends quietly here, but a cancellation travels on to the caller.
 */
#include "services/notifications/push_token_registration.h"

#include "platform/bundle/bundle.h"
#include "platform/container/container.h"
#include "platform/foundation/property_list.h"
#include "platform/runtime/task.h"

namespace quorvel {

namespace {

// Each byte is the code point of the same value.
std::string utf8FromLatin1(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    // Where char is signed, 0xE9 would be negative and pass as ASCII without this cast.
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      text += static_cast<char>(value);
    } else {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the low six into the
      // second.
      text += static_cast<char>(0xC0 | (value >> 6));
      text += static_cast<char>(0x80 | (value & 0x3F));
    }
  }
  return text;
}

}  // namespace

bool isSandboxPushEnvironment() {
  const std::optional<std::filesystem::path> profile = Bundle::main().url("embedded", "mobileprovision");
  if (!profile) return false;
  const std::optional<std::string> bytes = container::readFile(*profile);
  if (!bytes) return false;
  // The property list sits inside binary data. The conversion makes any bytes valid UTF-8 and
  // leaves the ASCII tags searchable.
  const std::string text = utf8FromLatin1(*bytes);
  const std::size_t start = text.find("<?xml");
  const std::size_t end = text.find("</plist>");
  if (start == std::string::npos || end == std::string::npos || end < start) return false;
  // The 8 is the length of "</plist>", which keeps the closing tag in the slice.
  const std::optional<nlohmann::json> plist = parsePropertyList(std::string_view(text).substr(start, end + 8 - start));
  if (!plist || !plist->is_object()) return false;
  const auto entitlements = plist->find("Entitlements");
  if (entitlements == plist->end() || !entitlements->is_object()) return false;
  const auto environment = entitlements->find("aps-environment");
  return environment != entitlements->end() && environment->is_string() && *environment == "development";
}

Awaitable<void> registerDeviceToken(AuthService& auth, std::string token) {
  const PushEnvironment environment =
      isSandboxPushEnvironment() ? PushEnvironment::sandbox : PushEnvironment::production;
  try {
    co_await auth.registerDevice(std::move(token), environment);
  } catch (const std::exception&) {
    // Swallowing a cancellation would let the cancelled task carry on as if registration had
    // finished.
    if (isCancellation(std::current_exception())) throw;
  }
}

}  // namespace quorvel
