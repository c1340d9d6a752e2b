/*
 * Turns constructor calls into nodes: most constructors fill the payload of their kind and hand
 * it, with any children or text, to one helper that wraps a new node in a View. Views that must
 * remember something between renders are components instead: their body reads state slots from its
 * context and hooks closures that write those slots, and such a write leads to the next render.
 * Payloads are const and shared by copies of a node, so a function that restyles a finished view
 * swaps in an altered copy.
 */
#include "platform/ui/view/views.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/observation/observed.h"
#include "platform/runtime/task.h"

#include "platform/ui/view/transaction.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/view_node.h"

namespace quorvel::views {

namespace {

// Everything but the kind may be left out. A node without a payload is valid: `payloadAs` then
// gives null, which readers must allow for.
View makeNode(NodeKind kind, Views children = {}, std::shared_ptr<const Payload> payload = nullptr,
              std::string text = {}) {
  auto node = makeViewValue<Node>();
  node->kind = kind;
  node->children = std::move(children);
  node->payload = std::move(payload);
  node->text = std::move(text);
  return View(std::move(node));
}

View stack(NodeKind kind, double spacing, HorizontalAlignment horizontal, VerticalAlignment vertical, Views children) {
  auto payload = makeViewValue<StackPayload>();
  payload->spacing = spacing;
  payload->horizontal = horizontal;
  payload->vertical = vertical;
  return makeNode(kind, std::move(children), std::move(payload));
}

View shapeView(Shape shape) {
  auto payload = makeViewValue<ShapePayload>();
  payload->shape = std::move(shape);
  payload->fill = Fill{Color::black()};
  return makeNode(NodeKind::shape, {}, std::move(payload));
}

}  // namespace

View EmptyView() { return makeNode(NodeKind::empty); }
View Group(Views children) { return makeNode(NodeKind::group, std::move(children)); }

View VStack(Views children) {
  // NaN stands for a spacing the caller did not name, which keeps it apart from an explicit 0. NaN
  // is unequal even to itself, so test for it with std::isnan and not with ==.
  return stack(NodeKind::vstack, std::nan(""), HorizontalAlignment::center, VerticalAlignment::center,
               std::move(children));
}
View VStack(double spacing, HorizontalAlignment alignment, Views children) {
  return stack(NodeKind::vstack, spacing, alignment, VerticalAlignment::center, std::move(children));
}
View HStack(Views children) {
  return stack(NodeKind::hstack, std::nan(""), HorizontalAlignment::center, VerticalAlignment::center,
               std::move(children));
}
View HStack(double spacing, VerticalAlignment alignment, Views children) {
  return stack(NodeKind::hstack, spacing, HorizontalAlignment::center, alignment, std::move(children));
}
View ZStack(Views children) { return ZStack(Alignment::center(), std::move(children)); }
View ZStack(Alignment alignment, Views children) {
  auto payload = makeViewValue<StackPayload>();
  payload->alignment = alignment;
  return makeNode(NodeKind::zstack, std::move(children), std::move(payload));
}
View LazyVStack(double spacing, Views children, SectionHeaders headers) {
  auto payload = makeViewValue<StackPayload>();
  payload->spacing = spacing;
  payload->pinnedHeaders = headers == SectionHeaders::pinned;
  return makeNode(NodeKind::lazyVStack, std::move(children), std::move(payload));
}
// The node is an ordinary hstack apart from `wraps`, so code that looks at the kind alone takes it
// for a single row.
View WrapStack(double spacing, double lineSpacing, Views children) {
  auto payload = makeViewValue<StackPayload>();
  payload->spacing = spacing;
  payload->vertical = VerticalAlignment::top;
  payload->wraps = true;
  payload->lineSpacing = lineSpacing;
  return makeNode(NodeKind::hstack, std::move(children), std::move(payload));
}

View LazyVGrid(std::vector<GridColumn> columns, Views children, double spacing, VerticalAlignment cellAlignment) {
  auto payload = makeViewValue<GridPayload>();
  payload->columns = std::move(columns);
  payload->horizontalSpacing = spacing;
  payload->verticalSpacing = spacing;
  payload->cellAlignment = cellAlignment;
  return makeNode(NodeKind::grid, std::move(children), std::move(payload));
}
View ViewThatFits(Axis axis, Views variants) {
  auto payload = makeViewValue<StackPayload>();
  payload->axis = axis;
  return makeNode(NodeKind::viewThatFits, std::move(variants), std::move(payload));
}

// Has the same kind as a plain Group; only the payload type tells the two apart.
View GlassEffectContainer(std::optional<double> spacing, View content) {
  auto payload = std::make_shared<GlassEffectContainerPayload>();
  payload->spacing = spacing;
  return makeNode(NodeKind::group, {std::move(content)}, std::move(payload));
}

namespace {

// What the page reported: the width offered to a measured layout and the ideal size of each child.
struct MeasuredSizes {
  std::optional<double> width;
  std::vector<std::optional<Size>> children;
  friend bool operator==(const MeasuredSizes&, const MeasuredSizes&) = default;
};

}  // namespace

// Needs more than one render. At first no size is known, so the children are drawn in their slots
// without a placement. The slots and the layout then report their sizes into "measured", and each
// report leads to a new render, until the width and all children are known and `place` can run.
View MeasuredLayout(LayoutPlacer place, Views children) {
  return Component([place = std::move(place), children = std::move(children)](ViewContext& context) {
    State<MeasuredSizes> measured = context.state("measured", MeasuredSizes{});
    const MeasuredSizes& sizes = measured.get();
    auto payload = makeViewValue<MeasuredLayoutPayload>();
    std::vector<Size> childSizes;
    for (const std::optional<Size>& size : sizes.children)
      if (size) childSizes.push_back(*size);
    // `childSizes` skips children that have not reported, so its count matches only when none is
    // missing: with three children and reports from the first and the last it holds two sizes, and
    // `place` is not called. Without this test `place` would get sizes shifted to the wrong
    // children. The test of `sizes.children` covers a list measured for another number of
    // children.
    if (sizes.width && sizes.children.size() == children.size() && childSizes.size() == children.size()) {
      payload->placement = place(*sizes.width, childSizes);
      for (const Size& size : childSizes) payload->idealWidth += size.width;
    }
    Views slots;
    slots.reserve(children.size());
    for (std::size_t index = 0; index < children.size(); ++index) {
      // A slot held to a narrower width than its ideal reports that width, which says
      // nothing of its ideal: taken as the ideal, the child would be placed narrower at
      // each report, down to nothing.
      std::optional<double> heldTo;
      // A placement may list fewer children than there are, and the slots beyond its end count as
      // not held.
      if (payload->placement && index < payload->placement->children.size())
        heldTo = payload->placement->children[index].maxWidth;
      // A node has room for one geometry handler. The stack around the child carries the layout's,
      // which leaves the child's own free.
      View slot = VStack({children[index]});
      slot.onGeometryChange([measured, index, heldTo, count = children.size()](Size size) {
        // Starts from the state at the time of the report, not from the sizes this render saw;
        // otherwise two slots reporting after one render would each erase the other's size.
        MeasuredSizes next = measured.get();
        // Must come before `known`, which refers into the list, since a resize can move its
        // elements. Entries added here are empty and hold the placement back until those children
        // report.
        next.children.resize(count);
        const std::optional<Size>& known = next.children[index];
        // Take a child of ideal width 120 held to 80. A report of 80 is at least 79.5 and below
        // 120, so the width stays 120 and only the height is taken over. A report of 60 lies under
        // the limit, so the child itself has become narrower and 60 is its new ideal.
        if (heldTo && known && size.width >= *heldTo - 0.5 && known->width > size.width) size.width = known->width;
        next.children[index] = size;
        measured.set(std::move(next));
      });
      slots.push_back(std::move(slot));
    }
    // The payload is given away only here, because the loop above still reads the placement from
    // it.
    View layout = makeNode(NodeKind::measuredLayout, std::move(slots), std::move(payload));
    // Only the width is offered; the height is the placement's own, reported back.
    layout.onGeometryChange([measured](Size size) {
      MeasuredSizes next = measured.get();
      next.width = size.width;
      measured.set(std::move(next));
    });
    return layout;
  });
}

View Text(std::string text) { return makeNode(NodeKind::text, {}, nullptr, std::move(text)); }

View Text(std::vector<TextRun> runs) {
  // The node's text gets the joined words of all runs, so code that reads only `text` sees the
  // same words as for an unstyled text. The runs must be joined before they are moved into the
  // payload.
  std::string plain;
  for (const TextRun& run : runs) plain += run.text;
  auto payload = makeViewValue<TextPayload>();
  payload->runs = std::move(runs);
  return makeNode(NodeKind::text, {}, std::move(payload), std::move(plain));
}

// Recognises only links of the form [label](target); other markup stays in the text as written.
// "See [docs](a/b) now" becomes the runs "See ", "docs" with the link "a/b", and " now". An empty
// string gives no runs.
View MarkdownText(const std::string& markdown) {
  std::vector<TextRun> runs;
  std::size_t position = 0;
  while (position < markdown.size()) {
    const std::size_t open = markdown.find('[', position);
    const std::size_t middle = open == std::string::npos ? open : markdown.find("](", open);
    const std::size_t close = middle == std::string::npos ? middle : markdown.find(')', middle);
    // A search that fails passes npos on to the next ones, so this single test covers a missing
    // "[", "](" or ")". All that is left then becomes one plain run.
    if (close == std::string::npos) {
      runs.push_back({.text = markdown.substr(position)});
      break;
    }
    if (open > position) runs.push_back({.text = markdown.substr(position, open - position)});
    runs.push_back({.text = markdown.substr(open + 1, middle - open - 1),
                    .link = markdown.substr(middle + 2, close - middle - 2)});
    position = close + 1;
  }
  return Text(std::move(runs));
}

// The symbol's name is kept in the same field as the words of a Text, so the kind must be checked
// before `text` is shown or compared.
View Image(std::string systemName) { return makeNode(NodeKind::symbol, {}, nullptr, std::move(systemName)); }

View BitmapImage(std::string url, ContentMode mode, ImageEdges edges) {
  auto payload = makeViewValue<ImagePayload>();
  payload->url = std::move(url);
  payload->mode = mode;
  payload->interpolation = edges == ImageEdges::smoothed;
  return makeNode(NodeKind::image, {}, std::move(payload));
}

// Percent-encodes the name byte by byte, so a slash in it cannot start a new path segment: "a b/c"
// gives "app-group/a%20b%2Fc". A character of several UTF-8 bytes becomes one escape for each
// byte.
std::string appGroupImageURL(std::string_view fileName) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string url = "app-group/";
  // The bytes must be unsigned: std::isalnum is undefined for negative values other than EOF, and
  // a negative byte shifted right would index before the start of `hex`.
  for (unsigned char character : fileName) {
    if (std::isalnum(character) || character == '-' || character == '_' || character == '.' || character == '~') {
      url += static_cast<char>(character);
    } else {
      url += '%';
      url += hex[character >> 4];
      url += hex[character & 15];
    }
  }
  return url;
}

View AppGroupImage(const std::string& fileName, ContentMode mode) {
  return BitmapImage(appGroupImageURL(fileName), mode);
}

View Label(std::string title, std::string systemName) {
  return HStack(6, VerticalAlignment::center, {Image(std::move(systemName)), Text(std::move(title))});
}

View LabeledContent(std::string title, View content) {
  return HStack({Text(std::move(title)), Spacer(), std::move(content)});
}

View Rectangle() { return shapeView(Shape::rectangle()); }
View RoundedRectangle(double cornerRadius) { return shapeView(Shape::roundedRectangle(cornerRadius)); }
View UnevenRoundedRectangle(double topLeading, double topTrailing, double bottomLeading, double bottomTrailing) {
  return shapeView(Shape::unevenRoundedRectangle(topLeading, topTrailing, bottomLeading, bottomTrailing));
}
View Circle() { return shapeView(Shape::circle()); }
View Capsule() { return shapeView(Shape::capsule()); }
View Ellipse() { return shapeView(Shape::ellipse()); }
View ShapeView(Shape shape) { return shapeView(std::move(shape)); }

View Spacer(double minLength) {
  auto payload = makeViewValue<SpacerPayload>();
  payload->minLength = minLength;
  return makeNode(NodeKind::spacer, {}, std::move(payload));
}

View Divider() { return makeNode(NodeKind::divider); }

View ScrollView(Axis axis, Views content) {
  auto payload = makeViewValue<ScrollPayload>();
  payload->axis = axis;
  return makeNode(NodeKind::scroll, std::move(content), std::move(payload));
}

View Button(std::string title, std::function<void()> action, ButtonRole role) {
  return Button(Text(std::move(title)), std::move(action), role);
}

View Button(View label, std::function<void()> action, ButtonRole role) {
  auto payload = makeViewValue<ButtonPayload>();
  payload->role = role;
  View button = makeNode(NodeKind::button, {std::move(label)}, std::move(payload));
  // The action is not in the payload but set as the tap handler, so a button is tapped the same
  // way as any view with a tap gesture.
  button.onTapGesture(std::move(action));
  return button;
}

View& buttonStyle(View& button, std::string style) {
  // This is null both for a node without a payload and for one with another payload type, so
  // either throws before anything is changed.
  const auto* current = button.content().payloadAs<ButtonPayload>();
  if (!current) throw std::logic_error("buttonStyle applies to a button, before any other modifier");
  // Starting from a copy keeps the role the button was made with.
  auto payload = makeViewValue<ButtonPayload>(*current);
  payload->style = std::move(style);
  // Payloads are shared by copies of the node, so this one is replaced, never changed.
  button.mutableNode().payload = std::move(payload);
  return button;
}

View& buttonStyle(View& button, const std::function<View(View)>& makeBody) {
  // Comes first because it throws for anything but a button. After it the node is known to be one,
  // and Button gives each node the one child that `front` needs.
  buttonStyle(button, "custom");
  Node& node = button.mutableNode();
  // The body replaces the label it was given, so a second call wraps the result of the first.
  node.children.front() = makeBody(std::move(node.children.front()));
  return button;
}

View IntentButton(View label, std::function<Awaitable<void>()> perform) {
  return Component([label = std::move(label), perform = std::move(perform)](ViewContext& context) {
    // The task is kept in view state, not in the closure, because each render makes a new closure
    // that must still see the task an earlier one started.
    State<Task> running = context.state("intent", Task());
    View button = Button(label, [running, perform] {
      // Taps during a run are dropped, not queued. The first half of the test covers the Task()
      // the slot starts with, before any tap.
      if (running.get() && !running.get().isFinished()) return;
      running.set(Task::start(perform));
    });
    // `buttonStyle` returns a reference to the local `button`. The lambda's deduced return type is
    // a plain View, so a copy leaves; declaring it as View& would leave the reference dangling.
    return buttonStyle(button, "intent");
  });
}

// Only these four prefixes lead out of the app. Any other string counts as inside it, a relative
// path such as "settings/sound" and the empty string included.
bool opensInApp(std::string_view url) {
  for (std::string_view scheme : {"http:", "https:", "mailto:", "tel:"})
    if (url.starts_with(scheme)) return false;
  return true;
}

View Link(View label, std::string url) {
  auto payload = makeViewValue<LinkPayload>();
  payload->url = std::move(url);
  return makeNode(NodeKind::link, {std::move(label)}, std::move(payload));
}

View Toggle(std::string title, Binding<bool> isOn) { return Toggle(Text(std::move(title)), std::move(isOn)); }

View Toggle(View label, Binding<bool> isOn) {
  return makeNode(NodeKind::toggle, {std::move(label)}, makeViewValue<TogglePayload>(std::move(isOn)));
}

View TextField(std::string placeholder, Binding<std::string> text, TextFieldOptions options) {
  return makeNode(NodeKind::textField, {},
                  makeViewValue<TextFieldPayload>(std::move(placeholder), std::move(text), std::move(options)));
}

View SecureField(std::string placeholder, Binding<std::string> text) {
  TextFieldOptions options;
  options.secure = true;
  // Correcting or capitalising the entry would change a password from what was typed.
  options.autocorrection = false;
  options.capitalization = TextFieldOptions::Capitalization::never;
  return TextField(std::move(placeholder), std::move(text), options);
}

View Picker(std::string title, Binding<std::string> selection, std::vector<PickerOption> options, PickerStyle style) {
  return makeNode(NodeKind::picker, {},
                  makeViewValue<PickerPayload>(std::move(title), std::move(selection), std::move(options), style));
}

View& selectedSegmentColors(View& picker, DynamicColor fill, DynamicColor title) {
  const auto* current = picker.content().payloadAs<PickerPayload>();
  // Both conditions are tested before anything is written, so a call that throws leaves the picker
  // as it was.
  if (!current || current->style != PickerStyle::segmented)
    throw std::logic_error("selectedSegmentColors applies to a segmented picker, before any other modifier");
  auto payload = makeViewValue<PickerPayload>(*current);
  payload->selectedFill = std::move(fill);
  payload->selectedTitle = std::move(title);
  picker.mutableNode().payload = std::move(payload);
  return picker;
}

View DatePicker(std::string title, Binding<std::string> value, DatePickerComponents components, std::string minimum,
                std::string maximum) {
  auto payload = makeViewValue<DatePickerPayload>(std::move(title), std::move(value), components);
  payload->minimum = std::move(minimum);
  payload->maximum = std::move(maximum);
  return makeNode(NodeKind::datePicker, {}, std::move(payload));
}

View ColorPicker(std::string title, Binding<Color> color) {
  return makeNode(NodeKind::colorPicker, {}, makeViewValue<ColorPickerPayload>(std::move(title), std::move(color)));
}

View ProgressView() { return makeNode(NodeKind::progress, {}, makeViewValue<ProgressPayload>()); }

// A fraction of 0 is still a determinate bar: the spinner is marked by an absent value, not by
// zero.
View ProgressView(double fraction) {
  auto payload = makeViewValue<ProgressPayload>();
  payload->fraction = fraction;
  return makeNode(NodeKind::progress, {}, std::move(payload));
}

View List(Views rows) { return makeNode(NodeKind::list, std::move(rows)); }

View Section(View header, Views rows, View footer) {
  View section = makeNode(NodeKind::section, std::move(rows));
  Node& node = section.mutableNode();
  // An empty view is not attached at all, so whoever looks for a header finds either a real one or
  // none. The kind is read before the move that empties `header`.
  if (header.kind() != NodeKind::empty) node.attached.push_back({AttachedRole::header, std::move(header), {}});
  if (footer.kind() != NodeKind::empty) node.attached.push_back({AttachedRole::footer, std::move(footer), {}});
  return section;
}

View Form(Views sections) { return makeNode(NodeKind::form, std::move(sections)); }

// The tabs are held in the payload, so a walk over the node's `children` does not meet their
// content.
View TabView(Binding<std::string> selection, std::vector<Tab> tabs) {
  return makeNode(NodeKind::tabView, {}, makeViewValue<TabViewPayload>(std::move(selection), std::move(tabs)));
}

View TabView(Binding<std::string> selection, std::vector<Tab> tabs, View sidebarBottomBar) {
  return makeNode(NodeKind::tabView, {},
                  makeViewValue<TabViewPayload>(std::move(selection), std::move(tabs), std::move(sidebarBottomBar)));
}

View NavigationStack(View root) { return makeNode(NodeKind::navigationStack, {std::move(root)}); }

View Menu(View label, Views items, MenuOnChoice onChoice) {
  auto payload = makeViewValue<MenuPayload>();
  payload->keepsOpen = onChoice == MenuOnChoice::staysOpen;
  View menu = makeNode(NodeKind::menu, std::move(items), std::move(payload));
  // The children of a menu are its items, so the label is attached under a role of its own, unlike
  // a button's label, which is its first child.
  menu.mutableNode().attached.push_back({AttachedRole::label, std::move(label), {}});
  return menu;
}

View CameraView(std::function<void(const PickedFile&)> onImage, std::function<void()> onCancel) {
  auto payload = makeViewValue<CameraPayload>();
  payload->onImage = std::move(onImage);
  payload->onCancel = std::move(onCancel);
  return makeNode(NodeKind::camera, {}, std::move(payload));
}

View Effect(std::string component, std::string parametersJson) {
  auto payload = makeViewValue<EffectPayload>();
  payload->component = std::move(component);
  payload->parameters = std::move(parametersJson);
  return makeNode(NodeKind::effect, {}, std::move(payload));
}

// Only stores the body. It runs later and can run many times, so it must own what it captures and
// leave that intact for the next run.
View Component(std::function<View(ViewContext&)> body) {
  auto payload = makeViewValue<ComponentPayload>();
  payload->body = std::move(body);
  return makeNode(NodeKind::component, {}, std::move(payload));
}

View LazyCell(std::string id, View placeholder, std::function<View()> build) {
  View cell = Component([placeholder = std::move(placeholder), build = std::move(build)](ViewContext& context) {
    const State<bool> seen = context.state("seen", false);
    // Nothing here sets `seen` back to false, so a cell that has scrolled into view stays built
    // when it scrolls out, for as long as its slot lives.
    if (seen.get()) return build();
    // The captured placeholder is const inside the lambda, so the handler is added to a copy.
    View waiting = placeholder;
    waiting.onScrollVisible([seen] { seen.set(true); });
    return waiting;
  });
  cell.id(std::move(id));
  return cell;
}

// The inputs have lost their type, so `sameInputs` may only be given two pointers to the type it
// was written for. The shared pointer still destroys the object correctly, as it remembers the
// deleter it was made with.
View equatableComponent(std::shared_ptr<const void> inputs, bool (*sameInputs)(const void*, const void*),
                        std::function<View(ViewContext&)> body) {
  auto payload = makeViewValue<ComponentPayload>();
  payload->body = std::move(body);
  payload->inputs = std::move(inputs);
  payload->sameInputs = sameInputs;
  return makeNode(NodeKind::component, {}, std::move(payload));
}

View GeometryReader(std::function<View(Size)> content, Size before) {
  return Component([content = std::move(content), before](ViewContext& context) {
    // The first render uses `before`, since no size has been reported yet; a report then replaces
    // it and `content` runs again.
    State<Size> size = context.state("size", before);
    View body = content(size.get());
    // Lets the body fill the room offered, so that the size reported is that room and not the
    // content's own. It comes before the size handler; measuring unframed content would feed its
    // size back into how it is built.
    body.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()});
    body.onGeometryChange([size](Size measured) { size.set(measured); });
    return body;
  });
}

void withAnimation(const Animation& animation, const std::function<void()>& change) {
  // Read before `change` runs, so that the comparison below counts its writes alone. With 7 before
  // and 7 after, nothing was written and the transaction is withdrawn, or its animation could
  // reach a later, unrelated change; with 8 after, it stays.
  const std::uint64_t changesBefore = Observable::changesSoFar();
  Transaction::begin(animation);
  change();
  if (Observable::changesSoFar() == changesBefore) Transaction::withdraw();
}

}  // namespace quorvel::views
