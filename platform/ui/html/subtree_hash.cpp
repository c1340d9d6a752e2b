/*
 * Reduces a resolved view and what lies under it to one 64-bit number, or to no number when the
 * subtree holds something the walk refuses to cover. subtreeFingerprint() starts a Hasher with the
 * caller's context numbers, and addSubtree() then walks the tree depth first, feeding the same
 * Hasher by reference. The add() overloads break compound values down until single 64-bit words
 * reach the mixing step. Each word is mixed into the result of those before it, so the order of
 * the calls is part of the fingerprint. A refusal at any depth ends the walk, and the partly built
 * value is discarded.
 */
#include "platform/ui/html/subtree_hash.h"

#include <bit>
#include <iterator>
#include <functional>
#include <type_traits>
#include <variant>

namespace quorvel {

namespace {

// Holds the running value and knows how to feed it each type a view is made of. A field that
// affects the markup has to be added here when it is introduced, because two views differing only
// in a field left out get the same fingerprint.
class Hasher {
public:
  std::uint64_t value = 0x84222325cbf29ce4ULL;

  // The arithmetic is unsigned and wraps. A multiplication carries changes upward only, so the
  // upper bits of the previous value are shifted down and added, letting them affect the low bits
  // too. The right side is computed in full before the assignment, so the shift sees the old
  // value.
  void add(std::uint64_t word) { value = (value ^ word) * 0x100000001b3ULL + (value >> 29); }
  // Negative and positive zero compare equal but differ in their bits. Both are replaced by
  // positive zero, so they give the same word.
  void add(double number) { add(std::bit_cast<std::uint64_t>(number == 0 ? 0.0 : number)); }
  void add(bool flag) { add(static_cast<std::uint64_t>(flag ? 0x9e37 : 0x79b9)); }
  // The number is widened with its sign first, so -1 becomes a word of 64 one bits.
  void add(int number) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(number))); }
  void add(std::string_view text) {
    // The length goes in first, and an empty text adds nothing more. The standard promises equal
    // results from std::hash only within one run of a program, so fingerprints must not be stored
    // and compared with those of a later run.
    add(static_cast<std::uint64_t>(text.size()));
    if (!text.empty()) add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(text)));
  }
  void add(const std::string& text) { add(std::string_view(text)); }
  // Without this overload a character pointer would convert to bool in preference to a string
  // view, and all literals would add the same word.
  void add(const char* text) { add(std::string_view(text)); }
  template <class Enum>
    requires std::is_enum_v<Enum>
  void add(Enum item) {
    // The offset gives the enumerator with value 0 a word other than zero: 0 adds 0x51 and 3 adds
    // 0x54.
    add(static_cast<std::uint64_t>(item) + 0x51);
  }
  template <class T>
  void add(const std::optional<T>& item) {
    // The presence flag keeps an empty optional apart from one holding zero: the first adds one
    // word, the second adds the flag and then the zero.
    add(item.has_value());
    if (item) add(*item);
  }
  template <class T>
  void add(const std::vector<T>& items) {
    // The count marks where a list ends. Without it, the lists {a, b} and {c} would feed the same
    // words as {a} and {b, c}.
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
  void add(const GradientStop& stop) { add(stop.color), add(stop.location); }
  void add(const LinearGradient& gradient) { add(gradient.stops), add(gradient.start), add(gradient.end); }
  void add(const RadialGradient& gradient) {
    add(gradient.stops), add(gradient.center), add(gradient.startRadius), add(gradient.endRadius);
  }
  void add(const AngularGradient& gradient) { add(gradient.stops), add(gradient.center), add(gradient.startAngleDegrees); }
  void add(const Glass& glass) { add(glass.tint), add(glass.interactive); }
  void add(const Fill& fill) {
    // The index comes first, so two kinds of fill whose contents feed the same words still differ.
    // The visit picks the overload for the held alternative, so a new alternative needs a fitting
    // add().
    add(static_cast<std::uint64_t>(fill.index()));
    std::visit([this](const auto& item) { add(item); }, fill);
  }
  void add(const Shape& shape) {
    add(shape.kind), add(shape.cornerRadius), add(shape.topLeading), add(shape.topTrailing), add(shape.bottomLeading),
        add(shape.bottomTrailing);
    // A path is taken by its box and its data, not by its address, so a path rebuilt with the same
    // content on the next pass gives the same words.
    add(shape.path != nullptr);
    if (shape.path) add(shape.path->boxSize()), add(shape.path->svgData());
  }
  void add(const Font& font) {
    add(font.style), add(font.size), add(font.fontWeight), add(font.design), add(font.italic), add(font.monospacedDigits);
  }
  void add(const StrokeStyle& stroke) {
    add(stroke.width), add(stroke.cap), add(stroke.join), add(stroke.miterLimit), add(stroke.dash), add(stroke.dashPhase);
  }
  void add(const Shadow& shadow) { add(shadow.color), add(shadow.radius), add(shadow.x), add(shadow.y); }
  void add(const TransitionEffect& effect) {
    add(effect.opacity), add(effect.scale), add(effect.anchor), add(effect.moveEdge), add(effect.offsetX), add(effect.offsetY);
  }
  void add(const Transition& transition) { add(transition.insertion), add(transition.removal); }
  void add(const Animation& animation) {
    add(animation.curve), add(animation.duration), add(animation.delay), add(animation.x1), add(animation.y1),
        add(animation.x2), add(animation.y2), add(animation.response), add(animation.damping), add(animation.repeatsForever),
        add(animation.autoreverses);
  }
  void add(const TextRun& run) {
    add(run.text), add(run.weight), add(run.color), add(run.italic), add(run.strikethrough), add(run.underline), add(run.link);
  }
  void add(const GridColumn& column) { add(column.kind), add(column.minimum), add(column.maximum); }
  void add(const PickerOption& option) { add(option.value), add(option.title), add(option.symbol); }

  void add(const RareStyle& rare) {
    // These fields are added whether set or not, which costs many words. Style limits that cost by
    // coming here only when a view has a rare style at all.
    add(rare.layoutPriority), add(rare.aspectRatio), add(rare.position), add(rare.zIndex), add(rare.tracking),
        add(rare.strikethroughColor), add(rare.textAlignment), add(rare.minimumScaleFactor), add(rare.selectable),
        add(rare.contentTransition), add(rare.symbolEffect), add(rare.symbolEffectValue), add(rare.widgetURL),
        add(rare.widgetAccentable), add(rare.tint), add(rare.borderFill), add(rare.clipShape), add(rare.shadow), add(rare.blur),
        add(rare.saturation), add(rare.mask), add(rare.glass), add(rare.glassShape), add(rare.accessibilityHint),
        add(rare.accessibilityValue), add(rare.accessibilitySelected), add(rare.help), add(rare.transition),
        add(rare.animation), add(rare.contentMargins), add(rare.rowInsets), add(rare.rowBackground), add(rare.navigationTitle);
  }

  // Most modifiers are unset on most views: one word says which are set, and only
  // those add their values.
  void add(const Style& style) {
    // The background shape and the border width are added only for a style with a background or a
    // border fill.
    const bool boxed = style.background || (style.rareStyle && style.rareStyle->borderFill);
    // A flag's position is its bit number. Plain switches are told completely by their bit, while
    // the others have their values added further down. A style with nothing but a width sets bit
    // 1, so it adds the word 2 and then the width.
    const bool flags[] = {
        style.padding != EdgeInsets{}, style.width.has_value(), style.height.has_value(), style.minWidth.has_value(),
        style.maxWidth.has_value(), style.minHeight.has_value(), style.maxHeight.has_value(),
        style.frameAlignment.has_value(), style.fixedWidth, style.fixedHeight, style.fillsContainerHeight,
        style.font.has_value(), style.weight.has_value(), style.lineLimit != 0, style.strikethrough, style.underline,
        style.uppercase, style.monospacedDigits, style.foreground.has_value(), style.background.has_value(), boxed,
        style.clipped, style.opacity.has_value(), style.offsetX != 0 || style.offsetY != 0, style.rotationDegrees != 0,
        style.rotation3DDegrees != 0, style.perspective != 1, style.scale != 1, style.transformAnchor != UnitPoint::center(),
        style.hitTesting, style.compositingGroup, !style.accessibilityLabel.empty(), style.accessibilityHidden,
        style.accessibilityCombine, style.accessibilityHeader, style.accessibilityLive, style.scrollIndicatorsHidden,
        style.bounceBasedOnSize, style.dismissesKeyboardOnScroll, style.anchorBottom, style.contentBackgroundHidden,
        style.rowSeparatorHidden, style.navigationBarHidden, style.rareStyle != nullptr,
    };
    // A shift by 64 or more is undefined for a 64-bit word, so the build stops if the list
    // outgrows it.
    static_assert(std::size(flags) <= 64);
    std::uint64_t present = 0;
    for (std::size_t index = 0; index < std::size(flags); ++index) present |= static_cast<std::uint64_t>(flags[index]) << index;
    add(present);
    // Each condition from here on has to match the one behind its flag. If a bit were set but its
    // value not added, two styles with different values would look alike.
    if (style.padding != EdgeInsets{}) add(style.padding);
    // The lengths go in without saying which is which, because the word above already tells: a
    // width of 10 follows the word 2, a height of 10 the word 4.
    for (const std::optional<double>* length :
         {&style.width, &style.height, &style.minWidth, &style.maxWidth, &style.minHeight, &style.maxHeight})
      if (*length) add(**length);
    if (style.frameAlignment) add(*style.frameAlignment);
    if (style.font) add(*style.font);
    if (style.weight) add(*style.weight);
    if (style.lineLimit != 0) add(style.lineLimit);
    if (style.foreground) add(*style.foreground);
    if (style.background) add(*style.background);
    if (boxed) add(style.backgroundShape), add(style.borderWidth);
    if (style.opacity) add(*style.opacity);
    if (style.offsetX != 0 || style.offsetY != 0) add(style.offsetX), add(style.offsetY);
    if (style.rotationDegrees != 0) add(style.rotationDegrees);
    if (style.rotation3DDegrees != 0) add(style.rotation3DDegrees);
    if (style.perspective != 1) add(style.perspective);
    if (style.scale != 1) add(style.scale);
    if (style.transformAnchor != UnitPoint::center()) add(style.transformAnchor);
    if (!style.accessibilityLabel.empty()) add(style.accessibilityLabel);
    if (style.rareStyle) add(*style.rareStyle);
  }

  void add(const Handlers& handlers) {
    // Callables cannot be compared, so only their presence counts. Replacing one tap handler with
    // another leaves the fingerprint as it was, while adding or removing one changes it.
    const bool flags[] = {
        static_cast<bool>(handlers.tap), static_cast<bool>(handlers.geometry), static_cast<bool>(handlers.hover),
        static_cast<bool>(handlers.drag), static_cast<bool>(handlers.visible), static_cast<bool>(handlers.shortcutAction),
        static_cast<bool>(handlers.magnify), handlers.drop.has_value(),
    };
    std::uint64_t present = 0;
    for (std::size_t index = 0; index < std::size(flags); ++index) present |= static_cast<std::uint64_t>(flags[index]) << index;
    add(present);
    // The settings that go with a handler are added only when that handler is there, so a changed
    // drag distance has no effect on a view without a drag handler.
    if (handlers.drag) add(handlers.dragMinimumDistance);
    if (handlers.shortcutAction) add(handlers.shortcut);
    if (handlers.magnify) add(handlers.magnifyMinimumDelta);
    if (handlers.drop) add(handlers.drop->acceptedTypes), add(handlers.drop->enabled);
  }

  // What the printers read of a kind's payload, bindings included.
  void addPayload(const Node& node) {
    // The caller has added the kind already, so equal payload words under two different kinds do
    // not meet. A kind without a case adds nothing here and is told apart by its kind, text, style
    // and children.
    switch (node.kind) {
      case NodeKind::text:
        if (const auto* text = node.payloadAs<TextPayload>()) add(text->runs);
        return;
      case NodeKind::vstack: case NodeKind::hstack: case NodeKind::zstack: case NodeKind::lazyVStack:
      case NodeKind::viewThatFits:
        if (const auto* stack = node.payloadAs<StackPayload>()) {
          add(stack->spacing), add(stack->horizontal), add(stack->vertical), add(stack->alignment), add(stack->pinnedHeaders),
              add(stack->axis), add(stack->wraps), add(stack->lineSpacing);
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
            add(shape->strokeInside), add(shape->trimFrom), add(shape->trimTo);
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
      // Bindings are read at the moment of hashing, so a flipped toggle changes the fingerprint
      // even when the view around it was built identically.
      case NodeKind::toggle: add(node.payloadAs<TogglePayload>()->isOn.get()); return;
      case NodeKind::textField: {
        const auto* field = node.payloadAs<TextFieldPayload>();
        const TextFieldOptions& options = field->options;
        // The text being edited counts along with the options, so each change to the bound string
        // gives a different sequence of words.
        add(field->placeholder), add(field->text.get()), add(options.keyboard), add(options.contentType),
            add(options.capitalization), add(options.autocorrection), add(options.submitLabel), add(options.secure),
            add(options.lineLimit), add(options.alignment);
        return;
      }
      case NodeKind::picker: {
        const auto* picker = node.payloadAs<PickerPayload>();
        add(picker->title), add(picker->selection.get()), add(picker->options), add(picker->style);
        return;
      }
      case NodeKind::datePicker: {
        const auto* picker = node.payloadAs<DatePickerPayload>();
        add(picker->title), add(picker->value.get()), add(picker->components), add(picker->minimum), add(picker->maximum);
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
        // What counts is the outcome of the measuring: the height, then the origin and maximum
        // width of each child. A layout with no placement yet adds just the false flag.
        const auto& placement = node.payloadAs<MeasuredLayoutPayload>()->placement;
        add(placement.has_value());
        if (placement) {
          add(placement->height), add(static_cast<std::uint64_t>(placement->children.size()));
          for (const PlacedChild& child : placement->children) add(child.origin), add(child.maxWidth);
        }
        return;
      }
      default: return;
    }
  }
};

bool drawsIntoTheLayer(AttachedRole role) {
  // Roles that fall to the default are walked by addSubtree() as part of the view they are
  // attached to. The exception is popover, which the caller tests for separately.
  switch (role) {
    case AttachedRole::sheet: case AttachedRole::fullScreenCover: case AttachedRole::alert:
    case AttachedRole::confirmationDialog: case AttachedRole::fileImporter: case AttachedRole::destination:
      return true;
    default:
      return false;
  }
}

// `parentEnvironment`: the environment the caller has already added; a node that shares it adds a mark only.
bool addSubtree(Hasher& hasher, const ResolvedNode& resolved, const std::unordered_map<std::string, Animation>& animations,
                const Environment* parentEnvironment) {
  const Node& node = *resolved.node;
  // A false here travels up through the recursive calls, so one navigation stack or tab view at
  // any depth leaves all its ancestors without a fingerprint. Testing it first avoids adding the
  // node's own values for nothing.
  if (node.kind == NodeKind::navigationStack || node.kind == NodeKind::tabView) return false;
  hasher.add(node.kind);
  hasher.add(node.text);
  hasher.add(node.identity);
  hasher.add(node.style);
  hasher.addPayload(node);
  hasher.add(node.handlers != nullptr);
  if (node.handlers) hasher.add(*node.handlers);
  // Of the lifecycle hooks, only the presence of a refresh action is counted.
  hasher.add(static_cast<bool>(node.lifecycleHooks && node.lifecycleHooks->refresh));
  const Environment& environment = *resolved.environment;
  // Environments are compared by address. A child sharing its parent's object adds a single true,
  // while one with its own object adds false and then the values, even if they are equal. The
  // starting node has no parent environment, so its values go in.
  hasher.add(&environment == parentEnvironment);
  if (&environment != parentEnvironment) {
    hasher.add(environment.colorScheme), hasher.add(environment.standardThemeTrait), hasher.add(environment.widgetRenderingMode),
        hasher.add(environment.controlSize);
    hasher.add(environment.isWide), hasher.add(environment.systemVersion);
  }
  hasher.add(resolved.enabled);
  // With an empty map the lookups are skipped and no word is added. Otherwise each visited node
  // adds whether an animation runs at its path, followed by that animation if there is one.
  if (!animations.empty()) {
    auto running = animations.find(resolved.path);
    hasher.add(running != animations.end());
    if (running != animations.end()) hasher.add(running->second);
  }
  // The count fixes the shape of the tree: a node with two children differs from a node whose one
  // child has a child of its own.
  hasher.add(static_cast<std::uint64_t>(resolved.children.size()));
  for (const ResolvedNode& child : resolved.children)
    if (!addSubtree(hasher, child, animations, &environment)) return false;
  hasher.add(static_cast<std::uint64_t>(resolved.attached.size()));
  for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
    // The two lists run in parallel: entry 0 of the node describes the view at entry 0 of the
    // resolved list. The node's list must therefore have the same order and at least as many
    // entries.
    const Node::Attached& attached = node.attached[index];
    hasher.add(attached.role), hasher.add(attached.alignment), hasher.add(attached.spacing);
    const ResolvedNode& view = resolved.attached[index];
    if (drawsIntoTheLayer(attached.role) || attached.role == AttachedRole::popover) {
      // Shown presentations draw elsewhere; a hidden one draws nothing.
      if (!view.children.empty()) return false;
      // A hidden presentation still counts through its role, alignment and spacing, which were
      // added above.
      continue;
    }
    if (!addSubtree(hasher, view, animations, &environment)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::uint64_t> subtreeFingerprint(const ResolvedNode& resolved,
                                                const std::unordered_map<std::string, Animation>& animations,
                                                std::span<const double> context) {
  Hasher hasher;
  // The context goes in ahead of the tree, so the same subtree under other context numbers gets
  // another fingerprint. The order of the numbers matters as well.
  for (double value : context) hasher.add(value);
  // No parent environment is passed, which makes the starting node add its own in full. The Hasher
  // may already hold part of the tree when the walk refuses, so its value must not be used then.
  if (!addSubtree(hasher, resolved, animations, nullptr)) return std::nullopt;
  return hasher.value;
}

}  // namespace quorvel
