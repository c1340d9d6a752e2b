#pragma once
// The JSON form of a `Slot`, as friends' shared schedules are stored inside their
// accounts ("quorvel.frienddir.v1"): "day", "start", "end", "subject" and "color" are
// required, "room", "type", "customHex" and "classID" are left out when absent.

#include <nlohmann/json_fwd.hpp>

#include "model/slot.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const Slot& slot);
void from_json(const nlohmann::ordered_json& value, Slot& slot);

}  // namespace quorvel
