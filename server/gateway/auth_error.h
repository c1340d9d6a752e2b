#pragma once
// A refusal of the authentication service in its JSON error shape:
// {"code": <status>, "error_code": "...", "msg": "..."}.

#include "server/gateway/http_message.h"

#include <stdexcept>
#include <string>

namespace quorvel::server {

struct AuthError : std::runtime_error {
  AuthError(unsigned status, std::string errorCode, const std::string& message)
      : std::runtime_error(message), status(status), errorCode(std::move(errorCode)) {}

  unsigned status;
  std::string errorCode;

  HttpResponse response() const {
    return HttpResponse::json(status, nlohmann::json{{"code", status}, {"error_code", errorCode}, {"msg", what()}});
  }
};

}  // namespace quorvel::server
