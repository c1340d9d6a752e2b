#pragma once
// XML property lists, as the provisioning profile inside the app bundle holds them,
// read into JSON values: dict to object, array to array, string to string, integer and
// real to number, true and false to Boolean. Data and date values read as null, since
// nothing the app reads from a property list is of either kind.
//
//   std::optional<nlohmann::json> plist = parsePropertyList(xmlText);
//   bool development = plist && plist->value("/Entitlements/aps-environment"_json_pointer, "") == "development";

#include <optional>
#include <string_view>

#include "platform/foundation/json.h"

namespace quorvel {

// None for text that is not a well-formed property list. No external entity or DTD is
// ever loaded.
std::optional<nlohmann::json> parsePropertyList(std::string_view xml);

}  // namespace quorvel
