/*
 * Resolves one screen and then another into the same ResolvedTree, and checks that the result
 * reads like the second screen resolved into a new tree. The describe functions flatten a tree
 * into lines of text, so trees whose nodes sit at different addresses compare equal when they say
 * the same. The screens come as before and after pairs at the bottom, and the one parameterized
 * test runs once per pair. The small view builders above the list take a flag or a name, so that a
 * pair can differ in a single respect.
 */
#include "platform/ui/resolve/resolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// Everything a resolved node says, with the nodes it points to named by their paths.
void describe(const ResolvedNode& node, std::vector<std::string>& lines) {
  std::string line = node.path + " kind " + std::to_string(static_cast<int>(node.node->kind)) +
                     (node.enabled ? " enabled" : " disabled") + " scheme " +
                     std::to_string(static_cast<int>(node.environment->colorScheme)) + " field handlers " +
                     (node.fieldHandlers ? "yes" : "no") + " bar \"" + node.barTitle + "\"" +
                     (node.barHidden ? " hidden" : "") + " toolbar";
  for (const auto& [role, item] : node.toolbarItems) line += " " + item->path;
  line += " pushed " + (node.pushedPage ? node.pushedPage->path : std::string("none"));
  // The counts go before the nested lines, so that the flat list still tells which node the
  // following lines belong to.
  line += " children " + std::to_string(node.children.size()) + " attached " + std::to_string(node.attached.size());
  lines.push_back(line);
  for (const ResolvedNode& child : node.children) describe(child, lines);
  for (const ResolvedNode& attached : node.attached) describe(attached, lines);
}

std::vector<std::string> describe(const ResolvedTree& tree) {
  std::vector<std::string> lines;
  describe(*tree.root, lines);
  // The map of event targets has no order of its own.
  std::vector<std::string> targets;
  // Both the key and the path of the node it leads to are written, so an entry that points at
  // another node than its key says shows up as a difference.
  for (const auto& [path, node] : tree.byPath) targets.push_back("events " + std::string(path) + " at " + node->path);
  std::sort(targets.begin(), targets.end());
  lines.insert(lines.end(), targets.begin(), targets.end());
  // These three lists are not sorted, so nodes entered in another order than in the fresh tree
  // fail the comparison.
  for (const ResolvedNode* node : tree.lifecycleNodes) lines.push_back("lifecycle " + node->path);
  for (const ResolvedNode* node : tree.focusFields) lines.push_back("focus " + node->path);
  for (const ResolvedNode* node : tree.shortcuts) lines.push_back("shortcut " + node->path);
  return lines;
}

// The screens are functions, so that the views are built while the test runs and not when the
// cases are registered.
struct Screens {
  std::string name;
  std::function<View()> before;
  std::function<View()> after;
};

// GoogleTest finds this overload by its name and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const Screens& screens, std::ostream* out) { *out << screens.name; }

class ResolverReuseTest : public ::testing::TestWithParam<Screens> {};

// A tree drawn over the last render's must say what a tree resolved afresh says: nothing of
// the view that stood at a path before may stay behind.
TEST_P(ResolverReuseTest, ATreeResolvedOverTheLastIsTheFreshTree) {
  ViewStateStore store;
  // One resolver does all three resolves, so the state it carries from render to render takes part
  // in the test too.
  Resolver resolver(store, std::make_shared<ViewCommands>());
  ResolvedTree reused;
  const View before = GetParam().before();
  resolver.resolve(before, Environment{}, reused);
  const View after = GetParam().after();
  resolver.resolve(after, Environment{}, reused);
  const ResolvedTree fresh = resolver.resolve(after, Environment{});
  EXPECT_EQ(describe(reused), describe(fresh));
}

Binding<bool> shown(bool value) { return Binding<bool>::constant(value); }

View navigationPage(bool pushed) {
  return NavigationStack(
      VStack({Text("Home")})
          .navigationTitle("Courses")
          .toolbarItem(View::ToolbarPlacement::trailing, Button("Add", [] {}))
          .navigationDestination(shown(pushed), [] { return Text("Detail").navigationBarHidden(); }));
}

// The wrapped form puts a stack with the submit handler where the plain form has the field itself,
// so both the kind at that position and the handlers around the field change.
View field(bool wrapped) {
  View text = TextField("Name", Binding<std::string>::constant("Ada"));
  if (!wrapped) return VStack({text});
  return VStack({VStack({text}).onSubmit([] {}).focused(shown(true))});
}

// The two tabs differ in kind and in number of children: a stack of two texts against a button. A
// selection such as "month" matches neither.
View tabs(std::string selected) {
  return TabView(Binding<std::string>::constant(std::move(selected)),
                 {Tab{.value = "week", .title = "Week", .content = VStack({Text("Week"), Text("Grid")})},
                  Tab{.value = "today", .title = "Today", .content = Button("Start", [] {})}});
}

// A body kept from the last render: its targets, hooks, fields and shortcuts, and the
// title it gives the page around it, are the tree's again.
View keptRow(bool titled) {
  // The compared value is "Physics" in both renders, which lets the second one keep the body. The
  // captured `titled` is not part of that value, so a pair must pass the same flag before and
  // after.
  View row = EquatableComponent(std::string("Physics"), [titled](const std::string& subject, ViewContext&) {
    View line =
        VStack({Button(subject, [] {}), TextField("Note", Binding<std::string>::constant("")).focused(shown(false)),
                Component([](ViewContext&) { return Text("Inner").onAppear([] {}); })});
    line.keyboardShortcut("p", [] {});
    if (titled) line.navigationTitle("Physics");
    return line;
  });
  return NavigationStack(VStack({Text("Courses"), std::move(row)}));
}

// The lambda at the end turns each case name into part of the test name, so names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ShapeChanges, ResolverReuseTest,
    ::testing::Values(
        Screens{"navigationToPlainStack", [] { return navigationPage(true); },
                [] { return VStack({VStack({Text("Home")})}); }},
        Screens{"pushedPageGoes", [] { return navigationPage(true); }, [] { return navigationPage(false); }},
        Screens{"fieldLeavesItsSubmitter", [] { return field(true); }, [] { return field(false); }},
        Screens{"fieldGetsASubmitter", [] { return field(false); }, [] { return field(true); }},
        Screens{"fieldBecomesText", [] { return field(true); }, [] { return VStack({VStack({Text("Name")})}); }},
        Screens{"sheetCloses", [] { return Text("Under").sheet(shown(true), [] { return Text("Sheet").disabled(); }); },
                [] { return Text("Under").sheet(shown(false), [] { return Text("Sheet"); }); }},
        Screens{"tabChanges", [] { return tabs("week"); }, [] { return tabs("today"); }},
        Screens{"noTabMatches", [] { return tabs("week"); }, [] { return tabs("month"); }},
        Screens{"bodyBecomesAPlainView",
                [] {
                  // The dark scheme set inside the body must be gone once a plain text with an
                  // overlay stands in its place.
                  return VStack(
                      {Component([](ViewContext&) { return Text("Body").preferredColorScheme(ColorScheme::dark); })});
                },
                [] { return VStack({Text("Plain").overlay(Text("Badge"))}); }},
        Screens{"keptBody", [] { return keptRow(false); }, [] { return keptRow(false); }},
        Screens{"keptBodyThatTitlesThePage", [] { return keptRow(true); }, [] { return keptRow(true); }},
        Screens{"fewerChildren", [] { return VStack({Text("One"), Button("Two", [] {}), Text("Three").disabled()}); },
                [] { return VStack({Text("One")}); }}),
    [](const ::testing::TestParamInfo<Screens>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
