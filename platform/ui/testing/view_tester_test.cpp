/*
 * Checks the tester and the view framework together: each test builds a small view tree over
 * observed values or component state, acts on it through `ViewTester`, and reads the result.
 * Results are read in up to three places: the observed value, the resolved tree (`shows`, `find`)
 * and the page's HTML, with `app` for the screen and `layer` for presentations. Actions settle by
 * themselves, but a test that changes an observed value directly has to call `settle` before it
 * looks. A refused event surfaces as `std::logic_error`, a view that can't be found as
 * `ViewNotFound`.
 */
#include "platform/ui/testing/view_tester.h"

#include <gtest/gtest.h>

#include "platform/observation/observed.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

using Query = ViewTester::Query;

// Skips other characters and drops digits past the limit: with a limit of 6, "12a3" gives "123"
// and "1234567" gives "123456".
std::string digitsOnly(const std::string& text, std::size_t limit) {
  std::string digits;
  for (char character : text)
    if (character >= '0' && character <= '9' && digits.size() < limit) digits += character;
  return digits;
}

// A small screen: a counter, a filtered code field, a sheet, a dialog and a disabled button.
struct Screen {
  Observed<int> taps{0};
  Observed<std::string> code{std::string()};
  Observed<bool> sheetShown{false};
  Observed<bool> dialogShown{false};
  Observed<std::string> lastChoice{std::string()};
  Observed<std::string> submitted{std::string()};

  // Runs again for each render and reads the observed values anew, which is how a changed value
  // gets into the tree.
  View body() {
    // The filter sits in the setter, so the unfiltered text is never stored and the field reads
    // back what was kept.
    Binding<std::string> codeBinding([this] { return code.get(); },
                                     [this](std::string text) { code.set(digitsOnly(text, 6)); });
    Binding<bool> sheetBinding([this] { return sheetShown.get(); }, [this](bool shown) { sheetShown.set(shown); });
    Binding<bool> dialogBinding([this] { return dialogShown.get(); }, [this](bool shown) { dialogShown.set(shown); });
    View field = TextField("Code", codeBinding);
    // Submits the stored code, after the filter, not the text as typed.
    field.onSubmit([this] { submitted.set(code.get()); });
    // The locked button's action writes -1, which counting up from 0 can't produce, so a tap that
    // got through would show in `taps`.
    return VStack(8, HorizontalAlignment::leading, {
        Text("Tapped " + std::to_string(taps.get())),
        Button("Tap me", [this] { taps.set(taps.get() + 1); }),
        std::move(field),
        Button("Locked", [this] { taps.set(-1); }).disabled(),
        Button("Open sheet", [this] { sheetShown.set(true); })
            .sheet(sheetBinding, [] { return VStack({Text("In the sheet")}); }),
        Button("Delete", [this] { dialogShown.set(true); })
            .confirmationDialog(
                "Delete the class?", dialogBinding,
                {DialogButton{"Delete", DialogButton::Role::destructive, [this] { lastChoice.set("delete"); }}}),
    });
  }
};

class ViewTesterTest : public ::testing::Test {
protected:
  // Declared before `tester`, whose constructor already renders `screen.body()`; it also has to
  // outlive the tester that refers to it.
  Screen screen;
  ViewTester tester{[this](ViewContext&) { return screen.body(); }};
};

TEST_F(ViewTesterTest, TapRunsTheButtonActionAndTheTreeRendersAgain) {
  EXPECT_TRUE(tester.shows("Tapped 0"));
  // The query names the title; the tester climbs from there to the button that has the tap
  // handler.
  tester.tap(ViewTester::text("Tap me"));
  tester.tap(ViewTester::text("Tap me"));
  EXPECT_EQ(screen.taps.get(), 2);
  EXPECT_TRUE(tester.shows("Tapped 2"));
  // `shows` reads the resolved tree, so this checks separately that the new count reached the
  // HTML.
  EXPECT_NE(tester.page().app.find("Tapped 2"), std::string::npos);
}

TEST_F(ViewTesterTest, TypingGoesThroughTheSettersFilter) {
  struct Case {
    std::string typed;
    std::string kept;
  };
  // In turn: a letter dropped in the middle, a cut after six digits, nothing kept at all, and a
  // text that passes unchanged. Each edit replaces the whole text, so the cases do not build on
  // each other.
  const Case cases[] = {{"12a3", "123"}, {"1234567", "123456"}, {"abc", ""}, {"9", "9"}};
  for (const Case& testCase : cases) {
    tester.type(ViewTester::label("Code"), testCase.typed);
    EXPECT_EQ(screen.code.get(), testCase.kept) << testCase.typed;
    // Reads the value through the binding held by the tree, which must agree with the model.
    EXPECT_EQ(tester.find(ViewTester::label("Code")).node->payloadAs<TextFieldPayload>()->text.get(), testCase.kept);
  }
}

TEST_F(ViewTesterTest, SubmitRunsTheFieldsAction) {
  tester.type(ViewTester::label("Code"), "42");
  tester.submit(ViewTester::label("Code"));
  EXPECT_EQ(screen.submitted.get(), "42");
}

TEST_F(ViewTesterTest, ADisabledButtonRefusesTheTapAndChangesNothing) {
  // The button is found and has a handler, so it is the session that refuses, and `send` turns the
  // refusal into this exception.
  EXPECT_THROW(tester.tap(ViewTester::text("Locked")), std::logic_error);
  // Still 0 and not -1: the locked action did not run.
  EXPECT_EQ(screen.taps.get(), 0);
  EXPECT_NE(tester.page().app.find("disabled"), std::string::npos);
}

TEST_F(ViewTesterTest, ASheetShowsItsContentAndDismissesByHand) {
  EXPECT_FALSE(tester.shows("In the sheet"));
  tester.tap(ViewTester::text("Open sheet"));
  EXPECT_TRUE(tester.shows("In the sheet"));
  // Presentations are drawn into `layer`, apart from the screen in `app`.
  EXPECT_NE(tester.page().layer.find("pres-sheet"), std::string::npos);
  tester.dismissPresentation();
  // Dismissing writes false through the sheet's binding, so the model agrees with what is shown.
  EXPECT_FALSE(screen.sheetShown.get());
  EXPECT_FALSE(tester.shows("In the sheet"));
  EXPECT_TRUE(tester.page().layer.empty());
}

TEST(LazyCellTest, BuildsItsContentOnlyOnceThePageHasScrolledItIntoView) {
  // Counts the builds of all three cells together.
  int builds = 0;
  ViewTester tester([&](ViewContext&) {
    Views cells;
    for (int index = 0; index < 3; ++index) {
      View placeholder = Rectangle().fill(Color::clear());
      // All placeholders share one identity, so the number found is the number of cells not yet
      // built, and `find` gives the first of them.
      placeholder.frame({.height = 40}).id("waiting");
      cells.push_back(LazyCell(std::to_string(index), std::move(placeholder), [&builds, index] {
        ++builds;
        return Text("Cell " + std::to_string(index));
      }));
    }
    return ScrollView(Axis::vertical, {LazyVStack(0, std::move(cells))});
  });
  // The tester's constructor has rendered already, so the list has been drawn once without
  // building a cell.
  EXPECT_EQ(builds, 0);
  EXPECT_EQ(tester.findAll(ViewTester::identity("waiting")).size(), 3u);
  // The first placeholder belongs to cell 0. Once that is built its placeholder is gone, and the
  // same query below reaches cell 1.
  tester.scrollIntoView(ViewTester::identity("waiting"));
  EXPECT_TRUE(tester.shows("Cell 0"));
  EXPECT_FALSE(tester.shows("Cell 1"));
  EXPECT_EQ(tester.findAll(ViewTester::identity("waiting")).size(), 2u);
  const int afterFirst = builds;
  tester.scrollIntoView(ViewTester::identity("waiting"));
  EXPECT_TRUE(tester.shows("Cell 1"));
  // Asks for growth rather than an exact count, because cells already seen are built again by
  // later renders.
  EXPECT_GT(builds, afterFirst) << "a seen cell is built again with every render";
  EXPECT_FALSE(tester.shows("Cell 2"));
}

TEST_F(ViewTesterTest, ASheetRefusesAHandDismissalWhileItsContentSaysSo) {
  // Starts as shown, so the sheet is up once the constructor has settled and no tap is needed to
  // open it.
  Observed<bool> shown{true};
  Observed<bool> busy{true};
  ViewTester sheetTester([&](ViewContext&) {
    Binding<bool> binding([&] { return shown.get(); }, [&](bool value) { shown.set(value); });
    return Text("Page").sheet(binding,
                              [&] { return VStack({Text("Sending")}).interactiveDismissDisabled(busy.get()); });
  });
  // The refusal comes from the sheet's content, which disables dismissal while `busy` is true.
  EXPECT_THROW(sheetTester.dismissPresentation(), std::logic_error);
  // The HTML must agree with the refusal: the sheet carries its drag attribute only while it may
  // be dismissed by hand.
  EXPECT_EQ(sheetTester.page().layer.find("data-sheet-drag"), std::string::npos);
  busy.set(false);
  // The value was changed outside any event, so nothing has rendered yet; without this call the
  // old sheet would still be in the page.
  sheetTester.settle();
  EXPECT_NE(sheetTester.page().layer.find("data-sheet-drag"), std::string::npos);
  sheetTester.dismissPresentation();
  EXPECT_FALSE(shown.get());
}

TEST_F(ViewTesterTest, AConfirmationDialogButtonClosesTheDialogThenActs) {
  tester.tap(ViewTester::text("Delete"));
  ASSERT_TRUE(tester.shows("Delete the class?"));
  // The screen passes only the "Delete" button; "Cancel" is added by the dialog itself.
  EXPECT_TRUE(tester.shows("Cancel"));
  // The same query as before now reaches the dialog's button, because the search starts at the
  // presentation on top and the screen's own button lies behind it.
  tester.tap(ViewTester::text("Delete"));
  EXPECT_EQ(screen.lastChoice.get(), "delete");
  EXPECT_FALSE(screen.dialogShown.get());
}

TEST_F(ViewTesterTest, FindingWhatIsNotShownSaysWhatWasLookedFor) {
  try {
    tester.find(ViewTester::text("Nowhere"));
    // Reached only if `find` returns; the exception skips it.
    FAIL() << "found a view that is not there";
  } catch (const ViewNotFound& error) {
    EXPECT_STREQ(error.what(), "no shown view has the text \"Nowhere\"");
  }
}

TEST(ViewTesterQueries, FindByLabelAndByIdentity) {
  ViewTester tester(
      [](ViewContext&) { return HStack({Image("trash").accessibilityLabel("Remove"), Text("Row").id("row-7")}); });
  // The label is what finds the image, while the node's own text is still the symbol name.
  EXPECT_EQ(tester.find(ViewTester::label("Remove")).node->text, "trash");
  EXPECT_EQ(tester.find(ViewTester::identity("row-7")).node->text, "Row");
  // A view with an identity has it, marked with #, as the last part of its path, and the path is
  // what events are aimed at.
  EXPECT_EQ(tester.find(ViewTester::identity("row-7")).path, "r/b/#row-7");
}

TEST(ViewTesterPresentations, AnAlertWithAFieldTakesTextAndItsButtonRunsOnce) {
  Observed<bool> shown{true};
  Observed<std::string> typed{std::string()};
  // A count rather than a flag, so an action that ran twice would be noticed.
  int resets = 0;
  ViewTester tester([&](ViewContext&) {
    return Text("Plan").alert(
        "Type RESET", Binding<bool>([&] { return shown.get(); }, [&](bool value) { shown.set(value); }),
        {DialogButton{"Reset", DialogButton::Role::destructive, [&] { ++resets; }}}, "This removes every class.",
        AlertField{"RESET",
                   Binding<std::string>([&] { return typed.get(); }, [&](std::string text) { typed.set(text); })});
  });
  // The alert's field has no label of its own here and is found by its placeholder.
  tester.type(ViewTester::label("RESET"), "RESET");
  EXPECT_EQ(typed.get(), "RESET");
  // Matching is case-sensitive, so this is the button "Reset" and not the placeholder "RESET".
  tester.tap(ViewTester::text("Reset"));
  EXPECT_EQ(resets, 1);
  // Nothing in the action closes the alert; tapping the button does so through the binding.
  EXPECT_FALSE(tester.exists(ViewTester::text("Reset")));
}

TEST(ViewTesterPresentations, ADisabledAlertButtonIsDrawnDisabledAndTakesNoTap) {
  Observed<bool> shown{true};
  Observed<std::string> typed{std::string()};
  int replaces = 0;
  ViewTester tester([&](ViewContext&) {
    // `typed` is read while rendering, so each edit of the field decides anew whether "Replace" is
    // disabled.
    return Text("Plan").alert(
        "Replace?", Binding<bool>([&] { return shown.get(); }, [&](bool value) { shown.set(value); }),
        {DialogButton{.title = "Replace",
                      .role = DialogButton::Role::destructive,
                      .action = [&] { ++replaces; },
                      .disabled = typed.get() != "RESET"},
         DialogButton{"Cancel", DialogButton::Role::cancel, {}}},
        "Type RESET to continue.",
        AlertField{
            .placeholder = "Type RESET",
            .text = Binding<std::string>([&] { return typed.get(); }, [&](std::string text) { typed.set(text); }),
            .capitalization = TextFieldOptions::Capitalization::all,
            .autocorrection = false});
  });
  // The opening tag of the element that holds `marker`, in the layer that draws presentations.
  const auto tagAround = [&](const std::string& marker, const std::string& element) {
    const std::string& html = tester.page().layer;
    const std::size_t at = html.find(marker);
    // A missing marker gives an empty string. That would pass a check that " disabled" is absent,
    // so the two `ASSERT_TRUE` lines below first prove that both tags are found.
    if (at == std::string::npos) return std::string();
    // Searches backwards from the marker for the element's start, then takes the text up to the
    // first ">". In `<button disabled>Replace<` the marker ">Replace<" yields `<button disabled>`.
    const std::size_t start = html.rfind("<" + element, at);
    return html.substr(start, html.find('>', start) - start + 1);
  };

  ASSERT_TRUE(tagAround(">Replace<", "button").starts_with("<button")) << tester.page().layer;
  ASSERT_TRUE(tagAround(">Cancel<", "button").starts_with("<button")) << tester.page().layer;
  // The disabled state is checked in the tree here and in the HTML on the next line, as either
  // could be wrong alone.
  EXPECT_FALSE(tester.find(ViewTester::text("Replace")).enabled);
  EXPECT_NE(tagAround(">Replace<", "button").find(" disabled"), std::string::npos) << tagAround(">Replace<", "button");
  EXPECT_EQ(tagAround(">Cancel<", "button").find(" disabled"), std::string::npos) << "only the one button is disabled";
  EXPECT_THROW(tester.tap(ViewTester::text("Replace")), std::logic_error);
  EXPECT_EQ(replaces, 0);
  EXPECT_TRUE(tester.shows("Replace?")) << "a refused tap leaves the alert open";

  const std::string field = tagAround("placeholder=\"Type RESET\"", "input");
  EXPECT_NE(field.find("autocapitalize=\"characters\""), std::string::npos) << field;
  EXPECT_NE(field.find("spellcheck=\"false\""), std::string::npos) << field;

  // Exactly the text the `disabled` condition compares with, so the render after this edit enables
  // the button.
  tester.type(ViewTester::label("Type RESET"), "RESET");
  EXPECT_TRUE(tester.find(ViewTester::text("Replace")).enabled);
  EXPECT_EQ(tagAround(">Replace<", "button").find(" disabled"), std::string::npos) << tagAround(">Replace<", "button");
  tester.tap(ViewTester::text("Replace"));
  EXPECT_EQ(replaces, 1);
  EXPECT_FALSE(shown.get());
}

TEST(ViewTesterNavigation, TabSelectionAndAPushedDestination) {
  Observed<std::string> tab{std::string("today")};
  Observed<bool> pushed{false};
  ViewTester tester([&](ViewContext&) {
    Binding<bool> isPushed([&] { return pushed.get(); }, [&](bool value) { pushed.set(value); });
    View friends =
        NavigationStack(VStack({Button("Open chat", [&] { pushed.set(true); })})
                            .navigationTitle("Friends")
                            .navigationDestination(isPushed, [] { return Text("Chat").navigationTitle("Chat"); }));
    return TabView(Binding<std::string>([&] { return tab.get(); }, [&](std::string value) { tab.set(value); }),
                   {Tab{"today", "Today", "house", "", Text("Today screen")},
                    Tab{"friends", "Friends", "person.2", "●", friends}})
        .accessibilityLabel("Tabs");
  });
  // No window size was given, and the default environment draws the bar checked below; the wide
  // layout comes at the end of the test.
  EXPECT_TRUE(tester.shows("Today screen"));
  EXPECT_NE(tester.page().app.find("tabs-bar"), std::string::npos);
  tester.select(ViewTester::label("Tabs"), "friends");
  EXPECT_FALSE(tester.shows("Today screen"));
  EXPECT_NE(tester.page().app.find(">Friends</div>"), std::string::npos);
  // Neither tab has this value, so the session refuses the choice and "friends" stays selected for
  // the steps that follow.
  EXPECT_THROW(tester.select(ViewTester::label("Tabs"), "nowhere"), std::logic_error);

  tester.tap(ViewTester::text("Open chat"));
  EXPECT_TRUE(tester.shows("Chat"));
  // The pushed page replaces the stack's content in what is shown, though the stack is still there
  // underneath.
  EXPECT_FALSE(tester.shows("Open chat"));
  EXPECT_NE(tester.page().app.find("bar-back"), std::string::npos);
  // Going back uses the same dismissal as a sheet and writes false to `isPushed`.
  tester.dismissPresentation();
  EXPECT_TRUE(tester.shows("Open chat"));

  // A wide window with a pointer moves the tabs to the side and makes the environment wide and
  // desktop.
  tester.resize({1280, 800}, InputKind::pointer);
  EXPECT_NE(tester.page().app.find("tabs-side"), std::string::npos);
  EXPECT_TRUE(tester.viewSession().environment().isWide);
  EXPECT_EQ(tester.viewSession().environment().idiom, Idiom::desktop);
}

TEST(ViewTesterNavigation, ATabKeepsItsScreensStateWhileAnotherShowsUntilItLeavesTheTabs) {
  Observed<std::string> tab{std::string("today")};
  Observed<bool> menuOffered{true};
  // Serves as the identity of the whole tab view, so changing it replaces that view together with
  // its tabs.
  Observed<std::string> tint{std::string("coral")};
  // Both counters name their state "count"; each keeps its own number because they are separate
  // components.
  const auto counter = [](std::string name) {
    return Component([name](ViewContext& context) {
      State<int> count = context.state("count", 0);
      return Button(name + " " + std::to_string(count.get()), [count] { count.set(count.get() + 1); });
    });
  };
  ViewTester tester([&](ViewContext&) {
    std::vector<Tab> tabs{Tab{"today", "Today", "house", "", VStack({Text("Today screen"), counter("Classes")})},
                          Tab{"friends", "Friends", "person.2", "", Text("Friends screen")}};
    if (menuOffered.get()) tabs.push_back(Tab{"menu", "Menu", "fork.knife", "", counter("Dishes")});
    return TabView(Binding<std::string>([&] { return tab.get(); }, [&](std::string value) { tab.set(value); }),
                   std::move(tabs))
        .accessibilityLabel("Tabs")
        .id(tint.get());
  });
  // The title contains the count, so each tap has to ask for the current one: 0, then 1, which
  // leaves "Classes 2".
  tester.tap(ViewTester::text("Classes 0"));
  tester.tap(ViewTester::text("Classes 1"));
  tester.select(ViewTester::label("Tabs"), "menu");
  // Takes the dishes to 1, so that "Dishes 0" further down can only come from fresh state.
  tester.tap(ViewTester::text("Dishes 0"));
  tester.select(ViewTester::label("Tabs"), "friends");
  EXPECT_FALSE(tester.shows("Classes 2"));
  tester.select(ViewTester::label("Tabs"), "today");
  EXPECT_TRUE(tester.shows("Classes 2"));

  // A tab that left the tab view comes back fresh; the others keep theirs.
  menuOffered.set(false);
  // This settle renders once without the tab. Setting the value back before a render would never
  // take the tab out of the tree, and its state would survive.
  tester.settle();
  menuOffered.set(true);
  tester.settle();
  tester.select(ViewTester::label("Tabs"), "menu");
  EXPECT_TRUE(tester.shows("Dishes 0"));
  tester.select(ViewTester::label("Tabs"), "today");
  // The counter in the tab that stayed still has its 2, so only the removed tab lost its state.
  EXPECT_TRUE(tester.shows("Classes 2"));

  // A tab view with a new identity is built anew, its tabs' state with it.
  tester.select(ViewTester::label("Tabs"), "friends");
  // Changed while another tab is selected, so the state of a tab out of sight is shown to go as
  // well.
  tint.set("teal");
  tester.settle();
  tester.select(ViewTester::label("Tabs"), "today");
  EXPECT_TRUE(tester.shows("Classes 0"));
}

TEST(ViewTesterMeasurement, AMeasuredSizeSettlesAfterOneMoreRender) {
  ViewTester tester([](ViewContext& context) {
    State<Size> measured = context.state("measured", Size{0, 0});
    // The text shows the width it was measured at; a width seen before changes nothing.
    return Text("Width " + std::to_string(static_cast<int>(measured.get().width)))
        .accessibilityLabel("Measured")
        .onGeometryChange([measured](Size size) { measured.set(size); });
  });
  EXPECT_TRUE(tester.shows("Width 0"));
  tester.measure(ViewTester::label("Measured"), {120, 20});
  EXPECT_TRUE(tester.shows("Width 120"));
  // Taken after `measure` has settled, so it already includes the render that drew the new width.
  const std::size_t renders = tester.viewSession().renderCount();
  tester.measure(ViewTester::label("Measured"), {120, 20});
  // Reporting 120 by 20 a second time must not cause a render at all, not just leave the text
  // alike.
  EXPECT_EQ(tester.viewSession().renderCount(), renders);
}

TEST(ViewTesterMeasurement, AFrameInWindowCoordinatesReportsMovesAsWellAsSizes) {
  // Records each call of the handler, so a repeated frame that got through would show as an extra
  // entry.
  std::vector<Rect> reports;
  ViewTester tester([&](ViewContext& context) {
    State<Rect> frame = context.state("frame", Rect{});
    return Text("Left " + std::to_string(static_cast<int>(frame.get().minX())))
        .accessibilityLabel("Bar")
        .onFrameChange([frame, &reports](Rect rect) {
          reports.push_back(rect);
          frame.set(rect);
        });
  });
  // The first pair is the origin, the second the size, so the left edge is 40.
  tester.measureFrame(ViewTester::label("Bar"), {{40, 100}, {520, 48}});
  EXPECT_TRUE(tester.shows("Left 40"));
  // The same size somewhere else is a change; the same frame again is not.
  tester.measureFrame(ViewTester::label("Bar"), {{60, 100}, {520, 48}});
  // Repeats the previous frame exactly; three reports are sent, but only two may reach the
  // handler.
  tester.measureFrame(ViewTester::label("Bar"), {{60, 100}, {520, 48}});
  EXPECT_TRUE(tester.shows("Left 60"));
  EXPECT_EQ(reports, (std::vector<Rect>{{{40, 100}, {520, 48}}, {{60, 100}, {520, 48}}}));
  // A negative width is refused before it gets to the view.
  EXPECT_THROW(tester.measureFrame(ViewTester::label("Bar"), {{0, 0}, {-1, 10}}), std::logic_error);
}

TEST(ViewTesterMeasurement, AViewThatComesBackHearsItsSizeAgain) {
  Observed<bool> shown{true};
  ViewTester tester([&](ViewContext&) {
    // Leaving the component out of the tree is what discards its measured state.
    if (!shown.get()) return Text("Gone");
    return Component([](ViewContext& context) {
      State<Size> measured = context.state("measured", Size{0, 0});
      return Text("Width " + std::to_string(static_cast<int>(measured.get().width)))
          .accessibilityLabel("Measured")
          .onGeometryChange([measured](Size size) { measured.set(size); });
    });
  });
  tester.measure(ViewTester::label("Measured"), {120, 20});
  EXPECT_TRUE(tester.shows("Width 120"));
  shown.set(false);
  // The view has to be gone for one render; without this settle it would never leave and would
  // keep its width of 120.
  tester.settle();
  shown.set(true);
  tester.settle();
  // Its state started afresh, so the page's first report of the old size must reach it.
  EXPECT_TRUE(tester.shows("Width 0"));
  // The same size as before the view went. A comparison with the size last reported for this place
  // would swallow it and leave the text at 0.
  tester.measure(ViewTester::label("Measured"), {120, 20});
  EXPECT_TRUE(tester.shows("Width 120"));
}

TEST(ViewTesterCommands, ScrollToAndFocusGoToThePage) {
  Observed<bool> focused{false};
  ViewTester tester([&](ViewContext& context) {
    auto scrollTo = context.scrollProxy();
    View field = TextField("Search", Binding<std::string>::constant(""));
    // The binding works both ways: setting `focused` sends a command to the page, and the page's
    // blur event sets it back.
    field.focused(Binding<bool>([&] { return focused.get(); }, [&](bool value) { focused.set(value); }));
    return VStack({
        Button("Jump", [scrollTo] { scrollTo("free-gap", ScrollAnchor::top, true); }),
        std::move(field),
        ScrollView(Axis::vertical, {Text("Free time").id("free-gap")}),
    });
  });
  tester.tap(ViewTester::text("Jump"));
  // Commands pile up over the life of the tester and are not cleared by reading, so the count goes
  // from 1 here to 2 below.
  ASSERT_EQ(tester.commands().size(), 1u);
  // The top anchor reaches the page as "start"; the last value is the animation flag passed by the
  // button.
  EXPECT_EQ(tester.commands()[0], (ViewCommands::Command{"scrollTo", "free-gap", "start", true}));
  focused.set(true);
  // No event was sent for this change, so the focus command appears only once the view has
  // rendered again.
  tester.settle();
  ASSERT_EQ(tester.commands().size(), 2u);
  EXPECT_EQ(tester.commands()[1].kind, "focus");
  tester.setFocus(ViewTester::label("Search"), false);
  EXPECT_FALSE(focused.get());
}

TEST(ViewTesterKeys, EscapeRunsTheShortcutOfTheViewOnTop) {
  int cancelled = 0;
  ViewTester tester([&](ViewContext&) {
    // The button's action and its shortcut raise the same counter, so a result of 1 also shows
    // that the key did not run both.
    return VStack(
        {Text("Panel"), Button("Close", [&] { ++cancelled; }).keyboardShortcut("escape", [&] { ++cancelled; })});
  });
  tester.pressKey("escape");
  EXPECT_EQ(cancelled, 1);
  // No view here registered this shortcut, and an unclaimed key is refused rather than ignored.
  EXPECT_THROW(tester.pressKey("cmd+k"), std::logic_error);
}

TEST(ViewTesterIdentity, ANewIdOnAStatefulViewStartsItsStateAgain) {
  Observed<std::string> identity{std::string("light")};
  const auto counter = [] {
    return Component([](ViewContext& context) {
      State<int> count = context.state("count", 0);
      return Button("Tapped " + std::to_string(count.get()), [count] { count.set(count.get() + 1); });
    });
  };
  // Once as what a stateful view returns, once as the child of a stack.
  ViewTester tester([&](ViewContext&) {
    return VStack(
        {Component([&](ViewContext&) { return counter().id(identity.get()); }), counter().id(identity.get())});
  });
  tester.tap(ViewTester::text("Tapped 0"));
  // The first tap turned the first counter into "Tapped 1", so the same query now finds the second
  // one. Both then stand at 1.
  tester.tap(ViewTester::text("Tapped 0"));
  EXPECT_EQ(tester.shownTexts(), (std::vector<std::string>{"Tapped 1", "Tapped 1"}));
  identity.set("dark");
  tester.settle();
  // Both are back at 0, so the new identity restarts state in either position.
  EXPECT_EQ(tester.shownTexts(), (std::vector<std::string>{"Tapped 0", "Tapped 0"}));
}

TEST(ViewTesterPointer, HoverAndToggleReachTheViewThatTakesThem) {
  Observed<bool> hovered{false};
  Observed<bool> on{false};
  ViewTester tester([&](ViewContext&) {
    // The hover handler sits on the stack inside the button's label, while the label "Add exam" is
    // on the button around it, so the tester has to look inward.
    return VStack({
        Button(HStack({Text("Add")}).onHover([&](bool inside) { hovered.set(inside); }), [] {})
            .accessibilityLabel("Add exam"),
        Toggle(Text("Reminders"), Binding<bool>([&] { return on.get(); }, [&](bool value) { on.set(value); })),
        Text("Nothing"),
    });
  });
  tester.hover(ViewTester::label("Add exam"), PointerMoves::in);
  EXPECT_TRUE(hovered.get());
  tester.hover(ViewTester::label("Add exam"), PointerMoves::out);
  EXPECT_FALSE(hovered.get());
  // The text is only the title of the switch; the tester climbs from it to the toggle.
  tester.toggle(ViewTester::text("Reminders"), SwitchTo::on);
  EXPECT_TRUE(on.get());
  // `ViewNotFound` and not `std::logic_error`: the text is found, but nothing in it takes the
  // pointer, so no event is sent.
  EXPECT_THROW(tester.hover(ViewTester::text("Nothing"), PointerMoves::in), ViewNotFound);
  EXPECT_THROW(tester.toggle(ViewTester::text("Nothing"), SwitchTo::on), ViewNotFound);
}

}  // namespace
}  // namespace quorvel
