#pragma once
// The parameters of the device registration functions; every key is always written.

#include <string>

#include "model/json_fields.h"

namespace quorvel {

struct DeviceParams {
  std::string pToken;
  std::string pEnvironment;  // "sandbox" or "production"
};

struct TokenParams {
  std::string pToken;
};

inline json::Json encode(const DeviceParams& params) {
  return {{"p_token", params.pToken}, {"p_environment", params.pEnvironment}};
}

inline json::Json encode(const TokenParams& params) { return {{"p_token", params.pToken}}; }

}  // namespace quorvel
