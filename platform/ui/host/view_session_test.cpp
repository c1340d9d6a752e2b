// The frames a session sends while it prints unchanged rows from its cache, and while
// rows that are equatable components keep what they made.
#include "platform/ui/host/view_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/observation/observed.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/testing/page_stubs.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

struct Row {
  int id = 0;
  std::string title;
  friend bool operator==(const Row&, const Row&) = default;
};

struct ScreenState {
  std::vector<Row> rows;
  int highlighted = 0;
  int disabled = -1;
  std::string heading = "Today";
  bool sheetShown = false;
  friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

// Rows as the screens write them: identified, with texts, a badge, a button and a row of
// its own state that a tap expands.
View Screen(Observed<ScreenState>& model) {
  const ScreenState& state = model.get();
  Views rows = ForEach(
      state.rows, [](const Row& row) { return "row-" + std::to_string(row.id); },
      [&state](const Row& row) {
        View line = HStack(10, VerticalAlignment::center, {
            Text(std::to_string(row.id)).monospacedDigit(),
            VStack(2, HorizontalAlignment::leading, {
                Text(row.title).font(Font::system(TextStyle::body).weight(FontWeight::semibold)),
                Text("Room " + std::to_string(100 + row.id)).foregroundStyle(Color::systemGray()),
            }),
            Text(row.id == state.highlighted ? "Now" : "Later")
                .padding(6)
                .background(Color::hex(0xE5E5EA), Shape::capsule()),
            Spacer(),
            Component([id = row.id](ViewContext& context) {
              State<bool> expanded = context.state("expanded", false);
              return Button(Image(expanded.get() ? "chevron.down" : "chevron.right"),
                            [expanded] { expanded.set(!expanded.get()); })
                  .accessibilityLabel("Expand " + std::to_string(id));
            }),
        });
        if (row.id == state.disabled) line.disabled();
        return line;
      });
  Binding<bool> sheet(
      [&model] { return model.get().sheetShown; },
      [&model](bool shown) { model.mutate([shown](ScreenState& state) { state.sheetShown = shown; }); });
  return VStack({
                    Text(state.heading).font(Font::system(TextStyle::title3)),
                    ScrollView(Axis::vertical, {LazyVStack(0, std::move(rows))}),
                })
      .sheet(sheet, [] { return Text("Details"); });
}

// What a frame carried for the page: a page (whole or a delta), the delta's own part, and the
// last event it acknowledges.
struct SentFrame {
  bool hasPage = false;
  std::optional<std::string> delta;
  std::uint64_t acknowledged = 0;
};

// Keeps what each frame the session sends carries.
void recordFrames(ViewSession& session, std::vector<SentFrame>& sent) {
  session.onFrame = [&sent](const ViewFrame& frame) {
    sent.push_back(
        {frame.page != nullptr, frame.delta ? std::optional(frame.delta->app) : std::nullopt, frame.acknowledged});
  };
}

// Each change is applied to a session that keeps printing from its cache; every frame
// must carry exactly the page a renderer that never printed before draws from the same
// tree, and a frame must come exactly when that page differs from the one before. Its
// delta, with each stub filled in from the page sent before, must be that page too.
TEST(ViewSessionCacheTest, FramesFromTheCacheMatchAFullRenderForEveryChange) {
  Observed<ScreenState> model{ScreenState{}};
  model.mutate([](ScreenState& state) {
    for (int id = 0; id < 12; ++id) state.rows.push_back({id, "Class " + std::to_string(id)});
  });
  ViewSession session([&](ViewContext&) { return Screen(model); }, Environment{});
  std::optional<RenderedPage> sent;
  std::optional<RenderedPage> delta;
  int frames = 0;
  session.onFrame = [&](const ViewFrame& frame) {
    ++frames;
    if (frame.page) sent = *frame.page;
    if (frame.delta) delta = *frame.delta;
  };
  const auto tapLabel = [&session](const std::string& label) {
    for (const auto& [path, node] : session.tree().byPath)
      if (node->node->style.accessibilityLabel == label) {
        UiEvent tap;
        tap.target = path;
        return session.handle(tap);
      }
    return ViewSession::Outcome{false, "no view labelled " + label};
  };
  const auto edit = [&model](std::function<void(ScreenState&)> change) {
    return [&model, change] { model.mutate(change); };
  };

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<Change> changes{
      {"nothing", [] {}},
      {"highlight another row", edit([](ScreenState& state) { state.highlighted = 5; })},
      {"rename one row", edit([](ScreenState& state) { state.rows[3].title = "Chemistry"; })},
      {"swap two rows", edit([](ScreenState& state) { std::swap(state.rows[1], state.rows[7]); })},
      {"insert a row at the top",
       edit([](ScreenState& state) { state.rows.insert(state.rows.begin(), Row{40, "Seminar"}); })},
      {"remove a row", edit([](ScreenState& state) { state.rows.erase(state.rows.begin() + 4); })},
      {"give a row a new id", edit([](ScreenState& state) { state.rows[2].id = 77; })},
      {"disable a row", edit([](ScreenState& state) { state.disabled = 6; })},
      {"change the heading outside the rows", edit([](ScreenState& state) { state.heading = "Tomorrow"; })},
      {"expand a row by its own state", [&] { ASSERT_TRUE(tapLabel("Expand 8").accepted); }},
      {"expand it back", [&] { ASSERT_TRUE(tapLabel("Expand 8").accepted); }},
      {"dark appearance",
       [&] {
         Environment dark = session.environment();
         dark.colorScheme = ColorScheme::dark;
         session.setEnvironment(std::move(dark));
       }},
      {"show a sheet", edit([](ScreenState& state) { state.sheetShown = true; })},
      {"highlight a row under the sheet", edit([](ScreenState& state) { state.highlighted = 9; })},
      {"dismiss the sheet", edit([](ScreenState& state) { state.sheetShown = false; })},
      {"remove every row", edit([](ScreenState& state) { state.rows.clear(); })},
  };

  session.render();
  ASSERT_TRUE(sent.has_value());
  EXPECT_FALSE(delta.has_value()) << "the first page goes whole";
  const std::unordered_map<std::string, Animation> noAnimations;
  RenderedPage previous = HtmlRenderer().render(session.tree(), noAnimations);
  EXPECT_EQ(*sent, previous);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    sent.reset();
    delta.reset();
    frames = 0;
    change.apply();
    MainQueue::shared().runReady();
    const RenderedPage full = HtmlRenderer().render(session.tree(), noAnimations);
    if (full == previous) {
      EXPECT_FALSE(sent.has_value());
    } else {
      ASSERT_TRUE(sent.has_value());
      EXPECT_EQ(sent->app, full.app);
      EXPECT_EQ(sent->layer, full.layer);
      EXPECT_EQ(sent->scheme, full.scheme);
      ASSERT_TRUE(delta.has_value());
      EXPECT_EQ(filledIn(delta->app, previous.app), full.app);
      EXPECT_EQ(filledIn(delta->layer, previous.layer), full.layer);
      EXPECT_EQ(delta->scheme, full.scheme);
    }
    EXPECT_LE(frames, 1);
    previous = full;
  }
}

TEST(ViewSessionTest, AChangeToOneRowSendsThatRowAndAPageAskedForAgainGoesWhole) {
  Observed<ScreenState> model{ScreenState{}};
  model.mutate([](ScreenState& state) {
    for (int id = 0; id < 40; ++id) state.rows.push_back({id, "Class " + std::to_string(id)});
  });
  ViewSession session([&](ViewContext&) { return Screen(model); }, Environment{});
  std::vector<std::pair<std::size_t, std::optional<std::string>>> frames;
  session.onFrame = [&](const ViewFrame& frame) {
    if (frame.page)
      frames.emplace_back(frame.page->app.size(), frame.delta ? std::optional(frame.delta->app) : std::nullopt);
  };
  session.render();
  model.mutate([](ScreenState& state) { state.rows[20].title = "Chemistry"; });
  MainQueue::shared().runReady();
  UiEvent resend;
  resend.kind = UiEventKind::resend;
  ASSERT_TRUE(session.handle(resend).accepted);
  MainQueue::shared().runReady();

  ASSERT_EQ(frames.size(), 3u);
  ASSERT_TRUE(frames[1].second.has_value());
  const std::string& rowChange = *frames[1].second;
  EXPECT_NE(rowChange.find("Chemistry"), std::string::npos);
  EXPECT_EQ(rowChange.find("Class 19"), std::string::npos) << "an unchanged row went in full";
  EXPECT_LT(rowChange.size() * 4, frames[1].first);
  EXPECT_FALSE(frames[2].second.has_value()) << "the page asked for the whole page again";
}

// A keystroke or flip the setter takes needs no page: the page already shows it, and only
// what else changed goes, as a delta. One the setter overrules sends the field in full, so
// the page shows what the host kept; the rows around it stay stubs either way.
TEST(ViewSessionTest, AKeystrokeIsAnsweredByADeltaOrAnAcknowledgementAndAnOverruledOneSendsItsField) {
  Observed<ScreenState> model{ScreenState{}};
  model.mutate([](ScreenState& state) {
    for (int id = 0; id < 40; ++id) state.rows.push_back({id, "Class " + std::to_string(id)});
  });
  Observed<std::string> code{std::string()};
  Observed<bool> reminders{false};
  ViewSession session(
      [&](ViewContext&) {
        // Digits only, at most four: the setter keeps what it can of a keystroke.
        Binding<std::string> digits([&] { return code.get(); },
                                    [&](const std::string& typed) {
                                      std::string kept;
                                      for (char character : typed)
                                        if (character >= '0' && character <= '9' && kept.size() < 4) kept += character;
                                      code.set(kept);
                                    });
        Binding<bool> locked([&] { return reminders.get(); }, [](bool) {});
        return VStack(
            0, HorizontalAlignment::leading,
            {TextField("Code", digits).id("code"), Toggle("Reminders", locked).id("reminders"), Screen(model)});
      },
      Environment{});
  std::vector<SentFrame> sent;
  recordFrames(session, sent);
  session.render();
  // The identity paths the page knows the two controls by.
  const std::string field = "r/b/#code";
  const std::string toggle = "r/b/#reminders";
  ASSERT_NE(session.page().app.find("data-id=\"" + field + "\""), std::string::npos);
  ASSERT_NE(session.page().app.find("data-id=\"" + toggle + "\""), std::string::npos);
  std::uint64_t sequence = 10;
  // The next sequence number is the sender's.
  const auto send = [&](UiEvent event) {
    event.sequence = ++sequence;
    EXPECT_TRUE(session.handle(event).accepted) << event.target;
    MainQueue::shared().runReady();
    return sent.back();
  };

  const SentFrame taken = send({.kind = UiEventKind::input, .target = field, .value = "12"});
  ASSERT_TRUE(taken.hasPage) << "the field's value attribute changed";
  ASSERT_TRUE(taken.delta) << "a keystroke sent the whole page";
  EXPECT_EQ(taken.delta->find("Class 19"), std::string::npos) << "an unchanged row went in full";
  EXPECT_EQ(taken.acknowledged, sequence);

  const std::size_t before = sent.size();
  const SentFrame overruled = send({.kind = UiEventKind::input, .target = field, .value = "12a"});
  ASSERT_EQ(sent.size(), before + 1) << "the page must learn that the letter was not kept";
  ASSERT_TRUE(overruled.delta);
  EXPECT_NE(overruled.delta->find("value=\"12\""), std::string::npos) << *overruled.delta;
  EXPECT_EQ(overruled.delta->find("Class 19"), std::string::npos);

  const SentFrame flipBack = send({.kind = UiEventKind::toggle, .target = toggle, .flag = true});
  ASSERT_TRUE(flipBack.delta) << "the switch the setter kept off goes in full";
  EXPECT_EQ(flipBack.delta->find("Class 19"), std::string::npos);

  code.set("12");
  const SentFrame same = send({.kind = UiEventKind::input, .target = field, .value = "12"});
  EXPECT_FALSE(same.hasPage) << "the page shows what the host keeps: an acknowledgement is enough";
  EXPECT_EQ(same.acknowledged, sequence);
}

// A ping, which tests send to wait for the host, is answered once every event before it
// is handled: by the acknowledgement alone, with no render, when nothing changed, and
// with the change as a delta when one of those events changed the screen.
TEST(ViewSessionTest, APingIsAnsweredByAnAcknowledgementAndNeverByTheWholePage) {
  Observed<ScreenState> model{ScreenState{}};
  model.mutate([](ScreenState& state) {
    for (int id = 0; id < 40; ++id) state.rows.push_back({id, "Class " + std::to_string(id)});
  });
  ViewSession session([&](ViewContext&) { return Screen(model); }, Environment{});
  std::vector<SentFrame> sent;
  recordFrames(session, sent);
  session.render();
  const std::size_t rendersBefore = session.renderCount();
  std::uint64_t sequence = 0;
  const auto ping = [&] {
    const std::size_t before = sent.size();
    EXPECT_TRUE(session.handle(UiEvent{.sequence = ++sequence, .kind = UiEventKind::ping}).accepted);
    MainQueue::shared().runReady();
    EXPECT_EQ(sent.size(), before + 1) << "one frame answers each ping";
    return sent.back();
  };

  const SentFrame idle = ping();
  EXPECT_FALSE(idle.hasPage) << "nothing changed, yet the page went";
  EXPECT_EQ(idle.acknowledged, sequence);
  EXPECT_EQ(session.renderCount(), rendersBefore) << "a ping with nothing to show rendered";

  model.mutate([](ScreenState& state) { state.rows[20].title = "Chemistry"; });
  const SentFrame changed = ping();
  ASSERT_TRUE(changed.delta) << "the change before the ping went as the whole page";
  EXPECT_NE(changed.delta->find("Chemistry"), std::string::npos);
  EXPECT_EQ(changed.delta->find("Class 19"), std::string::npos) << "an unchanged row went in full";
  EXPECT_EQ(changed.acknowledged, sequence);
}

// The browser keeps the screens of the tabs not shown, hidden; a stub parks each, and a
// screen shown again goes as one stub when it prints as the browser holds it. A page sent
// whole holds the hidden screens in full, so the browser keeps them.
TEST(ViewSessionTest, ATabShownAgainUnchangedGoesAsAStubAndTheOthersStayParked) {
  Observed<std::string> selected{std::string("a")};
  Observed<int> version{1};
  const auto screen = [&](const std::string& name) {
    return Component([&, name](ViewContext&) { return Text("Screen " + name + " v" + std::to_string(version.get())); });
  };
  ViewSession session(
      [&](ViewContext&) {
        Binding<std::string> selection([&] { return selected.get(); },
                                       [&](const std::string& value) { selected.set(value); });
        return TabView(selection, {{"a", "A", "", "", screen("a")}, {"b", "B", "", "", screen("b")}});
      },
      Environment{});
  struct Sent {
    std::string page;
    std::optional<std::string> delta;
  };
  std::vector<Sent> sent;
  session.onFrame = [&](const ViewFrame& frame) {
    if (frame.page) sent.push_back({frame.page->app, frame.delta ? std::optional(frame.delta->app) : std::nullopt});
  };
  const auto show = [&](const std::string& tab) {
    selected.set(tab);
    MainQueue::shared().runReady();
    return sent.back();
  };
  const auto stub = [](const std::string& shownOrParked, const std::string& tab) {
    return "class=\"" + shownOrParked + "\" data-id=\"r/b/tab:" + tab + "/page\" data-keep>";
  };
  session.render();

  const Sent toB = show("b");
  ASSERT_TRUE(toB.delta.has_value());
  EXPECT_NE(toB.delta->find(stub("tab-parked", "a")), std::string::npos) << *toB.delta;
  EXPECT_NE(toB.delta->find("Screen b v1"), std::string::npos);
  EXPECT_EQ(toB.page.find("Screen a"), std::string::npos) << "a parked screen is not printed";

  const Sent backToA = show("a");
  ASSERT_TRUE(backToA.delta.has_value());
  EXPECT_NE(backToA.delta->find(stub("tab-page", "a")), std::string::npos) << *backToA.delta;
  EXPECT_EQ(backToA.delta->find("Screen a"), std::string::npos) << "an unchanged screen went in full";
  EXPECT_NE(backToA.delta->find(stub("tab-parked", "b")), std::string::npos);
  EXPECT_NE(backToA.page.find("Screen a v1"), std::string::npos);

  // Changed while parked: shown again in full, into the element the browser kept.
  show("b");
  version.set(2);
  MainQueue::shared().runReady();
  const Sent changedA = show("a");
  ASSERT_TRUE(changedA.delta.has_value());
  EXPECT_NE(changedA.delta->find("Screen a v2"), std::string::npos) << *changedA.delta;

  // A page asked for again goes whole, with the parked screen in full in its hidden element,
  // so the browser keeps it and the screen shown again is still a stub.
  UiEvent resend;
  resend.kind = UiEventKind::resend;
  ASSERT_TRUE(session.handle(resend).accepted);
  MainQueue::shared().runReady();
  const Sent whole = sent.back();
  EXPECT_FALSE(whole.delta.has_value());
  EXPECT_NE(whole.page.find("<div class=\"tab-parked\" data-id=\"r/b/tab:b/page\"><"), std::string::npos) << whole.page;
  EXPECT_NE(whole.page.find("Screen b v2"), std::string::npos)
      << "the whole page dropped the parked screen: " << whole.page;
  EXPECT_NE(whole.page.find("Screen a v2"), std::string::npos);
  const Sent afterWhole = show("b");
  ASSERT_TRUE(afterWhole.delta.has_value());
  EXPECT_NE(afterWhole.delta->find(stub("tab-page", "b")), std::string::npos) << *afterWhole.delta;
  EXPECT_EQ(afterWhole.delta->find("Screen b"), std::string::npos) << "the screen the browser kept went again";
  EXPECT_NE(afterWhole.delta->find(stub("tab-parked", "a")), std::string::npos);
}

// A switch on a tab's screen that its setter keeps off is sent in full even when nothing
// else of the screen changed, which the screen's stub would otherwise stand for; the other
// tab stays parked, and a flip the setter takes needs only the acknowledgement.
TEST(ViewSessionTest, AnOverruledSwitchOnATabsScreenGoesInFullAndTheOtherTabStaysParked) {
  Observed<std::string> selected{std::string("a")};
  Observed<bool> reminders{false};
  Observed<bool> sounds{false};
  ViewSession session(
      [&](ViewContext&) {
        Binding<std::string> selection([&] { return selected.get(); },
                                       [&](const std::string& value) { selected.set(value); });
        Binding<bool> locked([&] { return reminders.get(); }, [](bool) {});
        Binding<bool> taken([&] { return sounds.get(); }, [&](bool on) { sounds.set(on); });
        const View screenA = Component([locked, taken](ViewContext&) {
          return VStack({Toggle("Reminders", locked).id("reminders"), Toggle("Sounds", taken).id("sounds")});
        });
        return TabView(selection, {{"a", "A", "", "", screenA},
                                   {"b", "B", "", "", Component([](ViewContext&) { return Text("Screen b"); })}});
      },
      Environment{});
  struct Sent {
    bool hasPage = false;
    std::optional<std::string> delta;
  };
  std::vector<Sent> sent;
  session.onFrame = [&](const ViewFrame& frame) {
    sent.push_back({frame.page != nullptr, frame.delta ? std::optional(frame.delta->app) : std::nullopt});
  };
  session.render();
  selected.set("b");
  MainQueue::shared().runReady();
  selected.set("a");
  MainQueue::shared().runReady();
  const std::string parkedB = "class=\"tab-parked\" data-id=\"r/b/tab:b/page\" data-keep>";
  ASSERT_TRUE(sent.back().delta.has_value());
  ASSERT_NE(sent.back().delta->find("class=\"tab-page\" data-id=\"r/b/tab:a/page\" data-keep>"), std::string::npos)
      << "screen a shown again unchanged goes as a stub: " << *sent.back().delta;
  const std::string page = session.page().app;
  const auto pathOf = [&](const std::string& id) {
    const std::size_t end = page.find("/#" + id + "\"");
    const std::size_t start = page.rfind('"', end);
    return page.substr(start + 1, end + 2 + id.size() - start - 1);
  };
  std::uint64_t sequence = 10;
  const auto flip = [&](const std::string& id) {
    UiEvent event{.sequence = ++sequence, .kind = UiEventKind::toggle, .target = pathOf(id), .flag = true};
    EXPECT_TRUE(session.handle(event).accepted) << event.target;
    MainQueue::shared().runReady();
    return sent.back();
  };

  const Sent overruled = flip("reminders");
  ASSERT_TRUE(overruled.delta) << "a flip sent the whole page";
  EXPECT_NE(overruled.delta->find("Reminders"), std::string::npos)
      << "the switch kept off was not sent: " << *overruled.delta;
  EXPECT_NE(overruled.delta->find(parkedB), std::string::npos) << *overruled.delta;

  const Sent taken = flip("sounds");
  ASSERT_TRUE(taken.delta) << "a flip sent the whole page";
  EXPECT_NE(taken.delta->find(parkedB), std::string::npos) << *taken.delta;
}

// A browser closes a button at the next button inside it, so such a page is not what it
// reads as, and a stub in it could stand for less than it replaces.
TEST(ViewSessionTest, APageWithAButtonInAButtonGoesWhole) {
  Observed<int> count{0};
  ViewSession session(
      [&](ViewContext&) {
        return VStack({
            Text("Taps " + std::to_string(count.get())),
            Button(HStack({Text("Outer"), Button("Inner", [] {})}), [] {}).id("nested"),
        });
      },
      Environment{});
  std::vector<bool> deltas;
  session.onFrame = [&](const ViewFrame& frame) {
    if (frame.page) deltas.push_back(frame.delta != nullptr);
  };
  session.render();
  count.set(1);
  MainQueue::shared().runReady();
  EXPECT_EQ(deltas, (std::vector<bool>{false, false}));
}

TEST(ViewSessionTest, AnAnimationBegunBeforeASessionExistedIsNotItsFirstFrames) {
  Observed<bool> shown{false};
  const auto root = [&](ViewContext&) { return Text(shown.get() ? "Shown" : "Hidden"); };
  ViewSession earlier(root, Environment{});
  std::vector<std::optional<Animation>> earlierFrames;
  earlier.onFrame = [&](const ViewFrame& frame) { earlierFrames.push_back(frame.animation); };
  earlier.render();
  withAnimation(Animation::spring(0.5, 0.85), [&] { shown.set(true); });

  ViewSession later(root, Environment{});
  std::vector<std::optional<Animation>> laterFrames;
  later.onFrame = [&](const ViewFrame& frame) { laterFrames.push_back(frame.animation); };
  later.render();
  earlier.render();
  ASSERT_EQ(laterFrames.size(), 1u);
  EXPECT_FALSE(laterFrames[0]);
  ASSERT_EQ(earlierFrames.size(), 2u);
  EXPECT_EQ(earlierFrames[1], Animation::spring(0.5, 0.85));
}

TEST(ViewSessionTest, AnAnimatedChangeThatChangedNothingDoesNotAnimateTheNextRender) {
  Observed<bool> shown{true};
  Observed<int> count{0};
  ViewSession session(
      [&](ViewContext&) { return Text(std::string(shown.get() ? "Shown " : "Hidden ") + std::to_string(count.get())); },
      Environment{});
  std::vector<std::optional<Animation>> frames;
  session.onFrame = [&](const ViewFrame& frame) { frames.push_back(frame.animation); };
  session.render();
  // A view that animates its state to where it already is, as one that appears again does.
  withAnimation(Animation::easeOut(0.9), [&] { shown.set(true); });
  count.set(1);
  MainQueue::shared().runReady();
  withAnimation(Animation::easeOut(0.9), [&] { shown.set(false); });
  MainQueue::shared().runReady();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_FALSE(frames[1]);
  EXPECT_EQ(frames[2], Animation::easeOut(0.9));
}

// The haptic a change plays is added after the render that showed the change, and a copy
// can come with a change in the same action: neither needs a render of its own.
TEST(ViewSessionTest, ACommandAfterARenderGoesAloneAndOneWithAChangeGoesWithItsRender) {
  Observed<int> count{0};
  std::function<void()> copyAndCount;
  ViewSession session(
      [&](ViewContext& context) {
        const PageCommands page = context.pageCommands();
        copyAndCount = [page, &count] {
          page.copyString("copied");
          count.set(count.get() + 1);
        };
        View text = Text(std::to_string(count.get()));
        text.onChange<int>(count.get(), [page](const int&, const int&) { page.softImpact(); });
        return text;
      },
      Environment{});
  struct Sent {
    bool page = false;
    std::vector<std::string> commands;
  };
  std::vector<Sent> frames;
  session.onFrame = [&](const ViewFrame& frame) {
    Sent sent{.page = frame.page != nullptr};
    for (const ViewCommands::Command& command : frame.commands)
      sent.commands.push_back(command.kind + " " + command.target);
    frames.push_back(sent);
  };
  session.render();
  count.set(1);
  MainQueue::shared().runReady();
  MainQueue::shared().runReady();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(frames[1].page);
  EXPECT_TRUE(frames[1].commands.empty());
  EXPECT_FALSE(frames[2].page);
  EXPECT_EQ(frames[2].commands, std::vector<std::string>{"haptic soft"});
  EXPECT_EQ(session.renderCount(), 2u) << "a haptic alone rendered the unchanged tree again";

  copyAndCount();
  MainQueue::shared().runReady();
  MainQueue::shared().runReady();
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_TRUE(frames[3].page);
  EXPECT_EQ(frames[3].commands, std::vector<std::string>{"copy copied"});
  EXPECT_EQ(frames[4].commands, std::vector<std::string>{"haptic soft"});
  EXPECT_EQ(session.renderCount(), 3u);
}

// Rows that keep what they made: a session whose rows are equatable components must send
// the pages of one whose rows run their bodies at every render, while running only the
// bodies of the rows that changed.
struct RowInputs {
  Row row;
  bool highlighted = false;
  friend bool operator==(const RowInputs&, const RowInputs&) = default;
};

// What a row's body reads beside its inputs: a value the screen observes.
struct Shared {
  Observed<std::string> roomPrefix{"Room "};
  Observed<bool> gradeShown{false};
};

// A row as the screens write one: texts from its inputs, a value read from the model, an
// expandable part with state of its own, a button, a field, a shortcut, a lifecycle hook
// and an alert it may show.
View RowBody(const RowInputs& inputs, ViewContext& context, Shared& shared, int& bodies) {
  ++bodies;
  const State<bool> alert = context.state("alert", false);
  const State<std::string> note = context.state("note", std::string());
  View expander = Component([id = inputs.row.id](ViewContext& context) {
    State<bool> expanded = context.state("expanded", false);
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
  line.onAppear([] {}).keyboardShortcut("r" + std::to_string(inputs.row.id), [] {});
  line.alert("Row " + std::to_string(inputs.row.id), alert.binding(), {});
  return line;
}

View RowsScreen(const ScreenState& state, Shared& shared, bool equatable, int& bodies) {
  Views rows;
  for (const Row& row : state.rows) {
    const RowInputs inputs{row, row.id == state.highlighted};
    auto body = [&shared, &bodies](const RowInputs& inputs, ViewContext& context) {
      return RowBody(inputs, context, shared, bodies);
    };
    View view = equatable ? EquatableComponent(inputs, body)
                          : Component([inputs, body](ViewContext& context) { return body(inputs, context); });
    view.id("row-" + std::to_string(row.id));
    if (row.id == state.disabled) view.disabled();
    rows.push_back(std::move(view));
  }
  return VStack({Text(state.heading), VStack(std::move(rows))});
}

struct Side {
  explicit Side(Observed<ScreenState>& model, Shared& shared, bool equatable)
      : session([&model, &shared, equatable,
                 this](ViewContext&) { return RowsScreen(model.get(), shared, equatable, bodies); },
                Environment{}) {
    session.onFrame = [this](const ViewFrame& frame) {
      if (frame.page) page = *frame.page;
    };
  }
  ViewSession::Outcome send(UiEvent event) {
    for (const auto& [path, node] : session.tree().byPath) {
      if (node->node->style.accessibilityLabel != event.target) continue;
      event.target = path;
      return session.handle(event);
    }
    return {false, "no view " + event.target};
  }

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
  const auto edit = [&model](std::function<void(ScreenState&)> change) {
    return [&model, change] { model.mutate(change); };
  };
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

  struct Change {
    const char* name;
    std::function<void()> apply;
    // How many row bodies the equatable side runs for it.
    int bodies;
  };
  const std::vector<Change> changes{
      {"a render with nothing changed", [&] { plain.session.render(), equatable.session.render(); }, 0},
      {"change the heading outside the rows", edit([](ScreenState& state) { state.heading = "Tomorrow"; }), 0},
      {"highlight another row", edit([](ScreenState& state) { state.highlighted = 5; }), 2},
      {"rename one row", edit([](ScreenState& state) { state.rows[3].title = "Chemistry"; }), 1},
      // What a view inside a row reads counts as the row's.
      {"expand a row by its inner state", onBoth(tap("Expand 6")), 1},
      {"the row keeps it over a render that keeps the row", edit([](ScreenState& state) { state.heading = "Later"; }),
       0},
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
    equatable.bodies = 0;
    change.apply();
    MainQueue::shared().runReady();
    EXPECT_EQ(equatable.page->app, plain.page->app);
    EXPECT_EQ(equatable.page->layer, plain.page->layer);
    EXPECT_EQ(equatable.page->scheme, plain.page->scheme);
    EXPECT_EQ(equatable.session.tree().byPath.size(), plain.session.tree().byPath.size());
    EXPECT_EQ(equatable.session.tree().lifecycleNodes.size(), plain.session.tree().lifecycleNodes.size());
    EXPECT_EQ(equatable.session.tree().shortcuts.size(), plain.session.tree().shortcuts.size());
    EXPECT_EQ(equatable.bodies, change.bodies);
  }
}

// The selected tab's screen is drawn over the last render's like any view, so a render
// that leaves the tab as it was keeps its equatable rows; a screen shown again is built again.
TEST(EquatableComponentTest, RowsOfTheSelectedTabAreKeptWhileItStaysSelected) {
  Observed<std::string> selected{std::string("week")};
  Observed<std::string> heading{std::string("Monday")};
  int bodies = 0;
  ViewSession session(
      [&](ViewContext&) {
        Views rows;
        for (int id = 0; id < 3; ++id)
          rows.push_back(EquatableComponent(id, [&bodies](const int& row, ViewContext&) {
                           ++bodies;
                           return Text("Class " + std::to_string(row));
                         }).id("row-" + std::to_string(id)));
        Binding<std::string> selection([&] { return selected.get(); },
                                       [&](const std::string& value) { selected.set(value); });
        return TabView(selection, {{"week", "Week", "", "", VStack({Text(heading.get()), VStack(std::move(rows))})},
                                   {"today", "Today", "", "", Text("Now")}});
      },
      Environment{});
  std::string page;
  session.onFrame = [&](const ViewFrame& frame) {
    if (frame.page) page = frame.page->app;
  };
  session.render();
  ASSERT_EQ(bodies, 3);

  heading.set("Tuesday");
  MainQueue::shared().runReady();
  EXPECT_EQ(bodies, 3) << "the rows did not change";
  EXPECT_NE(page.find("Tuesday"), std::string::npos) << page;
  EXPECT_NE(page.find("Class 2"), std::string::npos) << page;

  for (const char* tab : {"today", "week"}) {
    selected.set(tab);
    MainQueue::shared().runReady();
  }
  EXPECT_EQ(bodies, 6);
  EXPECT_NE(page.find("Class 2"), std::string::npos) << page;
  EXPECT_EQ(page.find("Now"), std::string::npos) << "the other tab is parked, not drawn";
}

// A kept row's closures are the ones of the render that made it: they must still work.
TEST(EquatableComponentTest, AKeptRowAnswersTapsKeysAndTypingAfterRendersThatKeptIt) {
  Observed<ScreenState> model{ScreenState{{{1, "Physics"}, {2, "Algebra"}}}};
  Shared shared;
  Side side(model, shared, true);
  side.session.render();
  for (int render = 0; render < 3; ++render)
    model.mutate([render](ScreenState& state) { state.heading = std::to_string(render); });
  MainQueue::shared().runReady();
  ASSERT_TRUE(side.send(tap("Expand 2")).accepted);
  ASSERT_TRUE(side.send(input("Note 1", "lab")).accepted);
  UiEvent key;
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
