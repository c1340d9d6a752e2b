#pragma once
// Holds every thread of the worker pool until the returned promise is kept: work handed to
// the pool meanwhile waits, so a test sees what the main queue's work did by itself before
// anything it handed over has run.
//
//   std::promise<void> release = holdTheWorkers();
//   { const MainQueue::WorkScope pageWork; store.setAuthorizationStatus(status); }
//   EXPECT_FALSE(std::filesystem::exists(accessFile));
//   release.set_value();

#include <future>

namespace quorvel {

std::promise<void> holdTheWorkers();

}  // namespace quorvel
