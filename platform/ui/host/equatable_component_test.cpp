// Rows that keep what they made: a session whose rows are equatable components must send
// the pages of one whose rows run their bodies at every render, while running only the
// bodies of the rows that changed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/observation/observed.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/host/view_session.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// Draws the same rows in two sessions, one using plain components and one using equatable
// components, puts both through the same changes and compares their pages. Screen builds the list
// from a ScreenState, RowBody draws one row and counts the run, and Side ties a session to its
// counter and the last full page it sent. Both sides watch one model and one Shared, so an edit
// reaches both, while events and environment changes are given to each in turn. A session needs a
// first render, and the main queue must be drained before results are read.
struct Row {
  int id = 0;
  std::string title;
  friend bool operator==(const Row&, const Row&) = default;
};

// Equality here covers the id, title and highlight. What a row reads from Shared or from its own
// state is not part of it, so a change there has to be noticed in another way.
struct RowInputs {
  Row row;
  bool highlighted = false;
  friend bool operator==(const RowInputs&, const RowInputs&) = default;
};

struct ScreenState {
  std::vector<Row> rows;
  int highlighted = 0;
  // Row ids in these tests are never negative, so -1 disables no row.
  int disabled = -1;
  std::string heading = "Today";
  friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

// What a row's body reads beside its inputs: a value the screen observes.
struct Shared {
  Observed<std::string> roomPrefix{"Room "};
  // Rows read this even while it is false and nothing shows for it, which is why turning it on is
  // expected to run all 8 bodies.
  Observed<bool> gradeShown{false};
};

// A row as the screens write one: texts from its inputs, a value read from the model, an
// expandable part with state of its own, a button, a field, a shortcut, a lifecycle hook
// and an alert it may show.
View RowBody(const RowInputs& inputs, ViewContext& context, Shared& shared, int& bodies) {
  // Counts the row's body alone. The nested expander has no counter, so the 1 expected for "Expand
  // 6" is the run of the row around it.
  ++bodies;
  const State<bool> alert = context.state("alert", false);
  const State<std::string> note = context.state("note", std::string());
  View expander = Component([id = inputs.row.id](ViewContext& context) {
    State<bool> expanded = context.state("expanded", false);
    // The closure keeps its own copy of the state handle because it runs after this body has
    // returned, and it reads the value at the tap.
    return Button(Text(expanded.get() ? "Less" : "More"), [expanded] { expanded.set(!expanded.get()); })
        .accessibilityLabel("Expand " + std::to_string(id));
  });
  Views parts{
      Text(std::to_string(inputs.row.id)),
      Text(inputs.row.title),
      Text(shared.roomPrefix.get() + std::to_string(100 + inputs.row.id)),
      Text(inputs.highlighted ? "Now" : "Later"),
      std::move(expander),
      Button("Alert", [alert] { alert.set(true); }).accessibilityLabel("Alert " + std::to_string(inputs.row.id)),
      TextField("Note", note.binding()).accessibilityLabel("Note " + std::to_string(inputs.row.id)),
  };
  if (shared.gradeShown.get()) parts.push_back(Text("Grade"));
  View line = HStack(std::move(parts));
  // The handlers are empty because being registered is enough: the test compares how many
  // lifecycle nodes and shortcuts each tree holds. The key differs per row, "r2" for id 2.
  line.onAppear([] {}).keyboardShortcut("r" + std::to_string(inputs.row.id), [] {});
  line.alert("Row " + std::to_string(inputs.row.id), alert.binding(), {});
  return line;
}

View Screen(const ScreenState& state, Shared& shared, bool equatable, int& bodies) {
  Views rows;
  for (const Row& row : state.rows) {
    const RowInputs inputs{row, row.id == state.highlighted};
    auto body = [&shared, &bodies](const RowInputs& inputs, ViewContext& context) { return RowBody(inputs, context, shared, bodies); };
    // Both kinds run the same body. The equatable one is handed the inputs as a value to compare,
    // while the plain one has them inside its closure.
    View view = equatable ? EquatableComponent(inputs, body) : Component([inputs, body](ViewContext& context) { return body(inputs, context); });
    view.id("row-" + std::to_string(row.id));
    // Set from outside the body and absent from RowInputs, so a row with equal inputs must still
    // run when this changes: 1 body for row 4.
    if (row.id == state.disabled) view.disabled();
    rows.push_back(std::move(view));
  }
  return VStack({Text(state.heading), VStack(std::move(rows))});
}

struct Side {
  // The session's closure and onFrame both hold this, so a Side must stay at the address where it
  // was built.
  explicit Side(Observed<ScreenState>& model, Shared& shared, bool equatable)
      : session([&model, &shared, equatable, this](ViewContext&) { return Screen(model.get(), shared, equatable, bodies); },
                Environment{}) {
    session.onFrame = [this](const ViewFrame& frame) {
      // A frame can come without a full page, and then the previous one stays. The page is copied
      // because the frame only points to it.
      if (frame.page) page = *frame.page;
    };
  }
  // Looks a view up by its accessibility label and puts its path in the event before handing it
  // on. The event is taken by value, so the caller's label is still there for the other side. An
  // unknown label gives a refusal that names it.
  ViewSession::Outcome send(UiEvent event) {
    for (const auto& [path, node] : session.tree().byPath) {
      if (node->node->style.accessibilityLabel != event.target) continue;
      event.target = path;
      return session.handle(event);
    }
    return {false, "no view " + event.target};
  }

  // Declared before the session, so the counter exists before the session that uses it and
  // outlives it.
  int bodies = 0;
  ViewSession session;
  std::optional<RenderedPage> page;
};

UiEvent tap(std::string label) {
  UiEvent event;
  event.target = std::move(label);
  return event;
}

UiEvent input(std::string label, std::string text) {
  UiEvent event;
  event.kind = UiEventKind::input;
  event.target = std::move(label);
  event.value = std::move(text);
  return event;
}

TEST(EquatableComponentTest, KeptRowsPrintWhatRowsDrawnAfreshPrintAndOnlyChangedRowsRunTheirBodies) {
  Observed<ScreenState> model{ScreenState{}};
  model.mutate([](ScreenState& state) {
    for (int id = 0; id < 8; ++id) state.rows.push_back({id, "Class " + std::to_string(id)});
  });
  Shared shared;
  Side plain(model, shared, false);
  Side equatable(model, shared, true);
  const auto edit = [&model](std::function<void(ScreenState&)> change) { return [&model, change] { model.mutate(change); }; };
  // A failed ASSERT leaves only this closure, so the loop below still goes on to its page
  // comparisons for that step.
  const auto onBoth = [&](UiEvent event) {
    return [&, event] {
      ASSERT_TRUE(plain.send(event).accepted) << event.target;
      ASSERT_TRUE(equatable.send(event).accepted) << event.target;
    };
  };
  const auto environment = [&](std::function<void(Environment&)> change) {
    return [&, change] {
      for (Side* side : {&plain, &equatable}) {
        Environment changed = side->session.environment();
        change(changed);
        side->session.setEnvironment(std::move(changed));
      }
    };
  };

  // Steps run in table order on the same two sessions, so each expected count depends on what
  // earlier steps left behind.
  struct Change {
    const char* name;
    std::function<void()> apply;
    // How many row bodies the equatable side runs for it.
    int bodies;
  };
  // The last counts follow from the row order. Swapping indexes 1 and 7 moves two rows and gives
  // ids 0, 7, 2, 3, 4, 5, 6, 1. Erasing index 2 then removes id 2 and shifts the five rows behind
  // it, so 5 bodies run although their inputs are equal. Seven rows remain, and both environment
  // changes run them all.
  const std::vector<Change> changes{
      {"a render with nothing changed", [&] { plain.session.render(), equatable.session.render(); }, 0},
      {"change the heading outside the rows", edit([](ScreenState& state) { state.heading = "Tomorrow"; }), 0},
      {"highlight another row", edit([](ScreenState& state) { state.highlighted = 5; }), 2},
      {"rename one row", edit([](ScreenState& state) { state.rows[3].title = "Chemistry"; }), 1},
      // What a view inside a row reads counts as the row's.
      {"expand a row by its inner state", onBoth(tap("Expand 6")), 1},
      {"the row keeps it over a render that keeps the row", edit([](ScreenState& state) { state.heading = "Later"; }), 0},
      {"expand it back", onBoth(tap("Expand 6")), 1},
      {"type into a row's field", onBoth(input("Note 2", "bring notes")), 1},
      {"disable a row", edit([](ScreenState& state) { state.disabled = 4; }), 1},
      {"a value every row reads", [&] { shared.roomPrefix.set("Hall "); }, 8},
      {"a value every row reads and none showed yet", [&] { shared.gradeShown.set(true); }, 8},
      {"open a row's alert", onBoth(tap("Alert 1")), 1},
      {"swap two rows", edit([](ScreenState& state) { std::swap(state.rows[1], state.rows[7]); }), 2},
      {"remove a row", edit([](ScreenState& state) { state.rows.erase(state.rows.begin() + 2); }), 5},
      {"dark appearance", environment([](Environment& changed) { changed.colorScheme = ColorScheme::dark; }), 7},
      {"a wider window", environment([](Environment& changed) { changed.windowSize = {1200, 800}; }), 7},
  };

  plain.session.render();
  equatable.session.render();
  ASSERT_TRUE(equatable.page && plain.page);
  EXPECT_EQ(equatable.page->app, plain.page->app);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Reset before the change is applied, since the first step renders right inside apply.
    equatable.bodies = 0;
    change.apply();
    MainQueue::shared().runReady();
    EXPECT_EQ(equatable.page->app, plain.page->app);
    EXPECT_EQ(equatable.page->layer, plain.page->layer);
    EXPECT_EQ(equatable.page->scheme, plain.page->scheme);
    // Tree sizes can reveal a node, hook or shortcut lost with a kept row even when the HTML looks
    // the same.
    EXPECT_EQ(equatable.session.tree().byPath.size(), plain.session.tree().byPath.size());
    EXPECT_EQ(equatable.session.tree().lifecycleNodes.size(), plain.session.tree().lifecycleNodes.size());
    EXPECT_EQ(equatable.session.tree().shortcuts.size(), plain.session.tree().shortcuts.size());
    EXPECT_EQ(equatable.bodies, change.bodies);
  }
}

// A kept row's closures are the ones of the render that made it: they must still work.
TEST(EquatableComponentTest, AKeptRowAnswersTapsKeysAndTypingAfterRendersThatKeptIt) {
  Observed<ScreenState> model{ScreenState{{{1, "Physics"}, {2, "Algebra"}}}};
  Shared shared;
  Side side(model, shared, true);
  side.session.render();
  // Only the heading changes, so the inputs of both rows stay equal to those they were first drawn
  // with.
  for (int render = 0; render < 3; ++render) model.mutate([render](ScreenState& state) { state.heading = std::to_string(render); });
  MainQueue::shared().runReady();
  ASSERT_TRUE(side.send(tap("Expand 2")).accepted);
  ASSERT_TRUE(side.send(input("Note 1", "lab")).accepted);
  UiEvent key;
  // A key event names no view, so it goes straight to the session instead of through send, which
  // needs a label.
  key.kind = UiEventKind::key;
  key.value = "r2";
  EXPECT_TRUE(side.session.handle(key).accepted);
  MainQueue::shared().runReady();
  ASSERT_TRUE(side.page);
  EXPECT_NE(side.page->app.find("Less"), std::string::npos);
  EXPECT_NE(side.page->app.find("lab"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
