#pragma once
// What a `View` holds: the node kind, children, style and the closures of one
// view. The resolver, the HTML renderer and the test API read it; screens never
// include it: they build views only through the constructors and modifiers of
// view.h and views.h.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/view/view.h"
#include "platform/ui/view/view_allocator.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// The order in which one HTML element can apply modifiers: inherited text and colour,
// then padding, frame, decoration (background, border, clip) and effects (shadow,
// opacity, transforms). A modifier of an earlier stage after a later one needs a box.
enum class ModifierStage : std::uint8_t { inherited, padding, frame, decoration, effects };

// Letter case of text: as its container draws it (a list's section header in capitals), in
// capitals, or as written even where the container would draw capitals.
enum class TextCase : std::uint8_t { automatic, upper, asWritten };

struct Shadow {
  Color color;
  double radius = 0;
  double x = 0;
  double y = 0;
};

// Modifiers few views use, kept apart so that a plain node stays small.
struct RareStyle {
  std::optional<double> layoutPriority;
  std::optional<double> aspectRatio;
  std::optional<Point> position;
  std::optional<double> zIndex;
  std::optional<double> tracking;
  std::optional<Color> strikethroughColor;
  std::optional<HorizontalAlignment> textAlignment;
  std::optional<double> minimumScaleFactor;
  std::optional<bool> selectable;
  ContentTransition contentTransition = ContentTransition::identity;
  std::optional<SymbolEffect> symbolEffect;
  std::string symbolEffectValue;
  std::string widgetURL;
  std::optional<bool> widgetAccentable;
  bool widgetDesaturated = false;
  std::optional<DynamicColor> tint;
  std::optional<Fill> borderFill;
  std::optional<Shape> clipShape;
  std::optional<Shadow> shadow;
  std::optional<double> blur;
  std::optional<double> saturation;
  std::optional<Fill> mask;
  std::optional<Glass> glass;
  std::optional<PressFeedback> pressFeedback;
  Shape glassShape = Shape::capsule();
  std::string accessibilityHint;
  std::string accessibilityValue;
  std::optional<bool> accessibilitySelected;
  std::string help;
  std::optional<Transition> transition;
  std::optional<Animation> animation;
  std::string animationValue;
  std::optional<EdgeInsets> contentMargins;
  std::optional<EdgeInsets> rowInsets;
  std::optional<Fill> rowBackground;
  std::string navigationTitle;
  // The key a view's state and work are kept under wherever it is drawn (`movableIdentity`).
  std::string movableIdentity;
};

// The frame and the transforms of a view, kept apart like the rare modifiers: most views
// have neither, and a node the size of its common fields is cheaper to build, walk and drop.
struct PlacementStyle {
  std::optional<double> width, height, minWidth, maxWidth, minHeight, maxHeight;
  std::optional<Alignment> frameAlignment;
  double offsetX = 0;
  double offsetY = 0;
  double rotationDegrees = 0;
  double rotation3DDegrees = 0;
  double perspective = 1;
  double scale = 1;
  // A mirror image is -1: a horizontal flip, not the half turn of `scale` -1.
  double horizontalScale = 1;
  UnitPoint transformAnchor;
};

// The outline a background and a border are drawn in, for the views that have either.
struct OutlineStyle {
  Shape backgroundShape;
  double borderWidth = 0;
};

struct Style {
  EdgeInsets padding;

  std::optional<Font> font;
  // Held apart and shared by copies of the node: a fill is large and most views have none.
  std::shared_ptr<const Fill> foreground;
  std::shared_ptr<const Fill> background;
  std::optional<double> opacity;
  std::string accessibilityLabel;
  // Shared by copies of the node until one of them changes it.
  std::shared_ptr<PlacementStyle> placementStyle;
  std::shared_ptr<OutlineStyle> outlineStyle;
  std::shared_ptr<RareStyle> rareStyle;

  int lineLimit = 0;
  std::optional<FontWeight> weight;
  ModifierStage stage = ModifierStage::inherited;
  TextCase textCase = TextCase::automatic;
  bool fixedWidth = false;
  bool fixedHeight = false;
  bool fillsContainerHeight = false;
  bool strikethrough = false;
  bool underline = false;
  bool monospacedDigits = false;
  bool clipped = false;
  bool hitTesting = true;
  bool compositingGroup = false;
  bool accessibilityHidden = false;
  bool accessibilityCombine = false;
  bool accessibilityHeader = false;
  bool accessibilityLive = false;
  bool scrollIndicatorsHidden = false;
  bool bounceBasedOnSize = false;
  bool dismissesKeyboardOnScroll = false;
  bool anchorBottom = false;
  bool contentBackgroundHidden = false;
  bool rowSeparatorHidden = false;
  bool navigationBarHidden = false;
  // Inside a sheet's content: the sheet cannot be closed by a swipe or a tap on its scrim.
  bool interactiveDismissDisabled = false;

  const PlacementStyle& placement() const;
  PlacementStyle& mutablePlacement() {
    if (!placementStyle) placementStyle = makeViewValue<PlacementStyle>();
    else if (placementStyle.use_count() > 1) placementStyle = makeViewValue<PlacementStyle>(*placementStyle);
    return *placementStyle;
  }
  const OutlineStyle& outline() const;
  OutlineStyle& mutableOutline() {
    if (!outlineStyle) outlineStyle = makeViewValue<OutlineStyle>();
    else if (outlineStyle.use_count() > 1) outlineStyle = makeViewValue<OutlineStyle>(*outlineStyle);
    return *outlineStyle;
  }
  const RareStyle& rare() const;
  RareStyle& mutableRare() {
    if (!rareStyle) rareStyle = makeViewValue<RareStyle>();
    else if (rareStyle.use_count() > 1) rareStyle = makeViewValue<RareStyle>(*rareStyle);
    return *rareStyle;
  }
};

struct Lifecycle {
  std::function<void()> onAppear;
  std::function<void()> onDisappear;
  std::vector<std::shared_ptr<ChangeProbe>> changes;
  bool hasTask = false;
  std::string taskId;
  std::function<Awaitable<void>()> task;
  std::function<Awaitable<void>()> refresh;
};

// The closures the page or a test can call on a view, by event kind.
struct Handlers {
  std::function<void()> tap;
  std::function<void(const std::string&)> text;
  std::function<void(bool)> toggle;
  std::function<void(const std::string&)> select;
  std::function<void()> submit;
  std::function<void(bool)> focus;
  std::optional<Binding<bool>> focusBinding;
  std::function<void(Size)> geometry;
  std::function<void(Rect)> frame;
  std::function<void(bool)> hover;
  std::function<void(const View::DragValue&)> drag;
  double dragMinimumDistance = 10;
  std::function<void(const MagnifyValue&)> magnify;
  double magnifyMinimumDelta = 0.01;
  std::optional<DropDestination> drop;
  std::function<void()> visible;
  std::string shortcut;
  std::function<void()> shortcutAction;
};

inline const RareStyle noRareStyle{};
inline const RareStyle& Style::rare() const { return rareStyle ? *rareStyle : noRareStyle; }
inline const PlacementStyle noPlacementStyle{};
inline const PlacementStyle& Style::placement() const { return placementStyle ? *placementStyle : noPlacementStyle; }
inline const OutlineStyle noOutlineStyle{};
inline const OutlineStyle& Style::outline() const { return outlineStyle ? *outlineStyle : noOutlineStyle; }

struct Payload {
  virtual ~Payload() = default;
};

struct TextPayload final : Payload {
  std::vector<TextRun> runs;
};
struct StackPayload final : Payload {
  double spacing = std::nan("");
  HorizontalAlignment horizontal = HorizontalAlignment::center;
  VerticalAlignment vertical = VerticalAlignment::center;
  Alignment alignment;
  bool pinnedHeaders = false;
  Axis axis = Axis::vertical;
  // Wrapping rows: children flow on and break to the next line, top-aligned.
  bool wraps = false;
  double lineSpacing = 0;
};
struct GridPayload final : Payload {
  std::vector<GridColumn> columns;
  double horizontalSpacing = 8;
  double verticalSpacing = 8;
  VerticalAlignment cellAlignment = VerticalAlignment::center;
};
struct ShapePayload final : Payload {
  Shape shape;
  std::optional<Fill> fill;
  FillRule fillRule = FillRule::nonZero;
  std::optional<Fill> strokeFill;
  StrokeStyle stroke;
  bool strokeInside = false;
  // Set by `trim`: the shape stays a stroke that can animate, also at full length.
  bool trimmed = false;
  double trimFrom = 0;
  double trimTo = 1;
};
struct ImagePayload final : Payload {
  std::string url;
  ContentMode mode = ContentMode::fit;
  // Off for hard-edged pixels (QR modules).
  bool interpolation = true;
};
struct SpacerPayload final : Payload {
  double minLength = 0;
};
struct ScrollPayload final : Payload {
  Axis axis = Axis::vertical;
};
struct ButtonPayload final : Payload {
  ButtonRole role = ButtonRole::standard;
  // "plain", "press", "primary", "secondary", "text", "glass", "glassProminent", "bordered",
  // "borderedProminent", or "custom": the label draws the whole look, with no colour,
  // padding or disabled dimming of the layer's own.
  std::string style = "plain";
};
struct LinkPayload final : Payload {
  std::string url;
};
struct TogglePayload final : Payload {
  Binding<bool> isOn;
  explicit TogglePayload(Binding<bool> isOn) : isOn(std::move(isOn)) {}
};
struct TextFieldPayload final : Payload {
  std::string placeholder;
  Binding<std::string> text;
  TextFieldOptions options;
  TextFieldPayload(std::string placeholder, Binding<std::string> text, TextFieldOptions options)
      : placeholder(std::move(placeholder)), text(std::move(text)), options(std::move(options)) {}
};
struct PickerPayload final : Payload {
  std::string title;
  Binding<std::string> selection;
  std::vector<PickerOption> options;
  PickerStyle style = PickerStyle::segmented;
  // A segmented picker's selected segment drawn in these instead of the platform's own look.
  std::optional<DynamicColor> selectedFill{};
  std::optional<DynamicColor> selectedTitle{};
  PickerPayload(std::string title, Binding<std::string> selection, std::vector<PickerOption> options, PickerStyle style)
      : title(std::move(title)), selection(std::move(selection)), options(std::move(options)), style(style) {}
};
struct DatePickerPayload final : Payload {
  std::string title;
  // "yyyy-MM-dd" for dates, "HH:mm" for times.
  Binding<std::string> value;
  DatePickerComponents components = DatePickerComponents::date;
  std::string minimum;
  std::string maximum;
  DatePickerPayload(std::string title, Binding<std::string> value, DatePickerComponents components)
      : title(std::move(title)), value(std::move(value)), components(components) {}
};
struct ColorPickerPayload final : Payload {
  std::string title;
  Binding<Color> color;
  ColorPickerPayload(std::string title, Binding<Color> color) : title(std::move(title)), color(std::move(color)) {}
};
struct ProgressPayload final : Payload {
  // Empty for the indeterminate spinner.
  std::optional<double> fraction;
};
struct TabViewPayload final : Payload {
  Binding<std::string> selection;
  std::vector<Tab> tabs;
  // An empty view when the sidebar has no bottom bar.
  View sidebarBottomBar;
  TabViewPayload(Binding<std::string> selection, std::vector<Tab> tabs, View sidebarBottomBar = View())
      : selection(std::move(selection)), tabs(std::move(tabs)), sidebarBottomBar(std::move(sidebarBottomBar)) {}
  bool hasSidebarBottomBar() const { return sidebarBottomBar.kind() != NodeKind::empty; }
  // A compact tab bar holds this many items; with more tabs it shows one item fewer and a
  // "More" item that lists the rest.
  static constexpr std::size_t barItems = 5;
  bool hasMoreItem(bool wide) const { return !wide && tabs.size() > barItems; }
  // The tabs the bar itself shows, in order, before the "More" item or without one.
  std::size_t tabsOnBar(bool wide) const { return hasMoreItem(wide) ? barItems - 1 : tabs.size(); }
};
struct PresentationPayload final : Payload {
  Binding<bool> isPresented;
  std::function<View()> content;
  View::SheetOptions sheet;
  std::string title;
  std::string message;
  std::vector<View::DialogButton> buttons;
  std::optional<View::AlertField> field;
  // File importers.
  std::vector<FileType> allowedTypes;
  bool allowsMultipleSelection = false;
  std::function<void(const FileImportResult&)> onImport;
  explicit PresentationPayload(Binding<bool> isPresented) : isPresented(std::move(isPresented)) {}
};
struct EffectPayload final : Payload {
  // The client component ("scanSweep", "conicBorder", "timerText" ...) and its JSON parameters.
  std::string component;
  std::string parameters;
};
struct MenuPayload final : Payload {
  bool keepsOpen = false;
};
struct MeasuredLayoutPayload final : Payload {
  // Absent until the page has reported every size the placement needs.
  std::optional<LayoutPlacement> placement;
  // The children's ideal widths side by side: the width a placed layout, whose children
  // no longer take room in the page, still asks of a parent that fits its content.
  double idealWidth = 0;
};
// The items of a context menu, built when the menu opens.
struct ContextMenuPayload final : Payload {
  std::function<Views()> items;
};
struct GlassEffectContainerPayload final : Payload {
  std::optional<double> spacing;
};
struct CameraPayload final : Payload {
  std::function<void(const PickedFile&)> onImage;
  std::function<void()> onCancel;
};
struct ComponentPayload final : Payload {
  std::function<View(ViewContext&)> body;
  // An equatable component's inputs and how two of their type compare; empty otherwise.
  std::shared_ptr<const void> inputs;
  bool (*sameInputs)(const void*, const void*) = nullptr;
};

struct Node {
  NodeKind kind = NodeKind::empty;
  std::string text;
  std::string identity;
  std::vector<View> children;
  struct Attached {
    AttachedRole role;
    View view;
    Alignment alignment;
    double spacing = 0;
  };
  std::vector<Attached> attached;
  Style style;
  std::shared_ptr<const Payload> payload;
  std::shared_ptr<Handlers> handlers;
  std::shared_ptr<Lifecycle> lifecycleHooks;
  std::vector<std::function<void(Environment&)>> environmentWrites;
  std::optional<bool> enabled;
  std::optional<ControlSize> controlSize;

  Handlers& mutableHandlers();
  Lifecycle& lifecycle();

  template <class P>
  const P* payloadAs() const {
    return dynamic_cast<const P*>(payload.get());
  }
};

}  // namespace quorvel
