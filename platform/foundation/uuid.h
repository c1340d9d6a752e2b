#pragma once
// Identifiers made on the device: random (version 4) UUIDs in upper-case text,
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".

#include <string>
#include <string_view>

namespace quorvel {

std::string makeUUID();
// True for the 8-4-4-4-12 hexadecimal form, in either case.
bool isUUID(std::string_view text);

}  // namespace quorvel
