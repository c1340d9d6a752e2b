#pragma once
// The JSON value that records are read from and written to, named for headers that only
// pass one along; model/json_fields.h brings the value's definition and the readers.
//
//   ProfileRow decodeProfileRow(const json::Json& row);

#include <nlohmann/json_fwd.hpp>

namespace quorvel::json {

using Json = nlohmann::ordered_json;

}  // namespace quorvel::json
