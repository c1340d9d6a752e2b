#pragma once
// What the kit's tests share: a fixture with a private app-group container and the
// shared theme back at its first-launch state, and the search of a rendered tree
// (`resolvedNodes`), which also reaches views hidden from accessibility.
//
//   const auto strokes = resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::shape; });

#include <gtest/gtest.h>

#include "platform/container/testing/temporary_container.h"
#include "platform/ui/testing/resolved_nodes.h"
#include "ui/theme/theme.h"

namespace quorvel {

class KitTest : public ::testing::Test {
protected:
  KitTest() { resetSharedTheme(); }
  ~KitTest() override { resetSharedTheme(); }

  // The shared theme outlives each test's container.
  static void resetSharedTheme() {
    Theme& shared = Theme::shared();
    shared.setSyncing(true);
    shared.setColorTheme(ColorTheme::standard);
    shared.setSyncing(false);
    shared.setAccent(AccentID::coral);
    shared.setCustomHex(std::nullopt);
  }

  TemporaryContainer container;
};

}  // namespace quorvel
