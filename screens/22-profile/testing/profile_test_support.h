#pragma once
// What the profile tests share: a screen or sheet shown on the real app model in the
// compact or wide layout, with the addresses it opens recorded.

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/model/app_model_key.h"
#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/view_node.h"

namespace quorvel::testing {

inline std::unique_ptr<ViewTester> showProfileView(AppModel& model, ViewSession::RootBody body,
                                                   std::vector<std::string>* opened = nullptr,
                                                   Size window = {390, 844}) {
  Environment environment = Environment::forDevice(window, Pointer::none);
  environment.set<AppModelKey>(&model);
  if (opened) environment.openURL = [opened](const std::string& url) { opened->push_back(url); };
  return std::make_unique<ViewTester>(std::move(body), std::move(environment));
}

// Turns the main queue until the condition holds (a backend call over loopback); whether
// it did within the time.
inline bool turnUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (MainQueue::shared().runReady() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The bytes of a file of the app-group folder, none when it is missing.
inline std::optional<std::string> readSharedFile(const std::string& name) {
  std::ifstream stream(appGroupFolderURL() / name, std::ios::binary);
  if (!stream) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The node of the switch whose label reads `title`, or null.
inline const ResolvedNode* toggleTitled(const ResolvedNode& node, const std::string& title) {
  const auto holds = [&](const ResolvedNode& toggle) {
    std::function<bool(const ResolvedNode&)> walk = [&](const ResolvedNode& inner) {
      if (inner.node->kind == NodeKind::text && inner.node->text == title) return true;
      for (const ResolvedNode& child : inner.children)
        if (walk(child)) return true;
      return false;
    };
    return walk(toggle);
  };
  if (node.node->kind == NodeKind::toggle && holds(node)) return &node;
  for (const ResolvedNode& child : node.children)
    if (const ResolvedNode* found = toggleTitled(child, title)) return found;
  for (const ResolvedNode& attached : node.attached)
    if (const ResolvedNode* found = toggleTitled(attached, title)) return found;
  return nullptr;
}

// What the switch titled `title` shows; throws when there is none.
inline bool switchShows(ViewTester& tester, const std::string& title) {
  const ResolvedNode* toggle = toggleTitled(*tester.viewSession().tree().root, title);
  if (!toggle) throw ViewNotFound("no switch \"" + title + "\"");
  return toggle->node->payloadAs<TogglePayload>()->isOn.get();
}

inline bool switchEnabled(ViewTester& tester, const std::string& title) {
  const ResolvedNode* toggle = toggleTitled(*tester.viewSession().tree().root, title);
  if (!toggle) throw ViewNotFound("no switch \"" + title + "\"");
  return toggle->enabled;
}

}  // namespace quorvel::testing
