#pragma once
// What the backend tests share: a private file keychain per test and an
// `AuthService` pointed at a given project URL.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backend/auth_service.h"

namespace quorvel {

class BackendTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  BackendConfiguration configurationFor(const std::string& projectURL, const std::string& publishableKey) const;

  std::filesystem::path configHome;
  KeychainQuery sessionItem;
};

}  // namespace quorvel
