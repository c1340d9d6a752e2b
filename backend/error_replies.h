#pragma once
// Decoders of the service's error replies, one per family. Each accepts every form the
// service is known to send and never fails: a body that is not JSON, or JSON of another
// shape, still gives an error of the family with the status and what could be read.

#include <string_view>

#include "backend/backend_errors.h"

namespace quorvel {

// {"code": 403, "error_code": "otp_expired", "msg": "..."}; with the newer API version
// "code" is the text code itself; OAuth-style {"error", "error_description"}.
AuthError decodeAuthError(int status, std::string_view body);
// {"code": "PGRST116", "message": "...", "details": ..., "hint": ...}
RestError decodeRestError(int status, std::string_view body);
// Legacy {"statusCode": "403", "error": "Unauthorized", "message": "..."} and newer
// {"code": "NoSuchKey", "message": "..."}.
StorageError decodeStorageError(int status, std::string_view body);

}  // namespace quorvel
