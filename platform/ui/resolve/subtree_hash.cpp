/*
 * Boils down what a resolved subtree would print to one 64-bit number, so that two renders can be
 * compared without printing them. fingerprintSubtree handles one node: it hashes the node's own
 * values and folds in the fingerprints its children and attached views already hold, so it has to
 * run from the leaves up. A node that no such number can describe keeps printsInPlace false, and
 * its parent then gives up as well. subtreeFingerprint adds what a finished subtree does not know
 * itself: the caller's context, the environment and the running animations. Hasher's overloads of
 * add do the mixing for both.
 */
#include "platform/ui/resolve/subtree_hash.h"

#include <bit>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/ui/view/drawing.h"

namespace quorvel {

namespace {

// Words go into two lanes in turn, so that each waits for the word two before it, not one:
// a node's words take half the time to mix.
class Hasher {
public:
  // With words a, b, c, the first lane takes a, the swap brings up the second lane for b, and c
  // lands on the lane that holds a. The order of words counts, so fields have to be added in a
  // fixed order.
  void add(std::uint64_t word) {
    current = mix(current, word);
    std::swap(current, other);
  }
  std::uint64_t value() const { return mix(mix(0x84222325cbf29ce4ULL, current), other); }
  // Minus zero equals zero but has other bits. The comparison turns both into 0.0, so numbers that
  // compare equal here give the same word.
  void add(double number) { add(std::bit_cast<std::uint64_t>(number == 0 ? 0.0 : number)); }
  void add(bool flag) { add(static_cast<std::uint64_t>(flag ? 0x9e37 : 0x79b9)); }
  void add(int number) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(number))); }
  // One word: the hash of the bytes mixes in their length.
  void add(std::string_view text) {
    // std::hash promises the same result only within one run of the program, so a fingerprint must
    // not be stored or compared across runs.
    add(text.empty() ? std::uint64_t{0} : static_cast<std::uint64_t>(std::hash<std::string_view>{}(text)));
  }
  void add(const std::string& text) { add(std::string_view(text)); }
  // Without this overload a char pointer would pick the bool one, since a built-in conversion wins
  // over the one to string_view, and different texts would hash alike. The pointer must not be
  // null.
  void add(const char* text) { add(std::string_view(text)); }
  template <class Enum>
    requires std::is_enum_v<Enum>
  void add(Enum item) {
    add(static_cast<std::uint64_t>(item) + 0x51);
  }
  template <class T>
  void add(const std::optional<T>& item) {
    // The flag keeps neighbouring optionals apart: an empty one followed by 3 adds false, true, 3,
    // while 3 followed by an empty one adds true, 3, false.
    add(item.has_value());
    if (item) add(*item);
  }
  template <class T>
  void add(const std::vector<T>& items) {
    // The size goes first so that items cannot slide from one list into the next: [a, b] and [c]
    // add 2, a, b, 1, c, while [a] and [b, c] add 1, a, 2, b, c.
    add(static_cast<std::uint64_t>(items.size()));
    for (const T& item : items) add(item);
  }

  void add(const Color& color) { add(color.red), add(color.green), add(color.blue), add(color.alpha); }
  void add(const DynamicColor& color) {
    add(color.light), add(color.dark), add(color.standardTraitVariant.has_value());
    if (color.standardTraitVariant) add(color.standardTraitVariant->first), add(color.standardTraitVariant->second);
  }
  void add(UnitPoint point) { add(point.x), add(point.y); }
  void add(Point point) { add(point.x), add(point.y); }
  void add(Size size) { add(size.width), add(size.height); }
  void add(Alignment alignment) { add(alignment.horizontal), add(alignment.vertical); }
  void add(const EdgeInsets& insets) { add(insets.top), add(insets.leading), add(insets.bottom), add(insets.trailing); }
  void add(const GradientStop& stop) { add(stop.color), add(stop.location), add(stop.inPoints); }
  void add(const LinearGradient& gradient) { add(gradient.stops), add(gradient.start), add(gradient.end); }
  void add(const RadialGradient& gradient) {
    add(gradient.stops), add(gradient.center), add(gradient.startRadius), add(gradient.endRadius);
  }
  void add(const AngularGradient& gradient) {
    add(gradient.stops), add(gradient.center), add(gradient.startAngleDegrees);
  }
  void add(const Glass& glass) { add(glass.tint), add(glass.interactive); }
  void add(const Fill& fill) {
    // Different alternatives can consist of the same numbers, so the index of the one held is
    // added before its content.
    add(static_cast<std::uint64_t>(fill.index()));
    std::visit([this](const auto& item) { add(item); }, fill);
  }
  void add(const Shape& shape) {
    add(shape.kind), add(shape.cornerRadius), add(shape.topLeading), add(shape.topTrailing), add(shape.bottomLeading),
        add(shape.bottomTrailing);
    // Path and drawing go in by content and not by address, so shapes built anew in each render
    // still match.
    add(shape.path != nullptr);
    if (shape.path) add(shape.path->boxSize()), add(shape.path->svgData());
    add(shape.drawing != nullptr);
    if (shape.drawing) add(shape.drawing->box), add(shape.drawing->layers);
  }
  void add(const DrawingLayer& layer) {
    // The last field is the layer's own list of layers, which comes back here through the vector
    // overload and ends at layers that hold none.
    add(layer.paint), add(layer.path.boxSize()), add(layer.path.svgData()), add(layer.opacity), add(layer.stroke),
        add(layer.rule), add(layer.rotation), add(layer.pivot), add(layer.layers);
  }
  void add(const Font& font) {
    const auto field = [](auto item, int shift) { return static_cast<std::uint64_t>(item) << shift; };
    // Six facts share one word at eight bits each, so a value has to stay below 256 to keep out of
    // its neighbour's bits. A missing style puts in TextStyle{} with bit 0 clear, which keeps it
    // apart from that same style set explicitly.
    add(field(font.style.has_value(), 0) | field(font.style.value_or(TextStyle{}), 8) | field(font.fontWeight, 16) |
        field(font.design, 24) | field(font.italic, 32) | field(font.monospacedDigits, 40));
    add(font.size);
  }
  void add(const StrokeStyle& stroke) {
    add(stroke.width), add(stroke.cap), add(stroke.join), add(stroke.miterLimit), add(stroke.dash),
        add(stroke.dashPhase);
  }
  void add(const Shadow& shadow) { add(shadow.color), add(shadow.radius), add(shadow.x), add(shadow.y); }
  void add(const TransitionEffect& effect) {
    add(effect.opacity), add(effect.scale), add(effect.anchor), add(effect.moveEdge), add(effect.offsetX),
        add(effect.offsetY);
  }
  void add(const Transition& transition) { add(transition.insertion), add(transition.removal); }
  void add(const Animation& animation) {
    add(animation.curve), add(animation.duration), add(animation.delay), add(animation.x1), add(animation.y1),
        add(animation.x2), add(animation.y2), add(animation.response), add(animation.damping),
        add(animation.repeatsForever), add(animation.autoreverses);
  }
  void add(const PressFeedback& feedback) { add(feedback.opacity), add(feedback.scale), add(feedback.animation); }
  void add(const TextRun& run) {
    add(run.text), add(run.weight), add(run.color), add(run.italic), add(run.strikethrough), add(run.underline),
        add(run.link);
  }
  void add(const GridColumn& column) { add(column.kind), add(column.minimum), add(column.maximum); }
  void add(const PickerOption& option) {
    add(option.value), add(option.title), add(option.symbol), add(option.underlined);
  }

  void add(const RareStyle& rare) {
    // These fields are added whether or not they are set, at a cost only views with a rareStyle
    // pay. A field that changes the printed result has to be listed here, or changing it would
    // leave the fingerprint as it was.
    add(rare.layoutPriority), add(rare.aspectRatio), add(rare.position), add(rare.zIndex), add(rare.tracking),
        add(rare.strikethroughColor), add(rare.textAlignment), add(rare.minimumScaleFactor), add(rare.selectable),
        add(rare.contentTransition), add(rare.symbolEffect), add(rare.symbolEffectValue), add(rare.widgetURL),
        add(rare.widgetAccentable), add(rare.widgetDesaturated), add(rare.tint), add(rare.borderFill),
        add(rare.clipShape), add(rare.shadow), add(rare.blur), add(rare.saturation), add(rare.mask), add(rare.glass),
        add(rare.pressFeedback), add(rare.glassShape), add(rare.accessibilityHint), add(rare.accessibilityValue),
        add(rare.accessibilitySelected), add(rare.help), add(rare.transition), add(rare.animation),
        add(rare.contentMargins), add(rare.rowInsets), add(rare.rowBackground), add(rare.navigationTitle);
  }

  // A modifier that is set adds its value and its bit in one word of the ones that are set,
  // added last; most views set a few, and an unset one costs a test.
  void add(const Style& style) {
    // The values carry no tag of their own, and this word says whose they are: a width of 10 and a
    // height of 10 add the same number, but then 4 (bit 2) or 8 (bit 3). Padding and font together
    // give 2 + 4096 = 4098. Each modifier needs a bit of its own below 64, and the numbers need
    // not follow the order of the tests.
    std::uint64_t present = 0;
    const auto has = [&present](int field) { present |= std::uint64_t{1} << field; };
    if (style.padding != EdgeInsets{}) has(1), add(style.padding);
    // A placement that holds nothing but neutral values adds no word and sets no bit, so it hashes
    // like a style without one. The neutral value is 1 for the scales and the perspective, and the
    // center for the anchor.
    if (style.placementStyle) {
      const PlacementStyle& placement = *style.placementStyle;
      if (placement.width) has(2), add(*placement.width);
      if (placement.height) has(3), add(*placement.height);
      if (placement.minWidth) has(4), add(*placement.minWidth);
      if (placement.maxWidth) has(5), add(*placement.maxWidth);
      if (placement.minHeight) has(6), add(*placement.minHeight);
      if (placement.maxHeight) has(7), add(*placement.maxHeight);
      if (placement.frameAlignment) has(8), add(*placement.frameAlignment);
      // The two offsets share a bit, so both are added when either is set: otherwise 5 across and
      // 5 down would look the same.
      if (placement.offsetX != 0 || placement.offsetY != 0) has(24), add(placement.offsetX), add(placement.offsetY);
      if (placement.rotationDegrees != 0) has(25), add(placement.rotationDegrees);
      if (placement.rotation3DDegrees != 0) has(26), add(placement.rotation3DDegrees);
      if (placement.perspective != 1) has(27), add(placement.perspective);
      if (placement.scale != 1) has(28), add(placement.scale);
      if (placement.horizontalScale != 1) has(45), add(placement.horizontalScale);
      if (placement.transformAnchor != UnitPoint::center()) has(29), add(placement.transformAnchor);
    }
    // For a plain flag the bit is the whole value, so nothing else is added.
    if (style.fixedWidth) has(9);
    if (style.fixedHeight) has(10);
    if (style.fillsContainerHeight) has(11);
    if (style.font) has(12), add(*style.font);
    if (style.weight) has(13), add(*style.weight);
    if (style.lineLimit != 0) has(14), add(style.lineLimit);
    if (style.strikethrough) has(15);
    if (style.underline) has(16);
    if (style.textCase != TextCase::automatic) has(17), add(style.textCase);
    if (style.monospacedDigits) has(18);
    if (style.foreground) has(19), add(*style.foreground);
    if (style.background) has(20), add(*style.background);
    // The outline's shape and border width count only where there is a background or a border to
    // draw with them. The border's fill itself comes in with the rare style below.
    if (style.background || (style.rareStyle && style.rareStyle->borderFill))
      has(21), add(style.outline().backgroundShape), add(style.outline().borderWidth);
    if (style.clipped) has(22);
    if (style.opacity) has(23), add(*style.opacity);
    // Hit testing is the one flag here that is marked when it is off.
    if (!style.hitTesting) has(30);
    if (style.compositingGroup) has(31);
    if (!style.accessibilityLabel.empty()) has(32), add(style.accessibilityLabel);
    if (style.accessibilityHidden) has(33);
    if (style.accessibilityCombine) has(34);
    if (style.accessibilityHeader) has(35);
    if (style.accessibilityLive) has(36);
    if (style.scrollIndicatorsHidden) has(37);
    if (style.bounceBasedOnSize) has(38);
    if (style.dismissesKeyboardOnScroll) has(39);
    if (style.anchorBottom) has(40);
    if (style.contentBackgroundHidden) has(41);
    if (style.rowSeparatorHidden) has(42);
    if (style.navigationBarHidden) has(43);
    if (style.interactiveDismissDisabled) has(46);
    if (style.rareStyle) has(44), add(*style.rareStyle);
    add(present);
  }

  // Functions cannot be compared, so a handler counts by its presence alone: a new closure in
  // place of an old one leaves the fingerprint unchanged. The settings beside a handler, such as
  // the drag distance or the accepted drop types, go in by value.
  void add(const Handlers& handlers) {
    std::uint64_t present = 0;
    const auto has = [&present](int field) { present |= std::uint64_t{1} << field; };
    if (handlers.tap) has(1);
    if (handlers.geometry) has(2);
    if (handlers.hover) has(3);
    if (handlers.drag) has(4), add(handlers.dragMinimumDistance);
    if (handlers.visible) has(5);
    if (handlers.shortcutAction) has(6), add(handlers.shortcut);
    if (handlers.magnify) has(7), add(handlers.magnifyMinimumDelta);
    if (handlers.drop) has(8), add(handlers.drop->acceptedTypes), add(handlers.drop->enabled);
    if (handlers.frame) has(9);
    add(present);
  }

  // What the printers read of a kind's payload, bindings included.
  void addPayload(const Node& node) {
    // The text, stack and group cases allow for a missing payload and then add nothing. The other
    // cases read theirs without a test, so a node of such a kind must carry the payload that
    // belongs to it.
    switch (node.kind) {
      case NodeKind::text:
        if (const auto* text = node.payloadAs<TextPayload>()) add(text->runs);
        return;
      case NodeKind::vstack:
      case NodeKind::hstack:
      case NodeKind::zstack:
      case NodeKind::lazyVStack:
      case NodeKind::viewThatFits:
        if (const auto* stack = node.payloadAs<StackPayload>()) {
          add(stack->spacing), add(stack->horizontal), add(stack->vertical), add(stack->alignment),
              add(stack->pinnedHeaders), add(stack->axis), add(stack->wraps), add(stack->lineSpacing);
        }
        return;
      case NodeKind::grid: {
        const auto* grid = node.payloadAs<GridPayload>();
        add(grid->columns), add(grid->horizontalSpacing), add(grid->verticalSpacing), add(grid->cellAlignment);
        return;
      }
      case NodeKind::shape: {
        const auto* shape = node.payloadAs<ShapePayload>();
        add(shape->shape), add(shape->fill), add(shape->fillRule), add(shape->strokeFill), add(shape->stroke),
            add(shape->strokeInside), add(shape->trimmed), add(shape->trimFrom), add(shape->trimTo);
        return;
      }
      case NodeKind::image: {
        const auto* image = node.payloadAs<ImagePayload>();
        add(image->url), add(image->mode), add(image->interpolation);
        return;
      }
      case NodeKind::spacer: add(node.payloadAs<SpacerPayload>()->minLength); return;
      case NodeKind::scroll: add(node.payloadAs<ScrollPayload>()->axis); return;
      case NodeKind::button: {
        const auto* button = node.payloadAs<ButtonPayload>();
        add(button->role), add(button->style);
        return;
      }
      case NodeKind::link: add(node.payloadAs<LinkPayload>()->url); return;
      // The binding is read at the moment of hashing, so a value that changed behind an otherwise
      // equal view gives another fingerprint. Text fields and the pickers below do the same.
      case NodeKind::toggle: add(node.payloadAs<TogglePayload>()->isOn.get()); return;
      case NodeKind::textField: {
        const auto* field = node.payloadAs<TextFieldPayload>();
        const TextFieldOptions& options = field->options;
        add(field->placeholder), add(field->text.get()), add(options.keyboard), add(options.contentType),
            add(options.capitalization), add(options.autocorrection), add(options.submitLabel), add(options.secure),
            add(options.lineLimit), add(options.alignment), add(options.placeholderColor);
        return;
      }
      case NodeKind::picker: {
        const auto* picker = node.payloadAs<PickerPayload>();
        add(picker->title), add(picker->selection.get()), add(picker->options), add(picker->style),
            add(picker->selectedFill), add(picker->selectedTitle);
        return;
      }
      case NodeKind::datePicker: {
        const auto* picker = node.payloadAs<DatePickerPayload>();
        add(picker->title), add(picker->value.get()), add(picker->components), add(picker->minimum),
            add(picker->maximum);
        return;
      }
      case NodeKind::colorPicker: {
        const auto* picker = node.payloadAs<ColorPickerPayload>();
        add(picker->title), add(picker->color.get());
        return;
      }
      case NodeKind::progress: add(node.payloadAs<ProgressPayload>()->fraction); return;
      case NodeKind::effect: {
        const auto* effect = node.payloadAs<EffectPayload>();
        add(effect->component), add(effect->parameters);
        return;
      }
      case NodeKind::menu: add(node.payloadAs<MenuPayload>()->keepsOpen); return;
      case NodeKind::measuredLayout: {
        const auto& placement = node.payloadAs<MeasuredLayoutPayload>()->placement;
        add(node.payloadAs<MeasuredLayoutPayload>()->idealWidth);
        // A layout with no placement adds just the false flag after its ideal width. With two
        // placed children the words are true, the height, 2, and then the origin and width of each
        // child in turn.
        add(placement.has_value());
        if (placement) {
          add(placement->height), add(static_cast<std::uint64_t>(placement->children.size()));
          for (const PlacedChild& child : placement->children) add(child.origin), add(child.maxWidth);
        }
        return;
      }
      case NodeKind::group:
        // An ordinary group has no glass payload and adds nothing here, while a glass container
        // adds a flag and its spacing.
        if (const auto* glassGroup = node.payloadAs<GlassEffectContainerPayload>()) add(true), add(glassGroup->spacing);
        return;
      // Other kinds count through their style, text, handlers and children. A kind whose payload
      // shapes what is printed needs a case above, or a change in that payload would go unnoticed.
      default: return;
    }
  }

private:
  static std::uint64_t mix(std::uint64_t lane, std::uint64_t word) {
    // Multiplying carries a difference upward only, so one in the top bits would stay there.
    // Adding the lane shifted down by 29 brings the high bits of earlier words back into the low
    // ones. The arithmetic is unsigned and wraps.
    return (lane ^ word) * 0x100000001b3ULL + (lane >> 29);
  }
  std::uint64_t current = 0x84222325cbf29ce4ULL;
  std::uint64_t other = 0x9e3779b97f4a7c15ULL;
};

// Tells the presentations whose content is drawn away from the view that carries them. A popover
// answers false here, so the caller tests for it separately.
bool drawsIntoTheLayer(AttachedRole role) {
  switch (role) {
    case AttachedRole::sheet:
    case AttachedRole::fullScreenCover:
    case AttachedRole::alert:
    case AttachedRole::confirmationDialog:
    case AttachedRole::fileImporter:
    case AttachedRole::destination: return true;
    default: return false;
  }
}

// Used for a node whose environment differs from its parent's and for the top of a subtree. A new
// environment value that affects printing has to be added here to count in both places.
void addEnvironment(Hasher& hasher, const Environment& environment) {
  hasher.add(environment.colorScheme), hasher.add(environment.standardThemeTrait),
      hasher.add(environment.widgetRenderingMode), hasher.add(environment.widgetFamily),
      hasher.add(environment.controlSize);
  hasher.add(environment.isWide), hasher.add(environment.systemVersion);
}

}  // namespace

// The children, the attached views and the toolbar items must have their fingerprints already.
// Environments are compared by address, so an equal copy counts as a different one and is hashed
// in full, as is the environment of a node with a null parent.
void fingerprintSubtree(ResolvedNode& resolved, const Environment* parentEnvironment) {
  const Node& node = *resolved.node;
  // The answer is cleared first because nodes are reused from render to render: the early returns
  // below must not leave the last render's fingerprint standing.
  resolved.fingerprint = 0;
  resolved.printsInPlace = false;
  // A tab view prints what the browser holds of its other tabs, which no subtree tells.
  if (node.kind == NodeKind::tabView) return;
  const Environment& environment = *resolved.environment;
  Hasher hasher;
  // The small facts of a node go in as one word: a node costs what the number of its words costs.
  const auto flag = [](bool value, int bit) { return static_cast<std::uint64_t>(value) << bit; };
  // The kind takes bits 0 to 7, the flags 8 to 13, the attached count starts at 16 and the child
  // count at 32. An enabled node with text, two children and its own environment gives kind + 256
  // + 8192 + (2 << 32). The flags for text, identity and handlers also say which of the optional
  // words follow, so absent ones can be left out. Of the lifecycle hooks, refresh alone counts.
  hasher.add(static_cast<std::uint64_t>(node.kind) | flag(!node.text.empty(), 8) | flag(!node.identity.empty(), 9) |
             flag(node.handlers != nullptr, 10) | flag(node.lifecycleHooks && node.lifecycleHooks->refresh, 11) |
             flag(&environment == parentEnvironment, 12) | flag(resolved.enabled, 13) |
             static_cast<std::uint64_t>(resolved.attached.size()) << 16 |
             static_cast<std::uint64_t>(resolved.children.size()) << 32);
  if (!node.text.empty()) hasher.add(node.text);
  if (!node.identity.empty()) hasher.add(node.identity);
  hasher.add(node.style);
  hasher.addPayload(node);
  if (node.handlers) hasher.add(*node.handlers);
  // A node that shares its parent's environment adds the flag above only.
  if (&environment != parentEnvironment) addEnvironment(hasher, environment);
  for (const ResolvedNode& child : resolved.children) {
    // A child without a fingerprint makes this node give up too, which in turn stops its parent.
    if (!child.printsInPlace) return;
    hasher.add(child.fingerprint);
  }
  for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
    // The attachment and its resolved view are matched by position, so both lists must have the
    // same order and `node.attached` must be at least as long.
    const Node::Attached& attached = node.attached[index];
    hasher.add(attached.role), hasher.add(attached.alignment), hasher.add(attached.spacing);
    const ResolvedNode& view = resolved.attached[index];
    if (drawsIntoTheLayer(attached.role) || attached.role == AttachedRole::popover) {
      // Shown presentations draw elsewhere; a hidden one draws nothing.
      if (!view.children.empty()) return;
      continue;
    }
    if (!view.printsInPlace) return;
    hasher.add(view.fingerprint);
  }
  // A stack prints the bar its pages gathered from the views below: the title the first of
  // them wrote, and their toolbar items in its bar rather than in place.
  if (node.kind == NodeKind::navigationStack) {
    // A stack with a pushed page gets no fingerprint, so it and the views around it cannot be
    // matched by one.
    if (resolved.pushedPage) return;
    hasher.add(resolved.barHidden);
    hasher.add(resolved.barTitle);
    hasher.add(static_cast<std::uint64_t>(resolved.toolbarItems.size()));
    for (const auto& [role, item] : resolved.toolbarItems) {
      // The items are nodes that live further down in the stack's subtree, which is why their
      // fingerprints are ready when the stack's turn comes.
      if (!item->printsInPlace) return;
      hasher.add(role), hasher.add(item->fingerprint);
    }
  }
  resolved.fingerprint = hasher.value();
  resolved.printsInPlace = true;
}

std::optional<std::uint64_t> subtreeFingerprint(const ResolvedNode& resolved,
                                                const std::unordered_map<std::string, Animation>& animations,
                                                std::span<const double> context) {
  // No value means that the subtree cannot be compared by fingerprint, which differs from a
  // fingerprint that happens to be 0.
  if (!resolved.printsInPlace) return std::nullopt;
  Hasher hasher;
  // The context values go in by position and without their count, so results are comparable when
  // callers pass the same number of values in the same order.
  for (double value : context) hasher.add(value);
  // The subtree's own fingerprint leaves out the environment it shares with its parent.
  addEnvironment(hasher, *resolved.environment);
  hasher.add(resolved.fingerprint);
  // The animations running inside the subtree, in any order: a sum of one word each.
  std::uint64_t running = 0;
  std::uint64_t count = 0;
  for (const auto& [path, animation] : animations) {
    if (!path.starts_with(resolved.path)) continue;
    // A shared prefix is not enough: for the subtree "r/v0/t1", the path "r/v0/t10" also starts
    // with it, but has '0' and not '/' at index 7. The path itself and "r/v0/t1/v0" both count.
    // The sizes are compared first, so the index stays inside the longer path.
    if (path.size() != resolved.path.size() && path[resolved.path.size()] != '/') continue;
    Hasher entry;
    entry.add(path), entry.add(animation);
    // Each animation has a hasher of its own, since a shared one would make the result depend on
    // the map's order. The sum may wrap, which does no harm to a hash.
    running += entry.value();
    ++count;
  }
  // The count goes in beside the sum, so sets of different size whose sums happen to agree still
  // add different words.
  hasher.add(count), hasher.add(running);
  return hasher.value();
}

}  // namespace quorvel
