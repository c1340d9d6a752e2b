#pragma once
// One device-calendar event on one day as the widgets read it from the digest under
// "quorvel.applecache.v1". `start` is the minute of the day it starts on that day
// (−1 for all-day events and later days); `end` is −1 with it, else the end minute
// that day or 1440 when it ends on a later day.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct WExternal {
  std::string id;
  std::string date;
  std::string title;
  std::string calendar;
  std::string colorHex;
  std::string location;
  std::int64_t start = -1;
  std::int64_t end = -1;
  friend bool operator==(const WExternal&, const WExternal&) = default;
};

void to_json(nlohmann::ordered_json& value, const WExternal& record);
void from_json(const nlohmann::ordered_json& value, WExternal& record);

}  // namespace quorvel
