// The gallery the widget kit's browser tests measure: the kit's views inside a widget
// root at widget sizes, each specimen named by its accessibility label, on the real host
// with a home of its own.
//
//   widget_kit_gallery [--port N] [--lifetime SECONDS]
// prints "serving <address>" once it listens, and stops on SIGINT or SIGTERM, or by
// itself when its lifetime is over.

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/container/testing/temporary_container.h"
#include "platform/runtime/clock.h"
#include "platform/ui/host/serve_until_stopped.h"
#include "platform/ui/host/web_host.h"
#include "platform/ui/testing/fixture_host_options.h"
#include "platform/ui/view/view_context.h"
#include "ui/theme/theme.h"
#include "widgets/kit/avatars.h"
#include "widgets/kit/item_rows.h"
#include "widgets/kit/kit_labels.h"
#include "widgets/kit/kit_rings.h"
#include "widgets/kit/shortcut_tiles.h"
#include "widgets/kit/widget_root.h"

namespace quorvel {
namespace {

using namespace views;

// One specimen in a widget root with a blue accent, `width` × `height` points, named `name`.
View specimen(const std::string& name, double width, double height, View content) {
  // The root calls this function whenever its component is built, so the lambda keeps the view and
  // returns a copy each time. Moving it out would leave nothing for a second build.
  View root = WidgetRoot(Color::hex(0x3D9BFF), WAppearance::automatic, "today", [content] { return content; });
  // The modifiers change root in place, so their result can be dropped. The frame is set before
  // the clip, so the rounded corners belong to the full widget size.
  root.frame({.width = width, .height = height}).clipShape(Shape::roundedRectangle(22));
  // The accessibility label goes on the root and not on the outer stack, so the box it names has
  // the widget's size, without the caption above it.
  return VStack(4, HorizontalAlignment::leading, {Text(name).font(Font::system(11)), root.accessibilityLabel(name)});
}

// Makes accounts that are the same on every run. Names repeat after five and colours after six, so
// index 5 is "Ada Lovelace" again but with colour 5, while the ids stay unique. A count of zero
// gives an empty list.
std::vector<Account> people(int count) {
  std::vector<Account> accounts;
  const char* names[] = {"Ada Lovelace", "Ben Okri", "Cleo Diaz", "Dan Wu", "Eve Ross"};
  for (int index = 0; index < count; ++index)
    accounts.push_back({.id = "gallery-" + std::to_string(index),
                        .name = names[index % 5],
                        .color = static_cast<SubjectColor>(index % 6)});
  return accounts;
}

View gallery(ViewContext&) {
  // The base item from which the other two are copied. The rows below are drawn with 560 as the
  // current minute, which lies inside 540 to 630, so this one shows as under way.
  const WItem maths{.id = "maths",
                    .kind = WItem::Kind::cls,
                    .title = "Linear algebra",
                    .place = "Room 2.14",
                    .start = 540,
                    .end = 630,
                    .color = Color::hex(0x34C77B)};
  // Keeps the place, times and colour of the class, so the two rows differ only in kind, title and
  // status.
  WItem cancelled = maths;
  cancelled.id = "talk";
  cancelled.kind = WItem::Kind::event;
  cancelled.title = "Guest talk";
  cancelled.status = WItem::Status::cancelled;
  // Copied from maths and not from cancelled, so the cancelled status does not carry over. Its
  // start at 720 leaves a gap after the class, which ends at 630; the gap row below spans exactly
  // that.
  WItem meetup = maths;
  meetup.id = "lunch";
  meetup.kind = WItem::Kind::meetup;
  meetup.title = "Lunch";
  meetup.start = 720;
  meetup.end = 780;
  // Only id and name are taken over from the accounts; their colours are left behind.
  for (const Account& person : people(4)) meetup.people.push_back({.id = person.id, .name = person.name});
  // Each entry becomes one fixed-size widget, 170 by 170 except for the wider rows at 364. The
  // ring timer ends 754 seconds, or 12:34, after the gallery is built, so its text depends on the
  // clock, while the date tile uses a fixed instant and does not move with the day. The busy bar
  // runs from 480 to 1200, so its spans cover the first twelfth and the stretch from one sixth to
  // one quarter.
  Views specimens{
      specimen("Labels", 170, 170,
               VStack(6, HorizontalAlignment::leading, {
                   WLabel("Agenda", std::nullopt, "3 left tomorrow and after"),
                   WLabel("Invites", std::nullopt, std::nullopt, 100),
                   WHero("42", "min", 36),
                   WMeta("mappin", "Room 2.14", 11),
                   WSmallTitle("Linear algebra and analytic geometry", 2),
               })),
      specimen(
          "Panel", 170, 170,
          VStack(6, HorizontalAlignment::leading, {
              WSmallPanel(44, 44,
                          {WPanelText("Maths", "Room 2.14 until half past eleven"), WPanelText("Physics", "Lab 3")}),
              WStatus({.free = true, .text = "Free until 14:00"}),
              WDivider(40),
              WCaption("Later today"),
          })),
      specimen("Rings", 170, 170,
               HStack(10, VerticalAlignment::center, {
                   WRing(0.25, 64, 6,
                         WRingTimer(Date::fromUnixSeconds(Clock::shared().now().unixSeconds() + 754), "left", 64)),
                   WRing(0, 40, 4, EmptyView()),
               })),
      specimen("Rows", 364, 170,
               VStack(6, HorizontalAlignment::leading, {
                   WItemRow(maths, 560, 13),
                   WItemRow(cancelled, 560, 13),
                   WItemRow(meetup, 560, 13),
                   WGapRow(630, 720, 13).frame({.height = 28}),
                   WBusyBar({{480, 540}, {600, 660}}, 480, 1200, Theme::mutedColor(), 6),
               })),
      specimen("Avatars", 170, 170,
               VStack(10, HorizontalAlignment::leading, {
                   WAvatarStack(people(5), 20, 3, MoreBadge::shown),
                   WAvatar(people(1)[0], 40),
                   WDateTile(Date::fromUnixSeconds(1'741'600'000), std::nullopt, 40, DateTileTone::accent),
               })),
      specimen("Empty", 170, 170,
               WEmpty("calendar", "Nothing planned", "Enjoy the free day, or plan something with friends",
                      EmptySize::compact)),
      specimen("Glass", 170, 170, WClassGlass(Color::hex(0x3D9BFF), 16)),
      specimen("Invite", 170, 170,
               WInvite(QuorGlyphKind::moon, "Nothing planned", "Enjoy the free evening", WAction::newEvent, "Plan",
                       InviteSize::regular)),
      specimen("Tiles", 170, 170,
               VStack(10, HorizontalAlignment::leading, {
                   HStack(8, VerticalAlignment::top,
                          {WActionTile(WAction::scanEvent, 46, Caption::shown, 0.5),
                           WActionTile(WAction::meet, 46, Caption::shown, 0.5)}),
                   WActionCapsule(WAction::today, std::nullopt, 30),
               })),
  };
  // The specimens are moved because the list is not used again. The page colour sits on the scroll
  // view, outside the padding, so it also shows between and around the widgets.
  return ScrollView(Axis::vertical, {WrapStack(16, 16, std::move(specimens)).padding(16)})
      .background(Theme::backgroundColor());
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::optional<FixtureHostOptions> options = readFixtureHostOptions(argc, argv);
  // Options that cannot be read end the program with status 2 before any container or host exists.
  if (!options) return 2;
  WebHostSettings settings = fixtureHostSettings(*options, QUORVEL_WEB_ROOT);
  // Declared before the host, so it is destroyed after it: the temporary container stays in place
  // for as long as the host lives.
  TemporaryContainer home;
  WebHost host(gallery, settings);
  host.start();
  // The address is read only after start. std::endl flushes the line, which a process reading it
  // through a pipe needs, as the call below then blocks.
  std::cout << "serving " << host.address() << std::endl;
  serveUntilStopped(host, options->lifetimeSeconds);
  return 0;
}
