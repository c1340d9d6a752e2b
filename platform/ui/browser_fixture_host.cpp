// The fixture the browser tests and the tap benchmark drive: a small screen on the
// real host, with a counter, a field whose setter keeps only digits, a sheet, a
// measured box and a banner that leaves with a transition.
//
//   browser_fixture_host [--port N] [--lifetime SECONDS]
// prints "serving <address>" once it listens, and stops on SIGINT or SIGTERM, or
// by itself when its lifetime is over.

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/observation/observed.h"
#include "platform/runtime/main_queue.h"
#include "platform/ui/view_context.h"
#include "platform/ui/views.h"
#include "platform/ui/web_host.h"

namespace quorvel {
namespace {

struct Fixture {
  Observed<int> taps{0};
  Observed<std::string> code{std::string()};
  Observed<bool> sheetShown{false};
  Observed<bool> bannerShown{true};

  View body(ViewContext& context) {
    State<Size> measured = context.state("measured", Size{0, 0});
    Binding<std::string> codeBinding([this] { return code.get(); }, [this](std::string text) {
      std::string digits;
      for (char character : text)
        if (character >= '0' && character <= '9') digits += character;
      code.set(digits);
    });
    Binding<bool> sheetBinding([this] { return sheetShown.get(); }, [this](bool shown) { sheetShown.set(shown); });
    const double boxWidth = measured.get().width > 0 ? measured.get().width : 150;

    Views rows{
        Text("Taps: " + std::to_string(taps.get())).accessibilityLabel("tap count"),
        Button("Count", [this] { taps.set(taps.get() + 1); }).accessibilityLabel("count"),
        TextField("Digits", codeBinding).accessibilityLabel("digits").padding(8).border(Color::systemGray(), 1),
        Text("Code: " + code.get()).accessibilityLabel("code"),
        Button("Show sheet", [this] { sheetShown.set(true); })
            .accessibilityLabel("show sheet")
            .sheet(sheetBinding, [] { return VStack(12, HorizontalAlignment::center, {Text("Sheet content").padding(24)}); },
                   {.detents = {"medium"}}),
        Text(sheetShown.get() ? "Sheet open" : "Sheet closed").accessibilityLabel("sheet state"),
        // The box is as wide as it was measured, so a measurement that changed nothing must not render again.
        Text("Measured " + std::to_string(static_cast<int>(measured.get().width)) + "x" +
             std::to_string(static_cast<int>(measured.get().height)))
            .accessibilityLabel("measured")
            .frame({.width = boxWidth, .height = 40})
            .background(Color::hex(0xE5E5EA))
            .onGeometryChange([measured](Size size) { measured.set(size); }),
        Button("Toggle banner", [this] {
          withAnimation(Animation::easeInOut(0.6), [this] { bannerShown.set(!bannerShown.get()); });
        }).accessibilityLabel("toggle banner"),
    };
    if (bannerShown.get())
      rows.push_back(Text("Banner")
                         .accessibilityLabel("banner")
                         .padding(12)
                         .background(Color::hex(0xFFD60A), Shape::roundedRectangle(10))
                         .transition(Transition::move(Edge::bottom).combined(Transition::opacity()))
                         .id("banner"));
    return VStack(12, HorizontalAlignment::leading, std::move(rows)).padding(20);
  }
};

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  using namespace quorvel;
  WebHostSettings settings;
  settings.webRoot = QUORVEL_WEB_ROOT;
  int lifetimeSeconds = 600;
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string option = argv[index];
    if (option == "--port") settings.port = static_cast<std::uint16_t>(std::atoi(argv[index + 1]));
    else if (option == "--lifetime") lifetimeSeconds = std::atoi(argv[index + 1]);
    else {
      std::cerr << "unknown option " << option << '\n';
      return 2;
    }
  }
  Fixture fixture;
  WebHost host([&](ViewContext& context) { return fixture.body(context); }, settings);
  host.start();
  std::cout << "serving " << host.address() << std::endl;

  auto& context = MainQueue::shared().context();
  boost::asio::signal_set signals(context, SIGINT, SIGTERM);
  boost::asio::steady_timer lifetime(context, std::chrono::seconds(lifetimeSeconds));
  auto stop = [&] {
    host.stop();
    MainQueue::shared().stop();
  };
  signals.async_wait([&](const boost::system::error_code&, int) { stop(); });
  lifetime.async_wait([&](const boost::system::error_code& error) {
    if (!error) stop();
  });
  MainQueue::shared().run();
  return 0;
}
