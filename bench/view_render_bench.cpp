// Render plus diff of a 3,000-node view tree: resolve the tree with its state,
// render the HTML and compare it with the last frame, as one observed change costs;
// beside Preact building the same rows and rendering them to HTML in Node, in the
// same run. The ratios of the fastest repetitions are printed at the end, in wall time
// and in CPU time: on a shared machine the peer, which sleeps between its renders, is
// scheduled ahead of a benchmark that renders without a pause, so the wall times of a
// busy machine favour it, while the CPU each side spends does not depend on the load.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "bench/render_counters.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/comparing_reporter.h"
#include "platform/observation/observed.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/host/view_session.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// 250 rows of 12 nodes each: a row stack, a number, an icon, two texts in a column, a badge
// with a background, a spacer, a button with a label and a stateful chevron component.
View Row(int index, int highlighted) {
  return HStack(10, VerticalAlignment::center,
                {
                    Text(std::to_string(index + 1)).monospacedDigit(),
                    Image(index % 2 ? "calendar" : "clock").foregroundStyle(Color::hex(0xFF6B4A)),
                    VStack(2, HorizontalAlignment::leading, {
                        Text("Class " + std::to_string(index))
                            .font(Font::system(TextStyle::body).weight(FontWeight::semibold)),
                        Text("Room " + std::to_string(100 + index))
                            .font(Font::system(TextStyle::footnote))
                            .foregroundStyle(Color::systemGray()),
                    }),
                    Text(index == highlighted ? "Now" : "Later")
                        .padding(6)
                        .background(Color::hex(0xE5E5EA), Shape::capsule()),
                    Spacer(),
                    Button(Text("Open"), [] {}),
                    Component([](ViewContext& context) {
                      State<bool> expanded = context.state("expanded", false);
                      return Image(expanded.get() ? "chevron.down" : "chevron.right");
                    }),
                })
      .padding(EdgeInsets{8, 16, 8, 16})
      .id("row-" + std::to_string(index));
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
  reportRenderSize(state, session.tree(), bytes);
}
BENCHMARK(RenderAndDiffThreeThousandNodes)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Preact's renderToString in Node, started once for the whole run: one line per render
// asked for, one line with the nanoseconds it took and the size of its HTML back.
class PreactPeer {
public:
  PreactPeer() {
    int toPeer[2];
    int fromPeer[2];
    if (pipe(toPeer) != 0) return;
    if (pipe(fromPeer) != 0) {
      close(toPeer[0]);
      close(toPeer[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPeer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromPeer[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toPeer[1]);
    posix_spawn_file_actions_addclose(&actions, fromPeer[0]);
    const std::string script = std::string(QUORVEL_WEB_ROOT) + "/bench/preact_render.mjs";
    char* arguments[] = {const_cast<char*>(QUORVEL_NODE), const_cast<char*>(script.c_str()), nullptr};
    const bool started = posix_spawn(&child, QUORVEL_NODE, &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(toPeer[0]);
    close(fromPeer[1]);
    if (!started) {
      close(toPeer[1]);
      close(fromPeer[0]);
      child = -1;
      return;
    }
    requests = fdopen(toPeer[1], "w");
    replies = fdopen(fromPeer[0], "r");
  }
  ~PreactPeer() {
    if (requests) std::fclose(requests);
    if (replies) std::fclose(replies);
    if (child > 0) waitpid(child, nullptr, 0);
  }
  PreactPeer(const PreactPeer&) = delete;
  PreactPeer& operator=(const PreactPeer&) = delete;

  struct Render {
    double nanoseconds = 0;
    std::size_t htmlBytes = 0;
    double cpuNanoseconds = 0;
  };
  // Renders the screen with row `highlighted` marked; nothing when the peer is not there.
  std::optional<Render> render(int highlighted) {
    if (!requests || !replies) return std::nullopt;
    std::fprintf(requests, "render %d\n", highlighted);
    std::fflush(requests);
    Render result;
    if (std::fscanf(replies, "%lf %zu %lf", &result.nanoseconds, &result.htmlBytes, &result.cpuNanoseconds) != 3)
      return std::nullopt;
    return result;
  }

private:
  pid_t child = -1;
  std::FILE* requests = nullptr;
  std::FILE* replies = nullptr;
};

// One peer for all repetitions, past the first renders that Node compiles its code in.
PreactPeer& warmPeer() {
  static PreactPeer peer;
  static const bool warm = [] {
    for (int index = 0; index < 200; ++index)
      if (!peer.render(index % 250)) return false;
    return true;
  }();
  (void)warm;
  return peer;
}

void PreactRenderToStringThreeThousandNodes(benchmark::State& state) {
  PreactPeer& peer = warmPeer();
  std::size_t bytes = 0;
  double cpuNanoseconds = 0;
  int next = 0;
  for (auto _ : state) {
    const std::optional<PreactPeer::Render> render = peer.render(++next % 250);
    if (!render) {
      state.SkipWithError("Node with preact and preact-render-to-string (scripts/setup installs them) did not answer");
      break;
    }
    state.SetIterationTime(render->nanoseconds / 1e9);
    bytes = render->htmlBytes;
    cpuNanoseconds += render->cpuNanoseconds;
  }
  state.counters["html_bytes"] = static_cast<double>(bytes);
  // The CPU column of a manually timed benchmark is this side's, waiting on the pipe.
  if (state.iterations() > 0)
    state.counters["peer_cpu_ms"] = cpuNanoseconds / 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(PreactRenderToStringThreeThousandNodes)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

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
  // Into the last render's tree, as a session resolves.
  ResolvedTree tree;
  for (auto _ : state) {
    store.beginRender();
    resolver.resolve(screen, Environment{}, tree);
    benchmark::DoNotOptimize(tree.root.get());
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

// Also keeps the least CPU time of each repetition: ours as the benchmark measures it, the
// peer's as it reports it.
class CpuComparingReporter : public ComparingReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ComparingReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto peerCpu = run.counters.find("peer_cpu_ms");
      // Every benchmark here reports in milliseconds.
      const double milliseconds = peerCpu != run.counters.end() ? peerCpu->second.value : run.GetAdjustedCPUTime();
      auto [entry, added] = fastestCpuMilliseconds.try_emplace(run.run_name.function_name, milliseconds);
      if (!added) entry->second = std::min(entry->second, milliseconds);
    }
  }

  std::map<std::string, double> fastestCpuMilliseconds;
};

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  quorvel::CpuComparingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& times = reporter.fastestNanoseconds;
  const auto ours = times.find("RenderAndDiffThreeThousandNodes");
  const auto peer = times.find("PreactRenderToStringThreeThousandNodes");
  if (ours != times.end() && peer != times.end())
    std::printf(
        "\n250 rows of 12 nodes (fastest of 5): render and diff %.2f ms, Preact renderToString %.2f ms: "
        "ours %.2fx as fast\n",
        ours->second / 1e6, peer->second / 1e6, peer->second / ours->second);
  const auto& cpu = reporter.fastestCpuMilliseconds;
  const auto oursCpu = cpu.find("RenderAndDiffThreeThousandNodes");
  const auto peerCpu = cpu.find("PreactRenderToStringThreeThousandNodes");
  if (oursCpu != cpu.end() && peerCpu != cpu.end())
    std::printf(
        "in CPU time (fastest of 5): render and diff %.2f ms, Preact renderToString %.2f ms: ours %.2fx as fast\n",
        oursCpu->second, peerCpu->second, peerCpu->second / oursCpu->second);
  benchmark::Shutdown();
  return 0;
}
