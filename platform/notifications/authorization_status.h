#pragma once
// The user's answer to the notification permission, apart from the requests, so that
// state holding it needs none of their JSON.

namespace quorvel {

// The user's answer to the notification permission, with the platform's raw values.
enum class AuthorizationStatus { notDetermined = 0, denied = 1, authorized = 2, provisional = 3, ephemeral = 4 };

}  // namespace quorvel
