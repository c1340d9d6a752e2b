#pragma once
// One showing of a root view: it renders the tree, watches what the render read
// and renders again after any observed change, and runs the closure an event
// names. The browser host gives each page connection a session; the test API
// drives one directly.
//
//   ViewSession session([&](ViewContext&) { return rootView(model); }, environment);
//   session.onFrame = [&](const ViewFrame& frame) { send(frame); };
//   session.render();
//   session.handle(event);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/observation/observed.h"
#include "platform/runtime/lifetime.h"
#include "platform/runtime/log.h"
#include "platform/runtime/task.h"
#include "platform/ui/host/ui_event.h"
#include "platform/ui/html/html_renderer.h"
#include "platform/ui/resolve/lifecycle_tracker.h"
#include "platform/ui/resolve/resolver.h"
#include "platform/ui/view/view_commands.h"
#include "platform/ui/view/view_state.h"

namespace quorvel {

// What the page receives after a render.
struct ViewFrame {
  std::uint64_t number = 0;
  // Absent when the HTML did not change; points into the session, valid while `onFrame` runs.
  const RenderedPage* page = nullptr;
  // The same page with each keyed view that did not change since the last frame left as a
  // stub the page keeps (`HtmlRenderer::writeDelta`); absent when the page must go whole:
  // the first page, one the page asked for again, or markup a stub could be mistaken in.
  const RenderedPage* delta = nullptr;
  // The last event sequence number this frame includes.
  std::uint64_t acknowledged = 0;
  // The `withAnimation` curve of the change this frame shows.
  std::optional<Animation> animation;
  std::vector<ViewCommands::Command> commands;
  // The frame answers keystrokes, flips or a ping even when it carries nothing else: the
  // page then knows its field or switch shows what the host keeps, or that the host has
  // applied every event it sent before the ping.
  bool answersEvents = false;
};

class ViewSession {
public:
  using RootBody = std::function<View(ViewContext&)>;

  ViewSession(RootBody root, Environment environment);
  ~ViewSession();
  ViewSession(const ViewSession&) = delete;
  ViewSession& operator=(const ViewSession&) = delete;

  std::function<void(const ViewFrame&)> onFrame;

  // Renders now and sends a frame if the page must change.
  void render();
  bool needsRender() const { return dirty; }

  struct Outcome {
    bool accepted = true;
    std::string refusal;
  };
  // Runs what `event` asks for; refuses (changing nothing) events that name no
  // current view or do not fit the view they name.
  Outcome handle(const UiEvent& event);

  // Asks the page to open a web address in a new browser tab.
  void openInBrowser(const std::string& url);

  const Environment& environment() const { return currentEnvironment; }
  void setEnvironment(Environment environment);
  const ResolvedTree& tree() const { return resolved; }
  const RenderedPage& page() const { return lastPage; }
  std::size_t renderCount() const { return renders; }
  std::size_t stateSlotCount() const { return store.size(); }

private:
  void invalidate();
  // Renders, or sends the waiting commands when nothing observed changed, on the next turn.
  void schedule();
  void sendCommands();
  void send(ViewFrame& frame);
  void forgetMeasurementsOffScreen();
  // The paths of `echoes` whose field or switch holds something else now than the page shows.
  std::vector<std::string> overruledEchoes() const;
  void applyFocus();
  Outcome dispatch(const UiEvent& event, const ResolvedNode& target);
  Outcome receiveFiles(const UiEvent& event, const ResolvedNode& target);

  RootBody root;
  Environment currentEnvironment;
  ViewStateStore store;
  std::shared_ptr<ViewCommands> commands = std::make_shared<ViewCommands>();
  Resolver resolver{store, commands};
  HtmlRenderer renderer;
  LifecycleTracker lifecycle;
  ResolvedTree resolved;
  RenderedPage lastPage;
  // Where the next render draws; swapped with `lastPage` when it differs.
  RenderedPage nextPage;
  RenderedPage delta;
  // A page sent whole, with the parked tabs' screens the browser is to keep.
  RenderedPage whole;
  std::unordered_map<std::string, Size> reportedSizes;
  std::unordered_map<std::string, Rect> reportedFrames;
  // Pull-to-refresh work by identity path; a pull while one runs starts nothing.
  std::unordered_map<std::string, Task> refreshes;
  std::string focusedPath;
  std::uint64_t acknowledged = 0;
  std::uint64_t frames = 0;
  std::uint64_t transactionSeen = 0;
  std::size_t renders = 0;
  bool dirty = true;
  bool scheduled = false;
  bool mustSendPage = true;
  // A ping came that the next frame answers.
  bool mustAnswerPing = false;
  // What the page shows in each field typed into and switch flipped since the last frame
  // ("true" or "false" for a switch): the next frame answers them.
  std::unordered_map<std::string, std::string> echoes;
  Lifetime lifetime;
  ReadWatcher watching{[this, alive = lifetime.watch()] {
    if (alive) invalidate();
  }};
  Log log{"app.quorvel", "ViewLayer"};
};

}  // namespace quorvel
