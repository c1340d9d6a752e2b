#pragma once
// A view is a value: a node kind, its children and the modifiers applied to it.
// Screens are functions that return one; the layer resolves it against the
// environment and view state, renders it to HTML and runs its closures when the
// page (or a test) sends events.
//
//   VStack(8, HorizontalAlignment::leading, {
//       Text("Today").font(Font::system(TextStyle::title3)),
//       Button("Add class", [&] { model.addClass(); }).disabled(!model.canEdit()),
//   }).padding(Edges::horizontal, 20)
//
// Modifiers change the view they are called on and return it, so chains work on
// temporaries; a view shared by two parents is copied before it changes. A
// modifier that must wrap what came before (padding after a background) puts
// the view into a box of its own, as the platform's order of modifiers means.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/runtime/awaitable.h"
#include "platform/ui/view/animation.h"
#include "platform/ui/view/binding.h"
#include "platform/ui/view/environment.h"
#include "platform/ui/view/font.h"
#include "platform/ui/view/shape.h"

namespace quorvel {

class ViewContext;
struct Node;

// A value `onChange` compares between renders.
struct ChangeProbe {
  virtual ~ChangeProbe() = default;
  // Runs the action when this render's value differs from `previous`'s.
  virtual void fireIfChanged(const ChangeProbe& previous) const = 0;
};

template <class T>
struct TypedChangeProbe final : ChangeProbe {
  TypedChangeProbe(T value, std::function<void(const T&, const T&)> action)
      : value(std::move(value)), action(std::move(action)) {}
  void fireIfChanged(const ChangeProbe& previous) const override {
    const auto* before = dynamic_cast<const TypedChangeProbe*>(&previous);
    if (before && !(before->value == value)) action(before->value, value);
  }
  T value;
  std::function<void(const T&, const T&)> action;
};

enum class NodeKind : std::uint8_t {
  empty,
  group,
  box,
  component,
  vstack,
  hstack,
  zstack,
  lazyVStack,
  grid,
  viewThatFits,
  text,
  symbol,
  image,
  shape,
  spacer,
  divider,
  scroll,
  button,
  link,
  toggle,
  textField,
  picker,
  datePicker,
  colorPicker,
  progress,
  list,
  section,
  form,
  tabView,
  navigationStack,
  menu,
  effect,
  measuredLayout,
  camera,
};

// Where an attached view goes relative to its owner.
enum class AttachedRole : std::uint8_t {
  background,
  overlay,
  safeAreaTop,
  safeAreaBottom,
  header,
  footer,
  label,
  toolbarLeading,
  toolbarTrailing,
  toolbarPrincipal,
  sheet,
  fullScreenCover,
  popover,
  alert,
  confirmationDialog,
  destination,
  mask,
  contextMenu,
  fileImporter,
};

class View;
// The child list of a container.
using Views = std::vector<View>;

struct FrameLayout {
  std::optional<double> width{};
  std::optional<double> height{};
  std::optional<double> minWidth{};
  std::optional<double> maxWidth{};
  std::optional<double> minHeight{};
  std::optional<double> maxHeight{};
  Alignment alignment{};
};

enum class DragPhase : std::uint8_t { changed, ended };
struct DragValue {
  DragPhase phase = DragPhase::changed;
  Point start;
  Point translation;
};

// A pinch: the scale relative to where the fingers (or the trackpad) started.
struct MagnifyValue {
  DragPhase phase = DragPhase::changed;
  double magnification = 1;
};

// The kinds of file a file importer offers or a drop destination takes.
enum class FileType : std::uint8_t { image, pdf, any };
// How many files the file dialog lets the user choose.
enum class FileSelection : std::uint8_t { single, multiple };

// A file the person chose, dropped or photographed: a private temporary copy that
// stays until the process ends.
struct PickedFile {
  std::string name;
  std::string contentType;
  std::string path;
  std::size_t size = 0;
  friend bool operator==(const PickedFile&, const PickedFile&) = default;
};

// What a file importer answers: the chosen files, or why none could be taken.
struct FileImportResult {
  std::vector<PickedFile> files;
  std::string failure;
};

struct DropDestination {
  std::vector<FileType> acceptedTypes{FileType::any};
  // A disabled destination neither highlights nor takes a drop.
  bool enabled = true;
  // A drag with files enters (true) or leaves (false) the view.
  std::function<void(bool targeted)> onTargeted{};
  // The files of one drop, in the order they were dropped; empty when none could be read.
  std::function<void(const std::vector<PickedFile>&)> onFiles{};
};

// An animation a symbol plays by itself: a bounce each time the value changes.
enum class SymbolEffect : std::uint8_t { bounce };

// How a text or symbol changes into its next content.
enum class ContentTransition : std::uint8_t { identity, opacity, numericText, numericTextCountingDown, symbolReplace };

// How a sheet presents: resting heights (detents), drag indicator, dismissal.
struct SheetOptions {
  // "large", "medium", or a height in points ("340"); "measured" fits the content up to 700.
  std::vector<std::string> detents{"large"};
  bool showsDragIndicator = true;
  bool interactiveDismissDisabled = false;
  std::optional<Fill> background{};
  // Changing it replaces the sheet's content (fresh state).
  std::string id{};
};

// How a button answers a press, drawn by the page while the pointer or finger is down: it
// dims to `opacity` and shrinks to `scale` about its centre, with `animation` both ways
// or at once when there is none.
struct PressFeedback {
  double opacity = 1;
  double scale = 1;
  std::optional<Animation> animation{};
  friend bool operator==(const PressFeedback&, const PressFeedback&) = default;
};

struct TextFieldOptions {
  enum class Keyboard : std::uint8_t { standard, email, ascii, numberPad, decimalPad };
  enum class Capitalization : std::uint8_t { never, words, sentences, all };
  Keyboard keyboard = Keyboard::standard;
  // "one-time-code", "email", "name" ...
  std::string contentType;
  Capitalization capitalization = Capitalization::sentences;
  bool autocorrection = true;
  // "done", "send", "search", "go", "next".
  std::string submitLabel;
  bool secure = false;
  // More than 1 makes a field that grows up to this many lines.
  int lineLimit = 1;
  HorizontalAlignment alignment = HorizontalAlignment::leading;
  // The placeholder's colour; the page's own when absent.
  std::optional<DynamicColor> placeholderColor{};
};

struct DialogButton {
  enum class Role : std::uint8_t { standard, cancel, destructive };
  std::string title;
  Role role = Role::standard;
  std::function<void()> action;
  // Drawn dimmed and takes no tap while its owner's condition fails (a typed confirmation).
  bool disabled = false;
};

struct AlertField {
  std::string placeholder;
  Binding<std::string> text;
  bool secure = false;
  // How the keyboard capitalises and corrects what is typed; a secure field does neither.
  TextFieldOptions::Capitalization capitalization = TextFieldOptions::Capitalization::sentences;
  bool autocorrection = true;
};

class View {
public:
  using FrameLayout = quorvel::FrameLayout;
  using DragPhase = quorvel::DragPhase;
  using DragValue = quorvel::DragValue;
  using SheetOptions = quorvel::SheetOptions;
  using DialogButton = quorvel::DialogButton;
  using AlertField = quorvel::AlertField;

  View();
  // A view of `node`; a null node makes an empty handle, for holders that may hold nothing.
  explicit View(std::shared_ptr<Node> node) : node(std::move(node)) {}

  const Node& content() const { return *node; }
  // The node to change, copied first when another view shares it (for the layer's constructors).
  Node& mutableNode();
  NodeKind kind() const;

  // Layout.
  View& padding(double amount = 16);
  View& padding(Edges edges, double amount = 16);
  View& padding(EdgeInsets insets);
  View& frame(const FrameLayout& layout);
  // The view keeps its ideal size on both axes, or on the one named: `fixedSize(Axis::vertical)`
  // takes the height its content needs within the width it is offered.
  View& fixedSize();
  View& fixedSize(Axis axis);
  View& layoutPriority(double priority);
  View& aspectRatio(double widthOverHeight);
  View& offset(double x, double y);
  View& position(double x, double y);
  View& zIndex(double index);
  View& safeAreaInset(Edge edge, View bar, double spacing = 0);
  // Fills the visible height of the scroll view it is in.
  View& containerRelativeFrame(Axis axis);

  // Text.
  View& font(const Font& font);
  View& fontWeight(FontWeight weight);
  View& lineLimit(int lines);
  View& tracking(double points);
  View& strikethrough(bool active = true);
  // Struck through in `color` rather than the text's own.
  View& strikethrough(Color color);
  View& underline(bool active = true);
  View& multilineTextAlignment(HorizontalAlignment alignment);
  View& uppercased();
  // Text as written, also where its container draws capitals (a list's section header).
  View& keepingTextCase();
  View& minimumScaleFactor(double factor);
  View& monospacedDigit();
  View& textSelection(bool enabled);
  View& contentTransition(ContentTransition kind);
  View& symbolEffect(SymbolEffect effect, std::string value);

  // Colour and look.
  View& foregroundStyle(Fill fill);
  View& tint(DynamicColor color);
  View& background(Fill fill, Shape shape = Shape::rectangle());
  View& background(View view, Alignment alignment = Alignment::center());
  View& overlay(View view, Alignment alignment = Alignment::center());
  View& border(Fill fill, double width = 1, Shape shape = Shape::rectangle());
  View& clipShape(Shape shape);
  View& clipped();
  View& cornerRadius(double radius) { return clipShape(Shape::roundedRectangle(radius)); }
  View& shadow(Color color, double radius, double x = 0, double y = 0);
  View& opacity(double value);
  View& blur(double radius);
  View& saturation(double amount);
  View& rotationEffect(double degrees, UnitPoint anchor = UnitPoint::center());
  View& rotation3DEffect(double degrees, Axis axis, double perspective = 1);
  View& scaleEffect(double scale, UnitPoint anchor = UnitPoint::center());
  // Scales `horizontal` times across and `vertical` times up and down: (-1, 1) mirrors.
  View& scaleEffect(double horizontal, double vertical, UnitPoint anchor = UnitPoint::center());
  View& mask(Fill gradient);
  View& glassEffect(Glass glass = {}, Shape shape = Shape::capsule());
  // Buttons only: the look of the button while it is pressed.
  View& pressFeedback(PressFeedback feedback);
  View& allowsHitTesting(bool enabled);
  View& compositingGroup();
  View& controlSize(ControlSize size);
  // Forces light or dark colours on this view and everything below it.
  View& preferredColorScheme(ColorScheme scheme);

  // Shapes only: how the outline is drawn.
  View& fill(Fill fill, FillRule rule = FillRule::nonZero);
  View& stroke(Fill fill, StrokeStyle style = {});
  View& strokeBorder(Fill fill, StrokeStyle style = {});
  View& trim(double from, double to);

  // Accessibility and help.
  View& accessibilityLabel(std::string label);
  View& accessibilityHint(std::string hint);
  View& accessibilityValue(std::string value);
  View& accessibilityHidden(bool hidden = true);
  View& accessibilityCombine();
  View& accessibilityHeader();
  View& accessibilitySelected(bool selected = true);
  View& accessibilityLive();
  View& help(std::string tooltip);

  // Identity: a new id makes a new view, with fresh state and transitions.
  View& id(std::string identity);
  // Keeps the view's state and its running work under `key` wherever it is drawn, so a view
  // that moves to another container in one render (a sheet that becomes a side panel when
  // the window widens) goes on as it was. At most one view of a render may use a key.
  View& movableIdentity(std::string key);

  View& disabled(bool disabled = true);
  View& environment(std::function<void(Environment&)> write);
  template <class Key>
  View& environment(typename Key::Value value) {
    return environment([value = std::move(value)](Environment& environment) { environment.set<Key>(value); });
  }

  // Motion.
  View& transition(Transition transition);
  // Animates this view's changes whenever `value` differs from the last render.
  View& animation(Animation animation, std::string value);

  // Life cycle: run on the main queue after the render that shows or removes the view.
  View& onAppear(std::function<void()> action);
  View& onDisappear(std::function<void()> action);
  // Runs when `value` differs from the previous render, never for the first one.
  template <class T>
  View& onChange(T value, std::type_identity_t<std::function<void(const T& oldValue, const T& newValue)>> action);
  View& task(std::function<Awaitable<void>()> work) { return task({}, std::move(work)); }
  // Starts `work` on appear, restarts it when `id` changes, cancels it on disappear.
  View& task(std::string id, std::function<Awaitable<void>()> work);

  // Events.
  View& onTapGesture(std::function<void()> action);
  View& onHover(std::function<void(bool inside)> action);
  // Drags of enclosing views are recognised at the same time, so a page-wide swipe
  // and the controls inside it both keep working.
  View& onDrag(std::function<void(const DragValue&)> action, double minimumDistance = 10);
  // Two fingers or a trackpad pinch; changes smaller than `minimumScaleDelta` are not reported.
  View& onMagnify(std::function<void(const MagnifyValue&)> action, double minimumScaleDelta = 0.01);
  // "escape", "return", or a menu key such as "cmd+shift+n".
  View& keyboardShortcut(std::string key, std::function<void()> action);
  View& onSubmit(std::function<void()> action);
  View& focused(Binding<bool> isFocused);
  // Reports the rendered size whenever it changes (never twice for the same size).
  View& onGeometryChange(std::function<void(Size)> action);
  // Reports the view's frame in window coordinates whenever it changes: it moves with
  // the layout around it (and with scrolling), not only when it is resized.
  View& onFrameChange(std::function<void(Rect)> action);
  View& onScrollVisible(std::function<void()> action);
  // Files dragged onto the view from the desktop.
  View& dropDestination(DropDestination destination);
  // A secondary click (or a long press) opens the menu `items` builds at the pointer. The
  // items are built only while the menu is open, not with every render of the view.
  View& contextMenu(std::function<Views()> items);

  // Presentations.
  View& sheet(Binding<bool> isPresented, std::function<View()> content, SheetOptions options = {});
  View& fullScreenCover(Binding<bool> isPresented, std::function<View()> content);
  View& popover(Binding<bool> isPresented, std::function<View()> content);
  // The system's file dialog; choosing closes it and answers `onCompletion`, cancelling only closes it.
  View& fileImporter(Binding<bool> isPresented, std::vector<FileType> allowedTypes, FileSelection selection,
                     std::function<void(const FileImportResult&)> onCompletion);
  View& alert(std::string title, Binding<bool> isPresented, std::vector<DialogButton> buttons, std::string message = {},
              std::optional<AlertField> field = std::nullopt);
  View& confirmationDialog(std::string title, Binding<bool> isPresented, std::vector<DialogButton> buttons,
                           std::string message = {});

  // Navigation.
  View& navigationTitle(std::string title);
  View& navigationBarHidden(bool hidden = true);
  // In a sheet's content: while true the sheet closes only through its own buttons.
  View& interactiveDismissDisabled(bool disabled = true);
  enum class ToolbarPlacement : std::uint8_t { leading, trailing, principal, cancellation, confirmation };
  View& toolbarItem(ToolbarPlacement placement, View item);
  View& navigationDestination(Binding<bool> isPresented, std::function<View()> destination);

  // Scrolling, lists.
  View& scrollIndicators(bool visible);
  View& scrollBounceBasedOnSize();
  View& scrollDismissesKeyboard();
  View& defaultScrollAnchorBottom();
  View& contentMargins(EdgeInsets insets);
  View& scrollContentBackgroundHidden();
  View& refreshable(std::function<Awaitable<void>()> refresh);
  View& listRowInsets(EdgeInsets insets);
  View& listRowBackground(Fill fill);
  View& listRowSeparatorHidden();

  // Widgets: a tap anywhere outside a link or button opens `url`; accentable layers take the tint.
  View& widgetURL(std::string url);
  View& widgetAccentable(bool accentable = true);
  // An image in the accented look keeps its picture, in greys, instead of taking one colour.
  View& widgetAccentedDesaturated();

private:
  View& addChangeProbe(std::shared_ptr<ChangeProbe> probe);
  Node& boxFor(std::uint8_t stage);
  std::shared_ptr<Node> node;
};

template <class T>
View& View::onChange(T value, std::type_identity_t<std::function<void(const T&, const T&)>> action) {
  return addChangeProbe(std::make_shared<TypedChangeProbe<T>>(std::move(value), std::move(action)));
}

}  // namespace quorvel
