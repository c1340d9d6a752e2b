/*
 * Converts one record of the widgets' digest to and from a JSON object with eight keys, spelled
 * alike in both directions.
 */
#include "services/calendar/w_external.h"

#include "platform/foundation/json.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const WExternal& record) {
  // The keys are written in this order, and empty texts are written too, because reading demands
  // every key.
  value = nlohmann::ordered_json{{"id", record.id},
                                 {"date", record.date},
                                 {"title", record.title},
                                 {"calendar", record.calendar},
                                 {"colorHex", record.colorHex},
                                 {"location", record.location},
                                 {"start", record.start},
                                 {"end", record.end}};
}

void from_json(const nlohmann::ordered_json& value, WExternal& record) {
  // A missing key or a wrong type throws before the assignment, so `record` keeps its old value. A
  // fractional start or end is cut to a whole number.
  record = WExternal{.id = value.at("id").get<std::string>(),
                     .date = value.at("date").get<std::string>(),
                     .title = value.at("title").get<std::string>(),
                     .calendar = value.at("calendar").get<std::string>(),
                     .colorHex = value.at("colorHex").get<std::string>(),
                     .location = value.at("location").get<std::string>(),
                     .start = value.at("start").get<std::int64_t>(),
                     .end = value.at("end").get<std::int64_t>()};
}

}  // namespace quorvel
