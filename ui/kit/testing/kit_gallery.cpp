// The gallery the kit's browser tests drive: one screen of kit controls on the real
// host, picked by name, with a home of its own so no stored theme of the machine shows.
//
//   kit_gallery [--port N] [--lifetime SECONDS] --screen NAME
// prints "serving <address>" once it listens, and stops on SIGINT or SIGTERM, or
// by itself when its lifetime is over.

#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include "platform/container/testing/temporary_container.h"
#include "platform/ui/host/serve_until_stopped.h"
#include "platform/ui/host/web_host.h"
#include "platform/ui/testing/fixture_host_options.h"
#include "platform/ui/view/view_context.h"
#include "ui/kit/testing/controls_gallery.h"
#include "ui/kit/testing/fields_gallery.h"
#include "ui/kit/testing/marks_gallery.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::map<std::string, std::function<View(ViewContext&)>> screens{
      {"controls", controlsGallery},
      {"fields", fieldsGallery},
      {"marks", marksGallery},
  };
  const std::optional<FixtureHostOptions> options = readFixtureHostOptions(argc, argv, {"--screen"});
  if (!options) return 2;
  WebHostSettings settings = fixtureHostSettings(*options, QUORVEL_WEB_ROOT);
  const std::string screen = options->own.contains("--screen") ? options->own.at("--screen") : "";
  const auto shown = screens.find(screen);
  if (shown == screens.end()) {
    std::cerr << "no gallery screen \"" << screen << "\"\n";
    return 2;
  }
  TemporaryContainer home;
  WebHost host(shown->second, settings);
  host.start();
  std::cout << "serving " << host.address() << std::endl;

  serveUntilStopped(host, options->lifetimeSeconds);
  return 0;
}
