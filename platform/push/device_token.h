#pragma once
// The device's push token: 32 random bytes made on first use and kept in the
// container's "push-token" file, so the device keeps its registration across
// restarts, and their text form, with which the backend registers and the relay
// knows the device.
//
//   std::string token = deviceTokenHex(deviceToken());   // 64 lower-case hex digits

#include <string>
#include <string_view>

namespace quorvel {

// The stored token; a missing or damaged file (not 32 bytes) is replaced by a new one.
std::string deviceToken();

// Each byte as two lower-case hexadecimal digits, in order; empty bytes give empty text.
std::string deviceTokenHex(std::string_view token);

}  // namespace quorvel
