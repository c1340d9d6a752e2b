// Render plus diff of a 3,000-node view tree: resolve the tree with its state,
// render the HTML and compare it with the last frame, as one observed change costs.

#include <benchmark/benchmark.h>

#include <functional>

#include "platform/observation/observed.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/view_context.h"
#include "platform/ui/view_session.h"
#include "platform/ui/views.h"

namespace quorvel {
namespace {

// 250 rows of 12 nodes each: a row stack, a number, an icon, two texts in a column, a badge
// with a background, a spacer, a button with a label and a stateful chevron component.
View Row(int index, int highlighted) {
  return HStack(10, VerticalAlignment::center, {
      Text(std::to_string(index + 1)).monospacedDigit(),
      Image(index % 2 ? "calendar" : "clock").foregroundStyle(Color::hex(0xFF6B4A)),
      VStack(2, HorizontalAlignment::leading, {
          Text("Class " + std::to_string(index)).font(Font::system(TextStyle::body).weight(FontWeight::semibold)),
          Text("Room " + std::to_string(100 + index)).font(Font::system(TextStyle::footnote)).foregroundStyle(Color::systemGray()),
      }),
      Text(index == highlighted ? "Now" : "Later").padding(6).background(Color::hex(0xE5E5EA), Shape::capsule()),
      Spacer(),
      Button(Text("Open"), [] {}),
      Component([](ViewContext& context) {
        State<bool> expanded = context.state("expanded", false);
        return Image(expanded.get() ? "chevron.down" : "chevron.right");
      }),
  }).padding(EdgeInsets{8, 16, 8, 16}).id("row-" + std::to_string(index));
}

View Screen(int highlighted) {
  Views rows;
  rows.reserve(250);
  for (int index = 0; index < 250; ++index) rows.push_back(Row(index, highlighted));
  return ScrollView(Axis::vertical, {LazyVStack(0, std::move(rows))});
}

void RenderAndDiffThreeThousandNodes(benchmark::State& state) {
  Observed<int> highlighted{0};
  ViewSession session([&](ViewContext&) { return Screen(highlighted.get()); }, Environment{});
  std::size_t bytes = 0;
  session.onFrame = [&](const ViewFrame& frame) {
    if (frame.page) bytes = frame.page->app.size();
  };
  session.render();
  int next = 0;
  for (auto _ : state) {
    highlighted.set(++next % 250);
    session.render();
    MainQueue::shared().runReady();
  }
  std::size_t nodes = 0;
  std::function<void(const ResolvedNode&)> count = [&](const ResolvedNode& node) {
    ++nodes;
    for (const ResolvedNode& child : node.children) count(child);
  };
  count(*session.tree().root);
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["html_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(RenderAndDiffThreeThousandNodes)->Unit(benchmark::kMillisecond);

// The three parts of one render, measured apart.
void BuildTheViewValues(benchmark::State& state) {
  int next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Screen(++next % 250));
}
BENCHMARK(BuildTheViewValues)->Unit(benchmark::kMillisecond);

void ResolveTheTree(benchmark::State& state) {
  ViewStateStore store;
  Resolver resolver(store, std::make_shared<ViewCommands>());
  const View screen = Screen(3);
  for (auto _ : state) {
    store.beginRender();
    benchmark::DoNotOptimize(resolver.resolve(screen, Environment{}));
    store.endRender();
  }
}
BENCHMARK(ResolveTheTree)->Unit(benchmark::kMillisecond);

void RenderTheHtml(benchmark::State& state) {
  ViewStateStore store;
  Resolver resolver(store, std::make_shared<ViewCommands>());
  const ResolvedTree tree = resolver.resolve(Screen(3), Environment{});
  HtmlRenderer renderer;
  const std::unordered_map<std::string, Animation> noAnimations;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.render(tree, noAnimations));
}
BENCHMARK(RenderTheHtml)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel

BENCHMARK_MAIN();
