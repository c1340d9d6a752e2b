#pragma once
// The test API on a view tree, without a browser: find views by text,
// accessibility label or identity, tap, type, toggle, select, dismiss, report a
// measured size, and read what is shown. Each action goes through the same
// event path as the page's, as work of the main queue, then lets the main queue settle,
// work handed to the worker pool included.
//
//   ViewTester screen([&](ViewContext&) { return TodayScreen(model); });
//   screen.tap(ViewTester::text("Add class"));
//   screen.type(ViewTester::label("Subject"), "Physics");
//   EXPECT_TRUE(screen.shows("Physics"));

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/host/view_session.h"

namespace quorvel {

// What an action of the tester asks of a switch, a pointer or a gesture, and what the
// page reports it is used with.
enum class SwitchTo { on, off };
enum class PointerMoves { in, out };
enum class GesturePhase { changing, ended };
enum class InputKind { touch, pointer };

struct ViewNotFound : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ViewTester {
public:
  struct Query {
    enum class By : std::uint8_t { text, label, identity };
    By by;
    std::string value;
    std::string describe() const;
  };
  static Query text(std::string value) { return {Query::By::text, std::move(value)}; }
  static Query label(std::string value) { return {Query::By::label, std::move(value)}; }
  static Query identity(std::string value) { return {Query::By::identity, std::move(value)}; }

  explicit ViewTester(ViewSession::RootBody root, Environment environment = {});

  bool exists(const Query& query) const;
  // The first shown view that matches; throws `ViewNotFound` when none does.
  const ResolvedNode& find(const Query& query) const;
  std::vector<const ResolvedNode*> findAll(const Query& query) const;

  // Taps the view, or the nearest view around it that takes taps (a button around its title).
  void tap(const Query& query);
  // Replaces the text of the field, as one edit of the page would.
  void type(const Query& query, const std::string& text);
  void submit(const Query& query);
  void setFocus(const Query& query, bool focused);
  // Flips the switch, or the switch around the view (a toggle around its title).
  void toggle(const Query& query, SwitchTo state);
  void select(const Query& query, const std::string& value);
  // Presses the "More" item of the tab view's compact bar, or the way back to its list from
  // a tab the list holds: the list shows.
  void openMoreList(const Query& tabView);
  // The pointer enters or leaves the view, or the first view inside it that follows the pointer.
  void hover(const Query& query, PointerMoves moves);
  void drag(const Query& query, Point translation, GesturePhase phase);
  void magnify(const Query& query, double magnification, GesturePhase phase);
  // Files dragged over the view (or the nearest drop destination around it) enter or leave it.
  void dragFilesOver(const Query& query, PointerMoves moves);
  void dropFiles(const Query& query, std::vector<UploadedFile> files);
  // Chooses files in the file importer on top; `dismissPresentation` cancels it instead.
  void chooseFiles(std::vector<UploadedFile> files);
  // The camera takes `photo`, or is cancelled.
  void takePhoto(const Query& query, UploadedFile photo);
  void cancelCamera(const Query& query);
  // Pulls the view down to refresh it.
  void pullToRefresh(const Query& query);
  // A secondary click on the view, or the nearest view around it with a context menu: its items
  // show. As on the page, the next tap, on one of the items or anywhere else, closes it.
  void openContextMenu(const Query& query);
  // Brings the view into the visible part of its scroll view.
  void scrollIntoView(const Query& query);
  // The page measured the view at `size`.
  void measure(const Query& query, Size size);
  // The page found the view at `frame` in window coordinates.
  void measureFrame(const Query& query, Rect frame);
  void pressKey(const std::string& key);
  // Dismisses the presentation on top (a swipe down on a sheet, a tap on its scrim).
  void dismissPresentation();
  void resize(Size windowSize, InputKind input = InputKind::touch);

  // Every text shown, in document order (texts, field values, button titles).
  std::vector<std::string> shownTexts() const;
  bool shows(const std::string& text) const;
  // The page commands of the frames so far (scrollTo, focus, blur).
  const std::vector<ViewCommands::Command>& commands() const { return sentCommands; }
  const RenderedPage& page() const { return session.page(); }
  ViewSession& viewSession() { return session; }

  // Runs queued work and renders until nothing changes any more, waiting for what is
  // under way on the worker pool to come back.
  void settle();
  // Off: settling leaves the worker pool's work under way, for a test that looks at what
  // the views show meanwhile (a loader) and then waits for the end itself.
  void setAwaitsWorkerPool(bool awaits) { awaitsWorkerPool = awaits; }

private:
  ViewSession::Outcome send(UiEvent event);
  const ResolvedNode* parentOf(const ResolvedNode* node) const;
  // The view that matches `query`, or the nearest one around it that `accepts`.
  const ResolvedNode& nearest(const Query& query, const std::function<bool(const Node&)>& accepts,
                              const char* what) const;
  const ResolvedNode* topPresentation() const;
  void indexParents();
  // Until the main queue has work again or the worker pool has none left.
  void awaitWorkers();

  ViewSession session;
  bool awaitsWorkerPool = true;
  std::vector<ViewCommands::Command> sentCommands;
  std::unordered_map<const ResolvedNode*, const ResolvedNode*> parents;
  std::uint64_t sequence = 0;
  // The view whose context menu the page shows, if any.
  std::string shownMenuOwner;
};

}  // namespace quorvel
