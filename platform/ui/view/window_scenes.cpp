/*
 * Keeps both callbacks in function-local statics, created on first use, and tests each before
 * calling it, because calling an empty std::function throws; install replaces the pair.
 */
#include "platform/ui/view/window_scenes.h"

#include "platform/runtime/main_queue.h"

namespace quorvel {

namespace {

std::function<bool()>& connectedAnswer() {
  static std::function<bool()> answer;
  return answer;
}

std::function<void()>& requestAnswer() {
  static std::function<void()> answer;
  return answer;
}

}  // namespace

bool WindowScenes::anyConnected() {
  assertOnMainQueue();
  return connectedAnswer() && connectedAnswer()();
}

void WindowScenes::requestSceneSessionActivation() {
  assertOnMainQueue();
  if (requestAnswer()) requestAnswer()();
}

void WindowScenes::install(std::function<bool()> connected, std::function<void()> request) {
  connectedAnswer() = std::move(connected);
  requestAnswer() = std::move(request);
}

}  // namespace quorvel
