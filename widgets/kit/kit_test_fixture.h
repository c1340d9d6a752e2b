#pragma once
// What the widget kit's tests share: a private app-group container, the shared theme
// back at its first-launch state around each test, and a viewer that draws a kit view
// in a widget's environment (rendering mode, scheme) and finds its nodes.
//
//   ViewTester tester = drawn([] { return WLabel("Today"); });
//   const Node& label = textNode(tester, "Today");

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/container/testing/temporary_container.h"
#include "platform/ui/testing/resolved_nodes.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/view_node.h"
#include "ui/theme/theme.h"

namespace quorvel {

class WidgetKitTest : public ::testing::Test {
protected:
  WidgetKitTest() { resetSharedTheme(); }
  ~WidgetKitTest() override { resetSharedTheme(); }

  static void resetSharedTheme() {
    Theme& shared = Theme::shared();
    shared.setSyncing(true);
    shared.setColorTheme(ColorTheme::standard);
    shared.setSyncing(false);
    shared.setPref(ThemePref::system);
    shared.setAccent(AccentID::coral);
    shared.setCustomHex(std::nullopt);
  }

  static ViewTester drawn(std::function<View()> view, WidgetRenderingMode mode = WidgetRenderingMode::fullColor,
                          ColorScheme scheme = ColorScheme::light) {
    Environment environment;
    environment.widgetRenderingMode = mode;
    environment.colorScheme = scheme;
    return ViewTester([view = std::move(view)](ViewContext&) { return view(); }, environment);
  }

  // The text node showing exactly `text`, hidden from accessibility or not.
  static const ResolvedNode& textNode(ViewTester& tester, const std::string& text) {
    const auto found =
        resolvedNodes(tester, [&](const Node& node) { return node.kind == NodeKind::text && node.text == text; });
    if (found.empty()) throw ViewNotFound("no text " + text);
    return *found.front();
  }

  static std::vector<const ResolvedNode*> shapes(ViewTester& tester) {
    return resolvedNodes(tester, [](const Node& node) { return node.kind == NodeKind::shape; });
  }

  TemporaryContainer container;
};

}  // namespace quorvel
