/*
 * Runs a table of texts through parseClientJson and checks which come back discarded; nested and
 * flatArray build texts just inside or just beyond the depth and item bounds.
 */
#include "server/gateway/client_json.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::server {
namespace {

std::string nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Counts as `values` items: one for the opening bracket and one for each of the values - 1 commas.
// So clientJsonItems + 1 values make 100001 items, one over the bound.
std::string flatArray(size_t values) {
  std::string text = "[0";
  for (size_t index = 1; index < values; ++index) text += ",0";
  return text + "]";
}

TEST(ClientJson, ReadsWhatStaysWithinTheBoundsAndRefusesTheRest) {
  struct Case {
    std::string name;
    std::string text;
    bool read;
  };
  // A thousand brackets are far beyond the depth of 32, so this text is read only if brackets
  // inside strings are skipped.
  const std::string deepInString = "{\"a\":\"" + std::string(1000, '[') + "\"}";
  for (const Case& test : std::vector<Case>{
           {"an object", R"({"p_code":"1234","items":[{"a":1},{"b":[2,3]}]})", true},
           {"nesting at the limit", nested(clientJsonDepth), true},
           {"nesting one deeper", nested(clientJsonDepth + 1), false},
           {"a megabyte of opening brackets", std::string(1 << 20, '['), false},
           {"brackets inside a string count for nothing", deepInString, true},
           {"an escaped quote does not end the string", R"({"a":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true},
           {"values at the limit", flatArray(clientJsonItems - 1), true},
           {"one value too many", flatArray(clientJsonItems + 1), false},
           {"no JSON", "{\"a\":", false},
       }) {
    nlohmann::json value = parseClientJson(test.text);
    EXPECT_EQ(!value.is_discarded(), test.read) << test.name;
  }
  EXPECT_EQ(parseClientJson(deepInString)["a"].get<std::string>().size(), 1000u);
}

}  // namespace
}  // namespace quorvel::server
