#pragma once
// What a report came to; the report sheet words each case.

namespace quorvel {

enum class ReportOutcome { sent, limit, failed };

}  // namespace quorvel
