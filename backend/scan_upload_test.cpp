// The upload notice of the picture readings: once, at the first report that the whole
// body has gone out, however often the client reports after that.
#include <gtest/gtest.h>

#include "backend/scan_upload.h"

namespace quorvel {
namespace {

TEST(UploadProgress, FiresOnceWhenTheWholeBodyIsSent) {
  const struct {
    const char* what;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    int calls;
  } cases[] = {
      {"parts, then the last byte, then more reports", {{4, 10}, {10, 10}, {10, 10}, {12, 10}}, 1},
      {"one report of everything", {{10, 10}}, 1},
      {"a connection that dropped before the last byte", {{4, 10}, {9, 10}}, 0},
      {"no report at all", {}, 0},
  };
  for (const auto& upload : cases) {
    int calls = 0;
    const UploadProgress progress = uploadProgress([&] { ++calls; });
    for (const auto& [sent, expected] : upload.reports) progress(sent, expected);
    EXPECT_EQ(calls, upload.calls) << upload.what;
  }
}

}  // namespace
}  // namespace quorvel
