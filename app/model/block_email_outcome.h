#pragma once
// What blocking an e-mail address came to; the blocked-users sheet words each case.

namespace quorvel {

enum class BlockEmailOutcome { blocked, invalidEmail, ownEmail, limit, failed };

}  // namespace quorvel
