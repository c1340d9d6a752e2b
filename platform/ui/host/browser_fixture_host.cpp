// The fixture the browser tests and the tap benchmark drive: a small screen on the
// real host, with a counter, a field whose setter keeps only digits, a sheet, a
// measured box, a box that follows its frame in the window and a banner that leaves with a transition. `--screen
// constructs` shows a second screen instead, with the gestures, files, animations, measured layout and appearance the
// page handles itself; `--screen notifications` the notification overlay over a screen that sets the badge count;
// `--screen texts` texts fitted to their room.
//
//   browser_fixture_host [--port N] [--lifetime SECONDS] [--screen constructs|notifications|texts] [--app-group DIR]
// prints "serving <address>" once it listens, and stops on SIGINT or SIGTERM, or
// by itself when its lifetime is over.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "platform/container/container.h"
#include "platform/notifications/notification_overlay.h"
#include "platform/observation/observed.h"
#include "platform/time/device_settings.h"
#include "platform/ui/host/serve_until_stopped.h"
#include "platform/ui/host/web_host.h"
#include "platform/ui/testing/fixture_host_options.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// The preferred languages the page last reported, comma-separated.
std::string languageList() {
  std::string list;
  for (const std::string& language : preferredLanguages()) list += (list.empty() ? "" : ",") + language;
  return list;
}

struct Fixture {
  Observed<int> taps{0};
  Observed<std::string> code{std::string()};
  Observed<bool> sheetShown{false};
  Observed<bool> bannerShown{true};
  Observed<bool> indented{false};

  View body(ViewContext& context) {
    State<Size> measured = context.state("measured", Size{0, 0});
    State<Rect> framed = context.state("framed", Rect{});
    Binding<std::string> codeBinding([this] { return code.get(); },
                                     [this](std::string text) {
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
            .sheet(sheetBinding,
                   [] { return VStack(12, HorizontalAlignment::center, {Text("Sheet content").padding(24)}); },
                   {.detents = {"medium"}}),
        Text(sheetShown.get() ? "Sheet open" : "Sheet closed").accessibilityLabel("sheet state"),
        // The box is as wide as it was measured, so a measurement that changed nothing must not render again.
        Text("Measured " + std::to_string(static_cast<int>(measured.get().width)) + "x" +
             std::to_string(static_cast<int>(measured.get().height)))
            .accessibilityLabel("measured")
            .frame({.width = boxWidth, .height = 40})
            .background(Color::hex(0xE5E5EA))
            .onGeometryChange([measured](Size size) { measured.set(size); }),
        // The same size further right: only its frame in the window tells.
        Text("Framed at " + std::to_string(static_cast<int>(framed.get().minX())) + "," +
             std::to_string(static_cast<int>(framed.get().width())))
            .accessibilityLabel("framed")
            .frame({.width = 160, .height = 30})
            .onFrameChange([framed](Rect frame) { framed.set(frame); })
            .padding(Edges::leading, indented.get() ? 40 : 0),
        Button("Indent", [this] { indented.set(!indented.get()); }).accessibilityLabel("indent"),
        Button("Toggle banner",
               [this] { withAnimation(Animation::easeInOut(0.6), [this] { bannerShown.set(!bannerShown.get()); }); })
            .accessibilityLabel("toggle banner"),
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

// What the constructs screen shows of its state, as texts the tests read.
struct ConstructsFixture {
  Observed<double> zoom{1};
  Observed<std::string> pinchPhase{std::string("none")};
  Observed<int> swipes{0};
  Observed<int> innerTaps{0};
  Observed<bool> dropTargeted{false};
  Observed<std::string> dropped{std::string("nothing")};
  Observed<bool> breathing{false};
  Observed<int> rolls{0};
  Observed<bool> cameraShown{false};
  Observed<bool> importerShown{false};
  Observed<std::string> picture{std::string("no picture")};
  Observed<std::string> openedRoute{std::string("none")};
  Observed<std::string> menuChoice{std::string("nothing")};
  // A web address that loads: one of the page's own files.
  std::string partnerURL;

  View body(ViewContext& context) {
    View pinchBox = Text("Zoom " + format(zoom.get()) + " " + pinchPhase.get())
                        .accessibilityLabel("zoom")
                        .frame({.width = 300, .height = 80})
                        .background(Color::hex(0xE5E5EA))
                        .onMagnify([this](const MagnifyValue& value) {
                          zoom.set(value.magnification);
                          pinchPhase.set(value.phase == DragPhase::ended ? "ended" : "changing");
                        });
    View dropZone = Text(std::string(dropTargeted.get() ? "Drop here now" : "Drop a photo") + "; got " + dropped.get())
                        .accessibilityLabel("drop zone")
                        .frame({.width = 300, .height = 60})
                        .border(Color::systemBlue(), 2)
                        .dropDestination({.acceptedTypes = {FileType::image},
                                          .onTargeted = [this](bool inside) { dropTargeted.set(inside); },
                                          .onFiles =
                                              [this](const std::vector<PickedFile>& files) {
                                                std::string names;
                                                for (const PickedFile& file : files) {
                                                  const std::string bytes = container::readFile(file.path).value_or("");
                                                  names += (names.empty() ? "" : ", ") + file.name + " " +
                                                           std::to_string(bytes.size());
                                                }
                                                dropped.set(names.empty() ? "no files" : names);
                                              }});
    View glow = Text("Glow")
                    .accessibilityLabel("glow")
                    .padding(8)
                    .background(Color::hex(0xFFD60A), Shape::capsule())
                    .opacity(breathing.get() ? 0.7 : 0.35);
    Views rows{
        Text("Scheme " + std::string(context.environment().colorScheme == ColorScheme::dark ? "dark" : "light"))
            .accessibilityLabel("scheme"),
        Text("Languages " + languageList()).accessibilityLabel("languages"),
        std::move(pinchBox),
        Text("Swipes " + std::to_string(swipes.get()) + ", inner taps " + std::to_string(innerTaps.get()))
            .accessibilityLabel("swipes"),
        Button("Inner", [this] { innerTaps.set(innerTaps.get() + 1); }).accessibilityLabel("inner"),
        std::move(dropZone),
        std::move(glow),
        Button(
            "Breathe",
            [this] { withAnimation(Animation::easeInOut(2.4).repeatForever(true), [this] { breathing.set(true); }); })
            .accessibilityLabel("breathe"),
        Button("Rest", [this] { breathing.set(false); }).accessibilityLabel("rest"),
        Text("Rolls " + std::to_string(rolls.get()))
            .contentTransition(ContentTransition::numericText)
            .accessibilityLabel("rolls"),
        Button("Roll", [this] { rolls.set(rolls.get() + 7); }).accessibilityLabel("roll"),
        AppGroupImage("dot.png").frame({.width = 20, .height = 20}).accessibilityLabel("app group image"),
        Text(picture.get()).accessibilityLabel("picture"),
        HStack(12, VerticalAlignment::center, {
            Link(Text("Agenda"), "quorvel://calendar?day=2026-03-02").accessibilityLabel("agenda link"),
            Button("Partner", [this, open = context.environment().openURL] { open(partnerURL); })
                .accessibilityLabel("partner"),
            Text("Route " + openedRoute.get()).accessibilityLabel("route"),
        }),
        Text("Message, menu chose " + menuChoice.get()).accessibilityLabel("message").contextMenu([this] {
          return Views{Button("Copy", [this] { menuChoice.set("copy"); }),
                       Button("Report", [this] { menuChoice.set("report"); })};
        }),
        // A staircase: each child 24 further right than the one before, and 8 below it.
        MeasuredLayout(
            [](double, const std::vector<Size>& sizes) {
              LayoutPlacement placement;
              for (std::size_t index = 0; index < sizes.size(); ++index) {
                if (index > 0) placement.height += 8;
                placement.children.push_back({{24.0 * static_cast<double>(index), placement.height}});
                placement.height += sizes[index].height;
              }
              return placement;
            },
            {HStack(8, VerticalAlignment::center, {Text("Filter"), Text("View")}), Text("March 2026"),
             Text("New event")})
            .frame({.width = 350}),
        // Each takes the first date form that fits its width, the last when none does.
        VStack(4, HorizontalAlignment::leading, {dateThatFits(300), dateThatFits(100), dateThatFits(10)}),
        HStack(12, VerticalAlignment::center,
               {
                   Button("Camera", [this] { cameraShown.set(true); }).accessibilityLabel("camera"),
                   Button("Choose", [this] { importerShown.set(true); }).accessibilityLabel("choose"),
               })
            .fullScreenCover(
                Binding<bool>([this] { return cameraShown.get(); }, [this](bool shown) { cameraShown.set(shown); }),
                [this] {
                  return CameraView(
                      [this](const PickedFile& photo) {
                        cameraShown.set(false);
                        picture.set("photo " + photo.contentType + " " + (photo.size > 0 ? "with bytes" : "empty"));
                      },
                      [this] { cameraShown.set(false); });
                })
            .fileImporter(
                Binding<bool>([this] { return importerShown.get(); }, [this](bool shown) { importerShown.set(shown); }),
                {FileType::image}, FileSelection::single,
                [this](const FileImportResult& result) {
                  picture.set(result.files.empty()
                                  ? "import failed"
                                  : "chose " + result.files[0].name + " " + std::to_string(result.files[0].size));
                }),
    };
    // The whole page takes the edge swipe back, while the controls on it keep their own taps.
    return VStack(10, HorizontalAlignment::leading, std::move(rows))
        .padding(20)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
        .onDrag(
            [this](const DragValue& value) {
              if (value.phase == DragPhase::ended && value.start.x < 24 && value.translation.x > 70)
                swipes.set(swipes.get() + 1);
            },
            20);
  }

  static View dateThatFits(double width) {
    Views forms;
    for (const char* form : {"Wednesday, March 4", "Wed, Mar 4", "3/4"})
      forms.push_back(Text(form).lineLimit(1).fixedSize());
    return ViewThatFits(Axis::horizontal, std::move(forms)).frame({.width = width, .alignment = Alignment::leading()});
  }

  static std::string format(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }
};

// Texts that fit the room they are given: each in a frame of the width its screen gives it,
// with the line limit, shrinking and truncation that screen asks for. "Tick" draws the page
// again with every text as it was.
struct TextsFixture {
  Observed<int> ticks{0};

  View body(ViewContext&) {
    const std::string longSubject(2000, 'x');
    const auto framed = [](View text, double width, const char* label) {
      return text.frame({.width = width, .alignment = Alignment::leading()}).accessibilityLabel(label);
    };
    return VStack(12, HorizontalAlignment::leading,
                  {
                      Button("Tick", [this] { ticks.set(ticks.get() + 1); }).accessibilityLabel("tick"),
                      Text("Ticks " + std::to_string(ticks.get())).accessibilityLabel("ticks"),
                      // A week card's subject: two lines, shrinking so its longest word fits.
                      framed(Text("Linear Statistics")
                                 .font(Font::system(15, FontWeight::semibold))
                                 .lineLimit(2)
                                 .minimumScaleFactor(0.7),
                             66, "two lines"),
                      // Today's start time: one line, shrinking before it is cut.
                      framed(Text("09:00")
                                 .font(Font::system(TextStyle::footnote).weight(FontWeight::semibold).monospacedDigit())
                                 .lineLimit(1)
                                 .minimumScaleFactor(0.8),
                             36, "start time"),
                      framed(Text("A title far too long for its room").lineLimit(1), 100, "one line"),
                      framed(Text("Many words that wrap onto many more lines than three allow here").lineLimit(3), 120,
                             "three lines"),
                      framed(Text(std::string(60, 'W')).lineLimit(2).minimumScaleFactor(0.7), 100, "unbroken word"),
                      framed(Text(longSubject).lineLimit(1), 120, "long subject"),
                      // An exam's line: the long room gives way, the type and the time keep their width.
                      HStack(6, VerticalAlignment::center,
                             {Text("Written").lineLimit(1), Text("09:00\u201311:00").lineLimit(1),
                              Text(longSubject).lineLimit(1)})
                          .frame({.width = 340, .alignment = Alignment::leading()})
                          .accessibilityLabel("row"),
                      // A pill sized to its text, in a column narrower than the text: the pill keeps to the column.
                      VStack(0, HorizontalAlignment::leading,
                             {
                                 HStack(3, VerticalAlignment::center,
                                        {Text(longSubject).lineLimit(1).minimumScaleFactor(0.6)})
                                     .padding(6)
                                     .background(Color::hex(0xDDDDDD), Shape::capsule())
                                     .accessibilityLabel("pill"),
                             })
                          .frame({.width = 150, .alignment = Alignment::leading()}),
                      Text("A title that is just too wide for the width of a phone")
                          .lineLimit(1)
                          .minimumScaleFactor(0.5)
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
                          .accessibilityLabel("follows window"),
                      HStack(4, VerticalAlignment::center, {Text("Never cut").lineLimit(1).fixedSize(), Text("rest")})
                          .frame({.width = 40, .alignment = Alignment::leading()})
                          .accessibilityLabel("ideal size"),
                  })
        .padding(20)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
  }
};

// The notification centre of this run, on a file of its own that goes with the host.
struct NotificationsFixture {
  std::filesystem::path folder = makeFolder();
  UserNotificationCenter center{folder / "notifications.json"};

  ~NotificationsFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  View body(ViewContext&) {
    // The buttons sit under the chip's corner, so a tap there shows whether the chip lets it through.
    View controls = VStack(12, HorizontalAlignment::trailing, {
        Button("Add 3", [this] { center.setBadgeCount(center.badgeCount() + 3); }).accessibilityLabel("add 3"),
        Button("Clear badge", [this] { center.setBadgeCount(0); }).accessibilityLabel("clear badge"),
    });
    // The controls fill the window, as the app's screens do, so the overlay spans it.
    return ZStack(Alignment::top(), {
        controls.padding(EdgeInsets{12, 0, 0, 12})
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topTrailing()}),
        NotificationOverlay(center),
    });
  }

  static std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-fixture-notifications-XXXXXX").string();
    return ::mkdtemp(pattern.data());
  }
};

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::optional<FixtureHostOptions> options = readFixtureHostOptions(argc, argv, {"--screen", "--app-group"});
  if (!options) return 2;
  WebHostSettings settings = fixtureHostSettings(*options, QUORVEL_WEB_ROOT);
  if (options->own.contains("--app-group")) settings.appGroupFolder = options->own.at("--app-group");
  const std::string screen = options->own.contains("--screen") ? options->own.at("--screen") : "main";
  Fixture fixture;
  ConstructsFixture constructs;
  std::optional<NotificationsFixture> notifications;
  if (screen == "notifications") notifications.emplace();
  TextsFixture texts;
  settings.openAppURL = [&](const std::string& url) { constructs.openedRoute.set(url); };
  WebHost host(
      [&](ViewContext& context) {
        if (notifications) return notifications->body(context);
        if (screen == "texts") return texts.body(context);
        return screen == "constructs" ? constructs.body(context) : fixture.body(context);
      },
      settings);
  host.start();
  constructs.partnerURL = host.address() + "style.css";
  std::cout << "serving " << host.address() << std::endl;

  serveUntilStopped(host, options->lifetimeSeconds);
  return 0;
}
