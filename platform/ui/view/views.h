#pragma once
// The view kinds, as the screens write them: the vocabulary a screen includes,
// without the node internals behind it. The constructors live in `views`, so
// that `views::Image` (a symbol) and `quorvel::Image` (a bitmap) can meet in one
// file.
//
//   using namespace views;
//   ScrollView(Axis::vertical, {
//       LazyVStack(12, {Section(Text("Monday"), rows)}, /*pinnedHeaders=*/true),
//   }).scrollIndicators(false)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/view/view.h"

namespace quorvel {

struct TextRun {
  std::string text{};
  std::optional<FontWeight> weight{};
  std::optional<Color> color{};
  bool italic = false;
  bool strikethrough = false;
  bool underline = false;
  std::string link{};
};

struct GridColumn {
  enum class Kind : std::uint8_t { fixed, flexible, adaptive };
  Kind kind = Kind::flexible;
  double minimum = 10;
  double maximum = infinity;
};

struct PickerOption {
  std::string value;
  std::string title;
  std::string symbol;
  // A segment's title with a short line under it (segmented pickers only).
  bool underlined = false;
};

enum class PickerStyle : std::uint8_t { segmented, menu, inline_, wheel };

struct Tab {
  std::string value;
  std::string title;
  std::string symbol;
  // "●", a count, or empty.
  std::string badge;
  View content;
};

enum class ContentMode : std::uint8_t { fit, fill, stretch };

// Where a measured layout puts one child: its top-leading corner in the layout's own
// coordinates, and the widest it may be (none: its ideal width).
struct PlacedChild {
  Point origin;
  std::optional<double> maxWidth{};
  friend bool operator==(const PlacedChild&, const PlacedChild&) = default;
};

struct LayoutPlacement {
  // In child order; the children past the end are not shown.
  std::vector<PlacedChild> children;
  // The layout's own height; it is as wide as it is offered.
  double height = 0;
  friend bool operator==(const LayoutPlacement&, const LayoutPlacement&) = default;
};

// Places the children of a measured layout from the width it is offered and the ideal
// size of each child, in child order.
using LayoutPlacer = std::function<LayoutPlacement(double width, const std::vector<Size>& childSizes)>;

enum class ButtonRole : std::uint8_t { standard, cancel, destructive };

enum class DatePickerComponents : std::uint8_t { date, hourAndMinute };

namespace views {

View EmptyView();
// Children without a container of their own: they lay out in the parent.
View Group(Views children);

View VStack(Views children);
View VStack(double spacing, HorizontalAlignment alignment, Views children);
View HStack(Views children);
View HStack(double spacing, VerticalAlignment alignment, Views children);
View ZStack(Views children);
View ZStack(Alignment alignment, Views children);
// Pinned section headers stay at the top of the scrolled area while their rows pass under them.
enum class SectionHeaders : std::uint8_t { scrolled, pinned };
View LazyVStack(double spacing, Views children, SectionHeaders headers = SectionHeaders::scrolled);
// Children left to right, wrapping to a new top-aligned row when the width runs out.
View WrapStack(double spacing, double lineSpacing, Views children);
View LazyVGrid(std::vector<GridColumn> columns, Views children, double spacing = 8,
               VerticalAlignment cellAlignment = VerticalAlignment::center);
// Shows the first child that fits along `axis`; the page picks it after layout.
View ViewThatFits(Axis axis, Views variants);
// Groups views that draw glass (system version 26 or later) so the page treats them as
// one glass surface; it lays out as `content` alone. No `spacing`: the platform's own.
View GlassEffectContainer(std::optional<double> spacing, View content);
// A layout of a screen's own, as the platform's custom layouts are: the page measures
// the width offered and every child at its ideal size, and `place` says where each
// child goes. Until every size is reported the children wrap in a row.
View MeasuredLayout(LayoutPlacer place, Views children);

View Text(std::string text);
View Text(std::vector<TextRun> runs);
// "[label](url)" links inside a sentence; the rest is plain text.
View MarkdownText(const std::string& markdown);
// A system symbol by name ("checkmark.seal.fill"); sized by font, coloured by foreground.
View Image(std::string systemName);
// A bitmap served by URL; a hard-edged one (a QR code) is scaled without smoothing.
enum class ImageEdges : std::uint8_t { smoothed, hard };
View BitmapImage(std::string url, ContentMode mode = ContentMode::fit, ImageEdges edges = ImageEdges::smoothed);
// A picture from the app-group folder, by its plain file name; the host serves it.
View AppGroupImage(const std::string& fileName, ContentMode mode = ContentMode::fit);
// The page address of a file of the app-group folder.
std::string appGroupImageURL(std::string_view fileName);
// An icon and a title side by side.
View Label(std::string title, std::string systemName);
View LabeledContent(std::string title, View content);

View Rectangle();
View RoundedRectangle(double cornerRadius);
View UnevenRoundedRectangle(double topLeading, double topTrailing, double bottomLeading, double bottomTrailing);
View Circle();
View Capsule();
View Ellipse();
View ShapeView(Shape shape);
View Spacer(double minLength = 0);
View Divider();

View ScrollView(Axis axis, Views content);

View Button(std::string title, std::function<void()> action, ButtonRole role = ButtonRole::standard);
View Button(View label, std::function<void()> action, ButtonRole role = ButtonRole::standard);
// One of the layer's button looks: "press", "primary", "secondary", "text", "glass", "glassProminent", "bordered",
// "borderedProminent", or "custom" for a label that draws the whole look itself.
View& buttonStyle(View& button, std::string style);
// A look of the caller's own, as the platform's custom button styles are: the label
// becomes `makeBody(label)`, drawn in the "custom" look.
View& buttonStyle(View& button, const std::function<View(View label)>& makeBody);
// A button that performs an intent in this process; a tap while it runs starts nothing.
View IntentButton(View label, std::function<Awaitable<void>()> perform);
// Opens `url`: web addresses in the browser, app routes ("quorvel://…") through `openURL`.
View Link(View label, std::string url);
// Whether a link's URL is an app route rather than a web, mail or telephone address.
bool opensInApp(std::string_view url);
View Toggle(std::string title, Binding<bool> isOn);
View Toggle(View label, Binding<bool> isOn);
View TextField(std::string placeholder, Binding<std::string> text, TextFieldOptions options = {});
View SecureField(std::string placeholder, Binding<std::string> text);
View Picker(std::string title, Binding<std::string> selection, std::vector<PickerOption> options,
            PickerStyle style = PickerStyle::segmented);
// A segmented picker only, before any other modifier: the fill of its selected segment
// and the colour of that segment's title.
View& selectedSegmentColors(View& picker, DynamicColor fill, DynamicColor title);
View DatePicker(std::string title, Binding<std::string> value,
                DatePickerComponents components = DatePickerComponents::date, std::string minimum = {},
                std::string maximum = {});
View ColorPicker(std::string title, Binding<Color> color);
View ProgressView();
View ProgressView(double fraction);

View List(Views rows);
View Section(View header, Views rows, View footer = EmptyView());
View Form(Views sections);

// Tab bar at the bottom in compact windows, a sidebar of tab rows in wide ones.
View TabView(Binding<std::string> selection, std::vector<Tab> tabs);
// The same, with `sidebarBottomBar` at the foot of the sidebar in wide windows (the
// platform's sidebar bottom bar); the tab bar of compact windows does not show it.
View TabView(Binding<std::string> selection, std::vector<Tab> tabs, View sidebarBottomBar);
View NavigationStack(View root);
// A button that opens a list of items in a popup, which choosing an item closes or leaves open.
enum class MenuOnChoice : std::uint8_t { closes, staysOpen };
View Menu(View label, Views items, MenuOnChoice onChoice = MenuOnChoice::closes);

// The camera, shown full screen: a live picture where the browser has a camera, else
// its photo picker. A taken photo goes to `onImage` as a JPEG file; `onCancel` closes it.
View CameraView(std::function<void(const PickedFile&)> onImage, std::function<void()> onCancel);

// A small client component drawn by the page between renders (per-frame drawings,
// ticking timer text), with its parameters as JSON.
View Effect(std::string component, std::string parametersJson);

// A view with state: `body` runs at each render with the context of this place in the tree.
View Component(std::function<View(ViewContext&)> body);
// One cell of a lazy container: `placeholder` (sized like the content) until the page first
// scrolls it into view, then what `build` makes, afresh at every render from then on. So
// the work of a cell that is never seen is never done. `id` keys the cell in its container.
//
//   LazyCell("3", Rectangle().frame({.height = 240}), [=] { return monthCard(3); })
View LazyCell(std::string id, View placeholder, std::function<View()> build);
// A component that a render draws again only when something it was made from changed:
// `inputs` (by ==), the environment, the device's zone and locale, or an observed value its
// body or its views read. Otherwise the views its body made last time stay, neither resolved
// nor printed again, which is what makes a list of a few hundred of them cheap to redraw.
// So the body must show nothing else that changes.
//
//   EquatableComponent(row, [](const ExamRow& row, ViewContext& context) { ... })
template <class Inputs, class Body>
View EquatableComponent(Inputs inputs, Body body);
// Reads the size offered to it; the first render gets `before` (the size to assume
// before the first measurement).
View GeometryReader(std::function<View(Size)> content, Size before = {});

// One view per item, each with the identity `key(item)`.
template <class Item, class Key, class Make>
Views ForEach(const std::vector<Item>& items, Key key, Make make) {
  Views views;
  views.reserve(items.size());
  for (const Item& item : items) {
    View view = make(item);
    view.id(key(item));
    views.push_back(std::move(view));
  }
  return views;
}

// Runs `change` so that the render it causes animates with `animation`; a change that
// changes nothing animates nothing.
void withAnimation(const Animation& animation, const std::function<void()>& change);

View equatableComponent(std::shared_ptr<const void> inputs, bool (*sameInputs)(const void*, const void*),
                        std::function<View(ViewContext&)> body);

template <class Inputs, class Body>
View EquatableComponent(Inputs inputs, Body body) {
  auto kept = std::make_shared<const Inputs>(std::move(inputs));
  auto run = [kept, body = std::move(body)](ViewContext& context) { return body(*kept, context); };
  return equatableComponent(
      std::move(kept),
      [](const void* one, const void* other) {
        return *static_cast<const Inputs*>(one) == *static_cast<const Inputs*>(other);
      },
      std::move(run));
}

}  // namespace views
}  // namespace quorvel
