// The fuzz target run once over its seed replies, so the g++ build keeps it compiling
// and its checks (which abort on a fault) hold for the replies the service sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace quorvel {
namespace {

TEST(ReplyDecodersFuzzTarget, EverySeedPassesTheChecks) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_FUZZ_SEEDS)) {
    std::ifstream input(entry.path(), std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), 0)
        << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 5) << "the seeds are missing from " << QUORVEL_FUZZ_SEEDS;
}

}  // namespace
}  // namespace quorvel
