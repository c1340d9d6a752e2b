/*
 * Applies the chained modifiers of a view, which write into the view's node and return the same
 * view. Nodes are copied on write: mutableNode() gives this view a node of its own before a
 * change, and handlers and lifecycle hooks are copied the same way. Modifiers whose order matters
 * go through boxFor(), which wraps the node in a box when the new one must lie outside what is
 * there; the rest write to the outermost node as it stands. Overlays, toolbar items, menus and
 * presentations become attached views, and content closures are stored, not called.
 */
#include "platform/ui/view/view.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/view/view_node.h"

namespace quorvel {

namespace {

// A frame-stage modifier on one of these kinds goes on a new box around it. box is listed as well,
// so frame() and then aspectRatio() on a stack make two boxes, one inside the other.
bool isContainer(NodeKind kind) {
  switch (kind) {
    case NodeKind::vstack:
    case NodeKind::hstack:
    case NodeKind::zstack:
    case NodeKind::lazyVStack:
    case NodeKind::grid:
    case NodeKind::scroll:
    case NodeKind::list:
    case NodeKind::form:
    case NodeKind::section:
    case NodeKind::tabView:
    case NodeKind::navigationStack:
    case NodeKind::viewThatFits:
    case NodeKind::box: return true;
    default: return false;
  }
}

// Nodes of these kinds cannot carry a padding, frame or decoration themselves, so boxFor() gives
// them a box for everything but inherited values.
bool isTransparent(NodeKind kind) {
  return kind == NodeKind::group || kind == NodeKind::component || kind == NodeKind::empty;
}

bool hasFrame(const Style& style) {
  // The same placement also holds offset, rotation and scale, so its presence alone does not mean
  // that a frame was set; the fields have to be looked at.
  if (!style.placementStyle) return false;
  const PlacementStyle& frame = *style.placementStyle;
  return frame.width || frame.height || frame.minWidth || frame.maxWidth || frame.minHeight || frame.maxHeight ||
         frame.frameAlignment;
}

// Whether applying a modifier of `stage` to `node` needs a box around what is there.
bool needsBox(const Node& node, ModifierStage stage) {
  // Inherited values may sit on any node, a group included, so this test must come before the one
  // for transparent kinds.
  if (stage == ModifierStage::inherited) return false;
  if (isTransparent(node.kind)) return true;
  // The node already holds something of a later stage, and this modifier was applied after it, so
  // it has to lie outside. background() then padding() puts the padding on a box around the
  // painted node; on a plain leaf, padding() then background() shares one node.
  if (node.style.stage > stage) return true;
  // Equal stages otherwise share a node, but a second frame would overwrite the first, so it gets
  // a box.
  if (stage == ModifierStage::frame && (hasFrame(node.style) || isContainer(node.kind))) return true;
  return false;
}

}  // namespace

// Copied nodes share their handlers through the pointer, so shared ones are duplicated before a
// write could reach the other view.
Handlers& Node::mutableHandlers() {
  if (!handlers) handlers = makeViewValue<Handlers>();
  else if (handlers.use_count() > 1) handlers = makeViewValue<Handlers>(*handlers);
  return *handlers;
}

// Same copy on write as for the handlers: onAppear() on one copy of a view leaves the hooks of the
// other copy alone.
Lifecycle& Node::lifecycle() {
  if (!lifecycleHooks) lifecycleHooks = makeViewValue<Lifecycle>();
  else if (lifecycleHooks.use_count() > 1) lifecycleHooks = makeViewValue<Lifecycle>(*lifecycleHooks);
  return *lifecycleHooks;
}

View::View() : node(makeViewValue<Node>()) {}

// Reports the outermost node, so after a wrap this is box and no longer the kind the view was made
// with.
NodeKind View::kind() const { return node->kind; }

// Gives this view sole use of its node. Payload, handlers and lifecycle hooks may still be shared
// with the node it was copied from, so a change to those needs a copy of its own. The returned
// reference serves until node is replaced, as boxFor() may do.
Node& View::mutableNode() {
  if (node.use_count() > 1) node = makeViewValue<Node>(*node);
  return *node;
}

// Returns the node a modifier of this stage must write to, wrapping the current one if needsBox()
// says so. What was written before, such as an identity, handlers or attached views, stays on the
// inner node, while later modifiers land on the box. A reference taken before the call may then
// point at the inner node.
Node& View::boxFor(std::uint8_t stageValue) {
  const auto stage = static_cast<ModifierStage>(stageValue);
  if (needsBox(mutableNode(), stage)) {
    auto box = makeViewValue<Node>();
    box->kind = NodeKind::box;
    box->children.push_back(View(std::move(node)));
    node = std::move(box);
  }
  Node& target = *node;
  // An inherited modifier gets here without a box even on a node of a late stage. Taking the
  // maximum keeps it from lowering the stage, which would let a later padding slip inside a
  // background.
  target.style.stage = std::max(target.style.stage, stage);
  return target;
}

namespace {
constexpr auto inherited = static_cast<std::uint8_t>(ModifierStage::inherited);
constexpr auto paddingStage = static_cast<std::uint8_t>(ModifierStage::padding);
constexpr auto frameStage = static_cast<std::uint8_t>(ModifierStage::frame);
constexpr auto decoration = static_cast<std::uint8_t>(ModifierStage::decoration);
constexpr auto effects = static_cast<std::uint8_t>(ModifierStage::effects);
}  // namespace

View& View::padding(double amount) { return padding(Edges::all, amount); }

View& View::padding(Edges edges, double amount) {
  EdgeInsets insets;
  if (contains(edges, Edges::top)) insets.top = amount;
  if (contains(edges, Edges::leading)) insets.leading = amount;
  if (contains(edges, Edges::bottom)) insets.bottom = amount;
  if (contains(edges, Edges::trailing)) insets.trailing = amount;
  return padding(insets);
}

// Insets add up when both calls reach one node: padding(4) then padding(8) gives 12 on each edge.
// With a background in between, the second call lands on a box instead.
View& View::padding(EdgeInsets insets) {
  Style& style = boxFor(paddingStage).style;
  style.padding.top += insets.top;
  style.padding.leading += insets.leading;
  style.padding.bottom += insets.bottom;
  style.padding.trailing += insets.trailing;
  return *this;
}

// Writes all seven fields, including those the layout leaves unset. An earlier frame is not lost
// by it, since boxFor() then hands out a new box.
View& View::frame(const FrameLayout& layout) {
  PlacementStyle& frame = boxFor(frameStage).style.mutablePlacement();
  frame.width = layout.width;
  frame.height = layout.height;
  frame.minWidth = layout.minWidth;
  frame.maxWidth = layout.maxWidth;
  frame.minHeight = layout.minHeight;
  frame.maxHeight = layout.maxHeight;
  frame.frameAlignment = layout.alignment;
  return *this;
}

View& View::fixedSize() {
  Style& style = mutableNode().style;
  style.fixedWidth = true;
  style.fixedHeight = true;
  return *this;
}

// Sets both flags, so the last call decides for both axes: fixedSize(Axis::horizontal) after
// fixedSize() frees the height again.
View& View::fixedSize(Axis axis) {
  Style& style = mutableNode().style;
  style.fixedWidth = axis == Axis::horizontal;
  style.fixedHeight = axis == Axis::vertical;
  return *this;
}

View& View::layoutPriority(double priority) {
  mutableNode().style.mutableRare().layoutPriority = priority;
  return *this;
}

View& View::aspectRatio(double widthOverHeight) {
  boxFor(frameStage).style.mutableRare().aspectRatio = widthOverHeight;
  return *this;
}

// Offsets add up on one node: (3, 0) then (4, 1) gives (7, 1). position() replaces its point
// instead.
View& View::offset(double x, double y) {
  PlacementStyle& placement = boxFor(effects).style.mutablePlacement();
  placement.offsetX += x;
  placement.offsetY += y;
  return *this;
}

View& View::position(double x, double y) {
  boxFor(effects).style.mutableRare().position = Point{x, y};
  return *this;
}

View& View::zIndex(double index) {
  mutableNode().style.mutableRare().zIndex = index;
  return *this;
}

// boxFor() is called for its effect on node: the bar attaches to whichever node is outermost
// afterwards. An edge other than top counts as the bottom.
View& View::safeAreaInset(Edge edge, View bar, double spacing) {
  boxFor(decoration);
  mutableNode().attached.push_back(
      {edge == Edge::top ? AttachedRole::safeAreaTop : AttachedRole::safeAreaBottom, std::move(bar), {}, spacing});
  return *this;
}

// The vertical case is a flag of its own, which hasFrame() does not look at; the horizontal one is
// an infinite maximum width, which counts as a frame.
View& View::containerRelativeFrame(Axis axis) {
  if (axis == Axis::vertical) boxFor(frameStage).style.fillsContainerHeight = true;
  else boxFor(frameStage).style.mutablePlacement().maxWidth = infinity;
  return *this;
}

View& View::font(const Font& newFont) {
  boxFor(inherited).style.font = newFont;
  return *this;
}

View& View::fontWeight(FontWeight weight) {
  boxFor(inherited).style.weight = weight;
  return *this;
}

View& View::lineLimit(int lines) {
  boxFor(inherited).style.lineLimit = lines;
  return *this;
}

View& View::tracking(double points) {
  boxFor(inherited).style.mutableRare().tracking = points;
  return *this;
}

// Both overloads write the color, so a plain strikethrough() drops the one that a colored call set
// before.
View& View::strikethrough(bool active) {
  Style& style = boxFor(inherited).style;
  style.strikethrough = active;
  style.mutableRare().strikethroughColor = std::nullopt;
  return *this;
}

View& View::strikethrough(Color color) {
  Style& style = boxFor(inherited).style;
  style.strikethrough = true;
  style.mutableRare().strikethroughColor = color;
  return *this;
}

View& View::underline(bool active) {
  boxFor(inherited).style.underline = active;
  return *this;
}

View& View::multilineTextAlignment(HorizontalAlignment alignment) {
  boxFor(inherited).style.mutableRare().textAlignment = alignment;
  return *this;
}

View& View::uppercased() {
  boxFor(inherited).style.textCase = TextCase::upper;
  return *this;
}

// Writes the same field as uppercased(), so the later of the two calls on a node wins.
View& View::keepingTextCase() {
  boxFor(inherited).style.textCase = TextCase::asWritten;
  return *this;
}

View& View::minimumScaleFactor(double factor) {
  boxFor(inherited).style.mutableRare().minimumScaleFactor = factor;
  return *this;
}

View& View::monospacedDigit() {
  boxFor(inherited).style.monospacedDigits = true;
  return *this;
}

View& View::textSelection(bool enabled) {
  boxFor(inherited).style.mutableRare().selectable = enabled;
  return *this;
}

View& View::contentTransition(ContentTransition kind) {
  mutableNode().style.mutableRare().contentTransition = kind;
  return *this;
}

View& View::symbolEffect(SymbolEffect effect, std::string value) {
  RareStyle& rare = mutableNode().style.mutableRare();
  rare.symbolEffect = effect;
  rare.symbolEffectValue = std::move(value);
  return *this;
}

View& View::foregroundStyle(Fill fill) {
  boxFor(inherited).style.foreground = makeViewValue<Fill>(std::move(fill));
  return *this;
}

View& View::tint(DynamicColor color) {
  boxFor(inherited).style.mutableRare().tint = color;
  return *this;
}

View& View::background(Fill fill, Shape shape) {
  // One node holds one fill. Raising a painted node to the effects stage makes the decoration
  // request below wrap it, so the new fill goes on an outer box: after a red and then a blue
  // background, red is on the inner node and blue on the box around it.
  if (node->style.background) boxFor(effects);
  Style& style = boxFor(decoration).style;
  style.background = makeViewValue<Fill>(std::move(fill));
  style.mutableOutline().backgroundShape = std::move(shape);
  return *this;
}

View& View::background(View view, Alignment alignment) {
  boxFor(decoration);
  mutableNode().attached.push_back({AttachedRole::background, std::move(view), alignment});
  return *this;
}

// Attached views are collected in the order of the calls, so a second overlay needs no box of its
// own, unlike a second fill.
View& View::overlay(View view, Alignment alignment) {
  boxFor(decoration);
  mutableNode().attached.push_back({AttachedRole::overlay, std::move(view), alignment});
  return *this;
}

View& View::border(Fill fill, double width, Shape shape) {
  // A second border gets an outer box by the same step through the effects stage as a second
  // background.
  if (node->style.rare().borderFill) boxFor(effects);
  Style& style = boxFor(decoration).style;
  style.mutableRare().borderFill = std::move(fill);
  OutlineStyle& outline = style.mutableOutline();
  outline.borderWidth = width;
  // Fill and border share one shape on a node. With a background set, its shape stands and the one
  // passed here is not used; a background() called later on the same node replaces the shape the
  // border brought.
  if (!style.background) outline.backgroundShape = std::move(shape);
  return *this;
}

View& View::clipShape(Shape shape) {
  // Two clips must both hold, so the second goes on an outer box rather than replacing the first.
  if (node->style.rare().clipShape) boxFor(effects);
  boxFor(decoration).style.mutableRare().clipShape = std::move(shape);
  return *this;
}

View& View::clipped() {
  boxFor(decoration).style.clipped = true;
  return *this;
}

View& View::shadow(Color color, double radius, double x, double y) {
  // A second shadow is wrapped by hand, because boxFor(effects) sees an equal stage and would hand
  // back the same node, where the first shadow would be overwritten. The inner node moves into the
  // box unchanged, so it needs no copy even if it is shared.
  if (node->style.rare().shadow) {
    auto box = makeViewValue<Node>();
    box->kind = NodeKind::box;
    box->children.push_back(View(std::move(node)));
    node = std::move(box);
  }
  boxFor(effects).style.mutableRare().shadow = Shadow{color, radius, x, y};
  return *this;
}

View& View::opacity(double value) {
  Style& style = boxFor(effects).style;
  // Opacities multiply, with an unset one counting as 1: 0.5 and then 0.5 gives 0.25.
  style.opacity = style.opacity.value_or(1) * value;
  return *this;
}

View& View::blur(double radius) {
  boxFor(effects).style.mutableRare().blur = radius;
  return *this;
}

View& View::saturation(double amount) {
  boxFor(effects).style.mutableRare().saturation = amount;
  return *this;
}

// Angles add up, but a node has one anchor: the last rotation or scale sets it for the earlier
// ones on that node too.
View& View::rotationEffect(double degrees, UnitPoint anchor) {
  PlacementStyle& placement = boxFor(effects).style.mutablePlacement();
  placement.rotationDegrees += degrees;
  placement.transformAnchor = anchor;
  return *this;
}

// Unlike the flat rotation, a second call replaces the angle and the perspective.
View& View::rotation3DEffect(double degrees, Axis, double perspective) {
  PlacementStyle& placement = boxFor(effects).style.mutablePlacement();
  placement.rotation3DDegrees = degrees;
  placement.perspective = perspective;
  return *this;
}

View& View::scaleEffect(double scale, UnitPoint anchor) {
  PlacementStyle& placement = boxFor(effects).style.mutablePlacement();
  placement.scale *= scale;
  placement.transformAnchor = anchor;
  return *this;
}

// Stores the vertical factor as the common scale and the horizontal one as a ratio to it: (3, 2)
// on a fresh node gives scale 2 and horizontalScale 1.5, whose product is 3. A vertical factor of
// 0 takes horizontal as it is, so nothing is divided by zero.
View& View::scaleEffect(double horizontal, double vertical, UnitPoint anchor) {
  PlacementStyle& placement = boxFor(effects).style.mutablePlacement();
  placement.scale *= vertical;
  placement.horizontalScale *= vertical != 0 ? horizontal / vertical : horizontal;
  placement.transformAnchor = anchor;
  return *this;
}

View& View::mask(Fill gradient) {
  boxFor(decoration).style.mutableRare().mask = std::move(gradient);
  return *this;
}

View& View::glassEffect(Glass glass, Shape shape) {
  Style& style = boxFor(decoration).style;
  style.mutableRare().glass = glass;
  style.mutableRare().glassShape = std::move(shape);
  return *this;
}

View& View::pressFeedback(PressFeedback feedback) {
  boxFor(effects).style.mutableRare().pressFeedback = std::move(feedback);
  return *this;
}

View& View::allowsHitTesting(bool enabled) {
  mutableNode().style.hitTesting = enabled;
  return *this;
}

View& View::compositingGroup() {
  boxFor(effects).style.compositingGroup = true;
  return *this;
}

View& View::controlSize(ControlSize size) {
  mutableNode().controlSize = size;
  return *this;
}

View& View::preferredColorScheme(ColorScheme scheme) {
  // scheme is captured by value, because the write is kept on the node and outlives this call.
  return environment([scheme](Environment& environment) { environment.colorScheme = scheme; });
}

namespace {
// Hands out a private copy of the shape payload, because copied nodes share it through the
// pointer. The node passed in must already belong to one view, which the callers ensure with
// mutableNode(). Once a modifier has wrapped the shape in a box, the outer node has no such
// payload and this throws.
ShapePayload& mutableShape(Node& node) {
  if (!node.payloadAs<ShapePayload>())
    throw std::logic_error("fill, stroke and trim apply to a shape, before any layout or decoration modifier");
  auto copy = makeViewValue<ShapePayload>(*node.payloadAs<ShapePayload>());
  node.payload = copy;
  return *copy;
}
}  // namespace

View& View::fill(Fill fill, FillRule rule) {
  ShapePayload& shape = mutableShape(mutableNode());
  shape.fill = std::move(fill);
  shape.fillRule = rule;
  return *this;
}

View& View::stroke(Fill fill, StrokeStyle style) {
  ShapePayload& shape = mutableShape(mutableNode());
  shape.strokeFill = std::move(fill);
  shape.stroke = std::move(style);
  shape.strokeInside = false;
  return *this;
}

View& View::strokeBorder(Fill fill, StrokeStyle style) {
  stroke(std::move(fill), std::move(style));
  // stroke() resets strokeInside to false, so the flag can only be set after it.
  mutableShape(mutableNode()).strokeInside = true;
  return *this;
}

View& View::trim(double from, double to) {
  ShapePayload& shape = mutableShape(mutableNode());
  shape.trimmed = true;
  shape.trimFrom = from;
  shape.trimTo = to;
  return *this;
}

View& View::accessibilityLabel(std::string label) {
  mutableNode().style.accessibilityLabel = std::move(label);
  return *this;
}

View& View::accessibilityHint(std::string hint) {
  mutableNode().style.mutableRare().accessibilityHint = std::move(hint);
  return *this;
}

View& View::accessibilityValue(std::string value) {
  mutableNode().style.mutableRare().accessibilityValue = std::move(value);
  return *this;
}

View& View::accessibilityHidden(bool hidden) {
  mutableNode().style.accessibilityHidden = hidden;
  return *this;
}

// The other accessibility modifiers write to the node as it stands. This one goes through
// boxFor(), so a group or component gets a box that can carry the flag.
View& View::accessibilityCombine() {
  boxFor(decoration).style.accessibilityCombine = true;
  return *this;
}

View& View::accessibilityHeader() {
  mutableNode().style.accessibilityHeader = true;
  return *this;
}

View& View::accessibilitySelected(bool selected) {
  mutableNode().style.mutableRare().accessibilitySelected = selected;
  return *this;
}

View& View::accessibilityLive() {
  mutableNode().style.accessibilityLive = true;
  return *this;
}

View& View::help(std::string tooltip) {
  mutableNode().style.mutableRare().help = std::move(tooltip);
  return *this;
}

// The identity belongs to the node that is outermost now; a box added by a later modifier does not
// take it over.
View& View::id(std::string identity) {
  mutableNode().identity = std::move(identity);
  return *this;
}

View& View::movableIdentity(std::string key) {
  mutableNode().style.mutableRare().movableIdentity = std::move(key);
  return *this;
}

View& View::disabled(bool disabled) {
  // disabled(false) writes nothing, so it does not enable a node that an earlier disabled(true)
  // turned off.
  if (disabled) mutableNode().enabled = false;
  return *this;
}

// Writes are collected in the order of the calls and not run here, so several can sit on one node.
View& View::environment(std::function<void(Environment&)> write) {
  mutableNode().environmentWrites.push_back(std::move(write));
  return *this;
}

View& View::transition(Transition transition) {
  mutableNode().style.mutableRare().transition = transition;
  return *this;
}

View& View::animation(Animation animation, std::string value) {
  Style& style = mutableNode().style;
  style.mutableRare().animation = animation;
  style.mutableRare().animationValue = std::move(value);
  return *this;
}

// A node has one slot for this action, so a second call replaces the first; change probes, in
// contrast, are collected.
View& View::onAppear(std::function<void()> action) {
  mutableNode().lifecycle().onAppear = std::move(action);
  return *this;
}

View& View::onDisappear(std::function<void()> action) {
  mutableNode().lifecycle().onDisappear = std::move(action);
  return *this;
}

View& View::addChangeProbe(std::shared_ptr<ChangeProbe> probe) {
  mutableNode().lifecycle().changes.push_back(std::move(probe));
  return *this;
}

View& View::task(std::string id, std::function<Awaitable<void>()> work) {
  Lifecycle& lifecycle = mutableNode().lifecycle();
  // The flag is kept apart from the id, so a task with an empty id still counts as set.
  lifecycle.hasTask = true;
  lifecycle.taskId = std::move(id);
  lifecycle.task = std::move(work);
  return *this;
}

// A second call replaces the action. If a later modifier boxes the node, the handler stays with
// the inner one and does not cover padding on the box.
View& View::onTapGesture(std::function<void()> action) {
  mutableNode().mutableHandlers().tap = std::move(action);
  return *this;
}

View& View::onHover(std::function<void(bool)> action) {
  mutableNode().mutableHandlers().hover = std::move(action);
  return *this;
}

View& View::onDrag(std::function<void(const DragValue&)> action, double minimumDistance) {
  Handlers& handlers = mutableNode().mutableHandlers();
  handlers.drag = std::move(action);
  handlers.dragMinimumDistance = minimumDistance;
  return *this;
}

View& View::onMagnify(std::function<void(const MagnifyValue&)> action, double minimumScaleDelta) {
  Handlers& handlers = mutableNode().mutableHandlers();
  handlers.magnify = std::move(action);
  handlers.magnifyMinimumDelta = minimumScaleDelta;
  return *this;
}

// There is room for one shortcut on a node; a second call replaces the key and the action
// together.
View& View::keyboardShortcut(std::string key, std::function<void()> action) {
  Handlers& handlers = mutableNode().mutableHandlers();
  handlers.shortcut = std::move(key);
  handlers.shortcutAction = std::move(action);
  return *this;
}

View& View::onSubmit(std::function<void()> action) {
  mutableNode().mutableHandlers().submit = std::move(action);
  return *this;
}

View& View::focused(Binding<bool> isFocused) {
  mutableNode().mutableHandlers().focusBinding = std::move(isFocused);
  return *this;
}

View& View::onGeometryChange(std::function<void(Size)> action) {
  mutableNode().mutableHandlers().geometry = std::move(action);
  return *this;
}

View& View::onFrameChange(std::function<void(Rect)> action) {
  mutableNode().mutableHandlers().frame = std::move(action);
  return *this;
}

View& View::onScrollVisible(std::function<void()> action) {
  mutableNode().mutableHandlers().visible = std::move(action);
  return *this;
}

View& View::dropDestination(DropDestination destination) {
  mutableNode().mutableHandlers().drop = std::move(destination);
  return *this;
}

// items is stored and not called here. Attached entries hold views, so the payload travels in a
// group node made for it.
View& View::contextMenu(std::function<Views()> items) {
  auto group = makeViewValue<Node>();
  group->kind = NodeKind::group;
  auto payload = makeViewValue<ContextMenuPayload>();
  payload->items = std::move(items);
  group->payload = std::move(payload);
  mutableNode().attached.push_back({AttachedRole::contextMenu, View(std::move(group)), {}});
  return *this;
}

namespace {
// Puts the payload on an empty node, since attached entries hold views. The target node is passed
// separately because the callers choose it: popover() gives the one from boxFor(), the others the
// outermost node as it stands.
View& attachPresentation(View& view, Node& node, AttachedRole role, std::shared_ptr<PresentationPayload> payload) {
  auto carrier = makeViewValue<Node>();
  carrier->kind = NodeKind::empty;
  carrier->payload = std::move(payload);
  node.attached.push_back({role, View(std::move(carrier)), {}});
  return view;
}
}  // namespace

View& View::sheet(Binding<bool> isPresented, std::function<View()> content, SheetOptions options) {
  auto payload = makeViewValue<PresentationPayload>(std::move(isPresented));
  payload->content = std::move(content);
  payload->sheet = std::move(options);
  return attachPresentation(*this, mutableNode(), AttachedRole::sheet, std::move(payload));
}

View& View::fullScreenCover(Binding<bool> isPresented, std::function<View()> content) {
  auto payload = makeViewValue<PresentationPayload>(std::move(isPresented));
  payload->content = std::move(content);
  return attachPresentation(*this, mutableNode(), AttachedRole::fullScreenCover, std::move(payload));
}

// Going through boxFor() gives a popover on a group or component a box to belong to, and leaves
// padding added later outside that node.
View& View::popover(Binding<bool> isPresented, std::function<View()> content) {
  auto payload = makeViewValue<PresentationPayload>(std::move(isPresented));
  payload->content = std::move(content);
  return attachPresentation(*this, boxFor(decoration), AttachedRole::popover, std::move(payload));
}

View& View::fileImporter(Binding<bool> isPresented, std::vector<FileType> allowedTypes, FileSelection selection,
                         std::function<void(const FileImportResult&)> onCompletion) {
  auto payload = makeViewValue<PresentationPayload>(std::move(isPresented));
  payload->allowedTypes = std::move(allowedTypes);
  // The selection is reduced to a flag: a value other than multiple allows one file.
  payload->allowsMultipleSelection = selection == FileSelection::multiple;
  payload->onImport = std::move(onCompletion);
  return attachPresentation(*this, mutableNode(), AttachedRole::fileImporter, std::move(payload));
}

View& View::alert(std::string title, Binding<bool> isPresented, std::vector<DialogButton> buttons, std::string message,
                  std::optional<AlertField> field) {
  auto payload = makeViewValue<PresentationPayload>(std::move(isPresented));
  payload->title = std::move(title);
  payload->message = std::move(message);
  payload->buttons = std::move(buttons);
  payload->field = std::move(field);
  return attachPresentation(*this, mutableNode(), AttachedRole::alert, std::move(payload));
}

View& View::confirmationDialog(std::string title, Binding<bool> isPresented, std::vector<DialogButton> buttons,
                               std::string message) {
  auto payload = makeViewValue<PresentationPayload>(std::move(isPresented));
  payload->title = std::move(title);
  payload->message = std::move(message);
  payload->buttons = std::move(buttons);
  return attachPresentation(*this, mutableNode(), AttachedRole::confirmationDialog, std::move(payload));
}

View& View::navigationTitle(std::string title) {
  mutableNode().style.mutableRare().navigationTitle = std::move(title);
  return *this;
}

View& View::interactiveDismissDisabled(bool disabled) {
  mutableNode().style.interactiveDismissDisabled = disabled;
  return *this;
}

View& View::navigationBarHidden(bool hidden) {
  mutableNode().style.navigationBarHidden = hidden;
  return *this;
}

View& View::toolbarItem(ToolbarPlacement placement, View item) {
  // Trailing is the default for placements not tested below; cancellation shares the leading side.
  AttachedRole role = AttachedRole::toolbarTrailing;
  if (placement == ToolbarPlacement::leading || placement == ToolbarPlacement::cancellation)
    role = AttachedRole::toolbarLeading;
  if (placement == ToolbarPlacement::principal) role = AttachedRole::toolbarPrincipal;
  mutableNode().attached.push_back({role, std::move(item), {}});
  return *this;
}

View& View::navigationDestination(Binding<bool> isPresented, std::function<View()> destination) {
  auto payload = makeViewValue<PresentationPayload>(std::move(isPresented));
  payload->content = std::move(destination);
  return attachPresentation(*this, mutableNode(), AttachedRole::destination, std::move(payload));
}

View& View::scrollIndicators(bool visible) {
  // The style keeps the opposite sense, so the argument is negated.
  mutableNode().style.scrollIndicatorsHidden = !visible;
  return *this;
}

View& View::scrollBounceBasedOnSize() {
  mutableNode().style.bounceBasedOnSize = true;
  return *this;
}

View& View::scrollDismissesKeyboard() {
  mutableNode().style.dismissesKeyboardOnScroll = true;
  return *this;
}

View& View::defaultScrollAnchorBottom() {
  mutableNode().style.anchorBottom = true;
  return *this;
}

View& View::contentMargins(EdgeInsets insets) {
  mutableNode().style.mutableRare().contentMargins = insets;
  return *this;
}

View& View::scrollContentBackgroundHidden() {
  mutableNode().style.contentBackgroundHidden = true;
  return *this;
}

// Kept with the lifecycle hooks rather than the handlers, one per node, so a second call replaces
// the first.
View& View::refreshable(std::function<Awaitable<void>()> refresh) {
  mutableNode().lifecycle().refresh = std::move(refresh);
  return *this;
}

View& View::listRowInsets(EdgeInsets insets) {
  mutableNode().style.mutableRare().rowInsets = insets;
  return *this;
}

// Like the other row modifiers, this writes to the outermost node without asking for a box, so a
// box added by a later modifier leaves the value on the inner node.
View& View::listRowBackground(Fill fill) {
  mutableNode().style.mutableRare().rowBackground = std::move(fill);
  return *this;
}

View& View::listRowSeparatorHidden() {
  mutableNode().style.rowSeparatorHidden = true;
  return *this;
}

// A group or a component prints no element of its own, which a widget's link and its
// accent group are marks of: they go on a box around it.
View& View::widgetURL(std::string url) {
  Node& target = isTransparent(node->kind) ? boxFor(effects) : mutableNode();
  target.style.mutableRare().widgetURL = std::move(url);
  return *this;
}

View& View::widgetAccentable(bool accentable) {
  Node& target = isTransparent(node->kind) ? boxFor(effects) : mutableNode();
  target.style.mutableRare().widgetAccentable = accentable;
  return *this;
}

// No box is made here, unlike in the two modifiers above: on a group the flag stays on the group's
// own node.
View& View::widgetAccentedDesaturated() {
  mutableNode().style.mutableRare().widgetDesaturated = true;
  return *this;
}

}  // namespace quorvel
