#include "platform/ui/html/html_renderer.h"

#include <array>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/ui/view/css_format.h"
#include "platform/ui/html/subtree_hash.h"
#include "platform/ui/html/symbol_table.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// Text attributes the platform passes down to every text below a view, which CSS
// does not inherit through flex items on its own.
struct HtmlRenderer::Inherited {
  int lineLimit = 0;
  bool strikethrough = false;
  std::optional<Color> strikethroughColor;
  bool underline = false;
  std::optional<HorizontalAlignment> textAlignment;
  std::optional<double> minimumScaleFactor;
  Axis parentAxis = Axis::vertical;
  bool pinnedHeaders = false;
  // The appearance and widget rendering mode the nearest element above says (presentations
  // are drawn in a layer of their own, outside the elements that mark them).
  std::optional<ColorScheme> scheme;
  std::optional<WidgetRenderingMode> renderingMode;
};

void appendEscaped(std::string& out, std::string_view text) {
  static constexpr auto isSpecial = [] {
    std::array<bool, 256> special{};
    for (unsigned char character : std::string_view("&<>\"'")) special[character] = true;
    return special;
  }();
  // Runs without a special character go in whole; most texts are one such run.
  std::size_t runStart = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (!isSpecial[static_cast<unsigned char>(text[index])]) continue;
    const char* entity = nullptr;
    switch (text[index]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      default: entity = "&#39;"; break;
    }
    out.append(text.data() + runStart, index - runStart);
    out += entity;
    runStart = index + 1;
  }
  out.append(text.data() + runStart, text.size() - runStart);
}

namespace {

void attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendEscaped(out, value);
  out += '"';
}

const char* justify(HorizontalAlignment alignment) {
  switch (alignment) {
    case HorizontalAlignment::leading: return "flex-start";
    case HorizontalAlignment::center: return "center";
    case HorizontalAlignment::trailing: return "flex-end";
  }
  return "center";
}

const char* align(VerticalAlignment alignment) {
  switch (alignment) {
    case VerticalAlignment::top: return "flex-start";
    case VerticalAlignment::center: return "center";
    case VerticalAlignment::bottom: return "flex-end";
    case VerticalAlignment::firstTextBaseline: return "baseline";
  }
  return "center";
}

const char* controlSizeClass(ControlSize size) {
  switch (size) {
    case ControlSize::mini: return "cs-mini";
    case ControlSize::small: return "cs-small";
    case ControlSize::regular: return "";
    case ControlSize::large: return "cs-large";
    case ControlSize::extraLarge: return "cs-xl";
  }
  return "";
}

bool isControl(NodeKind kind) {
  switch (kind) {
    case NodeKind::button: case NodeKind::toggle: case NodeKind::textField: case NodeKind::picker:
    case NodeKind::datePicker: case NodeKind::colorPicker: case NodeKind::progress:
      return true;
    default:
      return false;
  }
}

const char* contentTransitionName(ContentTransition transition) {
  switch (transition) {
    case ContentTransition::identity: return "";
    case ContentTransition::opacity: return "opacity";
    case ContentTransition::numericText: return "numericText";
    case ContentTransition::numericTextCountingDown: return "numericTextDown";
    case ContentTransition::symbolReplace: return "symbolReplace";
  }
  return "";
}

std::string fileAccept(const std::vector<FileType>& types) {
  std::string accept;
  for (FileType type : types) {
    if (type == FileType::any) return {};
    if (!accept.empty()) accept += ',';
    accept += type == FileType::image ? "image/*" : "application/pdf";
  }
  return accept;
}

std::string fileTypeNames(const std::vector<FileType>& types) {
  std::string names;
  for (FileType type : types) {
    if (!names.empty()) names += ',';
    names += type == FileType::image ? "image" : type == FileType::pdf ? "pdf" : "any";
  }
  return names;
}

const char* textAlign(HorizontalAlignment alignment) {
  switch (alignment) {
    case HorizontalAlignment::leading: return "left";
    case HorizontalAlignment::center: return "center";
    case HorizontalAlignment::trailing: return "right";
  }
  return "left";
}

bool isBoxShape(const Shape& shape) { return shape.kind != Shape::Kind::path; }

std::string materialClass(Material material) {
  switch (material) {
    case Material::ultraThin: return "mat-ultrathin";
    case Material::thin: return "mat-thin";
    case Material::regular: return "mat-regular";
    case Material::thick: return "mat-thick";
    case Material::bar: return "mat-bar";
  }
  return "mat-regular";
}

// The element a view draws as, with its classes and inline style, gathered before the tag is written.
struct Element {
  const char* tag = "div";
  std::string classes;
  std::string style;
  std::string attributes;
  bool keyed = false;

  void addClass(std::string_view name) {
    if (!classes.empty()) classes += ' ';
    classes += name;
  }
  void css(std::string_view declaration) { style += declaration; }
};

// Elements are reused by depth from one render to the next, so their strings keep their capacity.
thread_local std::vector<std::unique_ptr<Element>> elementPool;
thread_local std::size_t elementDepth = 0;

class PooledElement {
public:
  PooledElement() {
    if (elementPool.size() <= elementDepth) elementPool.push_back(std::make_unique<Element>());
    element = elementPool[elementDepth++].get();
    element->tag = "div";
    element->classes.clear();
    element->style.clear();
    element->attributes.clear();
    element->keyed = false;
  }
  ~PooledElement() { --elementDepth; }
  PooledElement(const PooledElement&) = delete;
  PooledElement& operator=(const PooledElement&) = delete;
  Element& operator*() { return *element; }

private:
  Element* element;
};

struct ShadowList {
  std::string value;
  void add(const std::string& shadow) {
    if (!value.empty()) value += ',';
    value += shadow;
  }
};

void applyFrame(Element& element, const Style& style, bool flexContainerColumn) {
  if (style.width) element.css("width:" + cssPixels(*style.width) + ";flex-shrink:0;");
  if (style.height) element.css("height:" + cssPixels(*style.height) + ";flex-shrink:0;");
  if (style.minWidth) element.css("min-width:" + cssPixels(*style.minWidth) + ";");
  if (style.minHeight) element.css("min-height:" + cssPixels(*style.minHeight) + ";");
  if (style.maxWidth) {
    element.addClass("fw");
    if (std::isfinite(*style.maxWidth)) element.css("max-width:" + cssPixels(*style.maxWidth) + ";");
  }
  if (style.maxHeight) {
    element.addClass("fh");
    if (std::isfinite(*style.maxHeight)) element.css("max-height:" + cssPixels(*style.maxHeight) + ";");
  }
  if (style.frameAlignment) {
    const Alignment alignment = *style.frameAlignment;
    if (flexContainerColumn) {
      element.css(std::string("justify-content:") + align(alignment.vertical) + ";align-items:" + justify(alignment.horizontal) + ";");
    } else {
      element.css(std::string("display:flex;justify-content:") + justify(alignment.horizontal) + ";align-items:" +
                  align(alignment.vertical) + ";");
    }
  }
  if (style.rare().aspectRatio) element.css("aspect-ratio:" + cssNumber(*style.rare().aspectRatio) + ";");
  if (style.fixedWidth || (style.rare().layoutPriority && *style.rare().layoutPriority > 0)) element.css("flex-shrink:0;");
  if (style.fixedWidth) element.css("white-space:nowrap;");
  if (style.fillsContainerHeight) element.addClass("fillh");
}

void applyDecoration(Element& element, const Style& style, const Environment& environment, ShadowList& shadows) {
  if (style.background) {
    if (const auto* material = std::get_if<Material>(&*style.background)) {
      element.addClass(materialClass(*material));
    } else if (const auto* glass = std::get_if<Glass>(&*style.background)) {
      element.addClass(environment.systemVersion >= 26 ? "glass" : "mat-regular");
      if (glass->tint.alpha > 0) element.css("--glass-tint:" + cssColor(glass->tint) + ";");
    } else {
      element.css("background:" + cssBackground(*style.background, environment.colorTraits()) + ";");
    }
  }
  const Shape* radiusShape = nullptr;
  if (style.background || style.rare().borderFill) radiusShape = &style.backgroundShape;
  if (style.rare().clipShape) radiusShape = &*style.rare().clipShape;
  if (radiusShape && isBoxShape(*radiusShape)) {
    const std::string radius = radiusShape->cssRadius();
    if (!radius.empty()) element.css("border-radius:" + radius + ";");
  }
  if (style.rare().borderFill) shadows.add("inset 0 0 0 " + cssPixels(style.borderWidth) + " " + cssColor(*style.rare().borderFill, environment.colorTraits()));
  if (style.rare().clipShape) {
    if (style.rare().clipShape->kind == Shape::Kind::path) element.css("clip-path:path('" + style.rare().clipShape->svgOutline({}) + "');");
    else element.css("overflow:hidden;");
  }
  if (style.clipped) element.css("overflow:hidden;");
  if (style.rare().mask) {
    const std::string mask = cssBackground(*style.rare().mask, environment.colorTraits());
    element.css("-webkit-mask-image:" + mask + ";mask-image:" + mask + ";");
  }
  if (style.rare().glass) {
    element.addClass(environment.systemVersion >= 26 ? "glass" : "mat-regular");
    if (style.rare().glass->tint.alpha > 0) element.css("--glass-tint:" + cssColor(style.rare().glass->tint) + ";");
    const std::string radius = style.rare().glassShape.cssRadius();
    if (!radius.empty()) element.css("border-radius:" + radius + ";");
  }
}

void applyEffects(Element& element, const Style& style, ShadowList& shadows, bool hasBox) {
  std::string filters;
  if (style.rare().shadow) {
    const Shadow& shadow = *style.rare().shadow;
    const std::string value = cssPixels(shadow.x) + " " + cssPixels(shadow.y) + " " + cssPixels(shadow.radius) + " " + cssColor(shadow.color);
    if (hasBox) shadows.add(value);
    else filters += "drop-shadow(" + value + ") ";
  }
  if (style.rare().blur) filters += "blur(" + cssPixels(*style.rare().blur) + ") ";
  if (style.rare().saturation) filters += "saturate(" + cssNumber(*style.rare().saturation) + ") ";
  if (!filters.empty()) element.css("filter:" + filters + ";");
  if (!shadows.value.empty()) element.css("box-shadow:" + shadows.value + ";");
  if (style.opacity) element.css("opacity:" + cssNumber(*style.opacity) + ";");
  std::string transform;
  if (style.offsetX != 0 || style.offsetY != 0)
    transform += "translate(" + cssPixels(style.offsetX) + "," + cssPixels(style.offsetY) + ") ";
  if (style.rotation3DDegrees != 0)
    transform += "perspective(" + cssPixels(600 / std::max(style.perspective, 0.01)) + ") rotateY(" + cssNumber(style.rotation3DDegrees) + "deg) ";
  if (style.rotationDegrees != 0) transform += "rotate(" + cssNumber(style.rotationDegrees) + "deg) ";
  if (style.scale != 1) transform += "scale(" + cssNumber(style.scale) + ") ";
  if (style.rare().position) {
    element.css("position:absolute;left:" + cssPixels(style.rare().position->x) + ";top:" + cssPixels(style.rare().position->y) + ";");
    transform = "translate(-50%,-50%) " + transform;
  }
  if (!transform.empty()) {
    element.css("transform:" + transform + ";");
    if (style.transformAnchor != UnitPoint::center())
      element.css("transform-origin:" + cssNumber(style.transformAnchor.x * 100) + "% " + cssNumber(style.transformAnchor.y * 100) + "%;");
  }
  if (style.rare().zIndex) element.css("z-index:" + cssNumber(*style.rare().zIndex) + ";position:relative;");
  if (!style.hitTesting) element.css("pointer-events:none;");
  if (style.compositingGroup) element.css("isolation:isolate;");
}

void applyInheritedStyle(Element& element, const Style& style, ColorTraits traits) {
  if (style.font) element.css(style.font->css());
  if (style.weight) element.css("font-weight:" + std::to_string(cssWeight(*style.weight)) + ";");
  if (style.foreground) element.css("color:" + cssColor(*style.foreground, traits) + ";");
  if (style.rare().tint) {
    const std::string tint = cssColor(style.rare().tint->resolved(traits));
    element.css("--tint:" + tint + ";accent-color:" + tint + ";");
  }
  if (style.rare().tracking) element.css("letter-spacing:" + cssPixels(*style.rare().tracking) + ";");
  if (style.uppercase) element.css("text-transform:uppercase;");
  if (style.monospacedDigits) element.css("font-variant-numeric:tabular-nums;");
  if (style.rare().selectable) element.css(*style.rare().selectable ? "user-select:text;" : "user-select:none;");
}

void applyAccessibility(Element& element, const Style& style) {
  if (!style.accessibilityLabel.empty()) attribute(element.attributes, "aria-label", style.accessibilityLabel);
  if (!style.rare().accessibilityHint.empty()) attribute(element.attributes, "aria-description", style.rare().accessibilityHint);
  if (!style.rare().accessibilityValue.empty()) attribute(element.attributes, "aria-valuetext", style.rare().accessibilityValue);
  if (style.accessibilityHidden) attribute(element.attributes, "aria-hidden", "true");
  if (style.accessibilityCombine) attribute(element.attributes, "role", "group");
  if (style.accessibilityHeader) attribute(element.attributes, "role", "heading");
  if (style.rare().accessibilitySelected) attribute(element.attributes, "aria-selected", *style.rare().accessibilitySelected ? "true" : "false");
  if (style.accessibilityLive) attribute(element.attributes, "aria-live", "polite");
  if (!style.rare().help.empty()) attribute(element.attributes, "title", style.rare().help);
}

void openTag(std::string& out, const Element& element) {
  out += '<';
  out += element.tag;
  if (!element.classes.empty()) attribute(out, "class", element.classes);
  if (!element.style.empty()) attribute(out, "style", element.style);
  out += element.attributes;
  out += '>';
}

void closeTag(std::string& out, const Element& element) {
  out += "</";
  out += element.tag;
  out += '>';
}

bool isLayoutTransparent(NodeKind kind) {
  return kind == NodeKind::group || kind == NodeKind::component || kind == NodeKind::empty;
}

bool hasInheritedStyle(const Style& style) {
  return style.font || style.weight || style.foreground || style.rare().tint || style.rare().tracking || style.uppercase ||
         style.monospacedDigits || style.rare().selectable;
}

void logUnknownSymbol(Log& log, const std::string& name) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  std::lock_guard lock(mutex);
  if (logged.insert(name).second) log.error("no icon for the system symbol \"" + name + "\"; drawing a placeholder");
}

std::string gridColumns(const GridPayload& grid) {
  std::string columns;
  for (const GridColumn& column : grid.columns) {
    if (!columns.empty()) columns += ' ';
    const std::string maximum = std::isfinite(column.maximum) ? cssPixels(column.maximum) : "1fr";
    switch (column.kind) {
      case GridColumn::Kind::fixed: columns += cssPixels(column.minimum); break;
      case GridColumn::Kind::flexible: columns += "minmax(" + cssPixels(column.minimum) + "," + maximum + ")"; break;
      case GridColumn::Kind::adaptive:
        columns += "repeat(auto-fill,minmax(" + cssPixels(column.minimum) + "," + maximum + "))";
        break;
    }
  }
  return columns;
}

void renderShapeSvg(std::string& out, const ShapePayload& shape, const Style& style, ColorTraits traits) {
  const Shape& outline = shape.shape;
  const double strokeWidth = shape.strokeFill ? shape.stroke.width : 0;
  const double inset = shape.strokeInside ? strokeWidth / 2 : 0;
  std::string paint;
  paint += " fill=\"";
  if (shape.fill && !shape.strokeFill) appendEscaped(paint, cssColor(*shape.fill, traits));
  else paint += "none";
  paint += '"';
  if (shape.fillRule == FillRule::evenOdd) paint += " fill-rule=\"evenodd\"";
  if (shape.strokeFill) {
    attribute(paint, "stroke", cssColor(*shape.strokeFill, traits));
    attribute(paint, "stroke-width", cssNumber(strokeWidth));
    static constexpr const char* caps[] = {"butt", "round", "square"};
    static constexpr const char* joins[] = {"miter", "round", "bevel"};
    attribute(paint, "stroke-linecap", caps[static_cast<int>(shape.stroke.cap)]);
    attribute(paint, "stroke-linejoin", joins[static_cast<int>(shape.stroke.join)]);
    attribute(paint, "stroke-miterlimit", cssNumber(shape.stroke.miterLimit));
  }
  const bool trimmed = shape.trimmed;
  // A trim is inline style, so the page animates it like any other changed property; an
  // empty one is hidden, since a round cap would still draw a dot.
  std::string trim;
  if (trimmed) {
    paint += " pathLength=\"1\"";
    trim = "stroke-dasharray:" + cssNumber(std::max(0.0, shape.trimTo - shape.trimFrom)) + " 1;stroke-dashoffset:" +
           cssNumber(-shape.trimFrom) + ";";
    if (shape.trimTo <= shape.trimFrom) trim += "visibility:hidden;";
  } else if (!shape.stroke.dash.empty()) {
    std::string dash;
    for (double length : shape.stroke.dash) dash += (dash.empty() ? "" : " ") + cssNumber(length);
    attribute(paint, "stroke-dasharray", dash);
    if (shape.stroke.dashPhase != 0) attribute(paint, "stroke-dashoffset", cssNumber(shape.stroke.dashPhase));
  }
  const std::string in = cssPixels(inset);
  const std::string shrink = "calc(100% - " + cssPixels(2 * inset) + ")";
  switch (outline.kind) {
    case Shape::Kind::path: {
      const Path empty;
      const Path& path = outline.path ? *outline.path : empty;
      const Size box = path.boxSize();
      out += "<svg class=\"shp-svg\" viewBox=\"0 0 " + cssNumber(box.width) + " " + cssNumber(box.height) +
             "\" preserveAspectRatio=\"none\"><path vector-effect=\"non-scaling-stroke\" d=\"" + path.svgData() + "\"" + paint +
             (trim.empty() ? "" : " style=\"" + trim + "\"") + "/></svg>";
      return;
    }
    case Shape::Kind::circle:
      out += "<svg class=\"shp-svg\"><circle style=\"cx:50%;cy:50%;r:calc(50% - " + in + ");" + trim + "\"" + paint + "/></svg>";
      return;
    case Shape::Kind::ellipse:
      out += "<svg class=\"shp-svg\"><ellipse style=\"cx:50%;cy:50%;rx:calc(50% - " + in + ");ry:calc(50% - " + in + ");" + trim + "\"" +
             paint + "/></svg>";
      return;
    default: {
      double radius = outline.cornerRadius;
      if (outline.kind == Shape::Kind::capsule) radius = style.height ? *style.height / 2 : 9999;
      out += "<svg class=\"shp-svg\"><rect style=\"x:" + in + ";y:" + in + ";width:" + shrink + ";height:" + shrink +
             ";rx:" + cssPixels(std::max(0.0, radius - inset)) + ";" + trim + "\"" + paint + "/></svg>";
    }
  }
}

// Whether the view takes all the width (height) it is offered: a modifier's box around such a
// view (its padding, say) does too, as it does on the platform.
bool grows(const ResolvedNode& resolved, Axis axis) {
  const Style& style = resolved.node->style;
  const bool horizontal = axis == Axis::horizontal;
  if (horizontal ? style.width : style.height) return false;
  if ((horizontal ? style.maxWidth : style.maxHeight) || resolved.node->kind == NodeKind::shape) return true;
  return resolved.node->kind == NodeKind::box && resolved.children.size() == 1 && grows(resolved.children.front(), axis);
}

// Marks for widgets, control sizes, context menus and forced appearances; out of line, so that
// renderNode, which every view passes through, stays small.
[[gnu::noinline]] void markWidgetsAndAppearance(Element& element, HtmlRenderer::Inherited& childInherited,
                                                const HtmlRenderer::Inherited& inherited, const ResolvedNode& resolved,
                                                bool opensWidgetURL) {
  const Node& node = *resolved.node;
  const Style& style = node.style;
  if (opensWidgetURL && !(node.handlers && node.handlers->tap)) attribute(element.attributes, "data-tap", "");
  if (style.rareStyle && style.rareStyle->widgetAccentable) element.addClass(*style.rareStyle->widgetAccentable ? "w-acc" : "w-plain");
  if (isControl(node.kind)) {
    const char* size = controlSizeClass(resolved.environment->controlSize);
    if (*size) element.addClass(size);
  }
  if (!node.attached.empty() &&
      std::any_of(node.attached.begin(), node.attached.end(), [](const Node::Attached& attached) { return attached.role == AttachedRole::contextMenu; }))
    attribute(element.attributes, "data-context-menu", "");
  if (inherited.scheme != resolved.environment->colorScheme) {
    attribute(element.attributes, "data-scheme", resolved.environment->colorScheme == ColorScheme::dark ? "dark" : "light");
    childInherited.scheme = resolved.environment->colorScheme;
  }
  const WidgetRenderingMode mode = resolved.environment->widgetRenderingMode;
  if (inherited.renderingMode.value_or(WidgetRenderingMode::fullColor) != mode) {
    attribute(element.attributes, "data-rendering", mode == WidgetRenderingMode::accented ? "accented" : mode == WidgetRenderingMode::vibrant ? "vibrant" : "fullColor");
    childInherited.renderingMode = mode;
  }
}

// Negative padding lets the content reach past the view's frame (a ring drawn around an
// avatar); CSS has no negative padding, and a negative margin has that effect on the layout.
void applyPadding(Element& element, const EdgeInsets& padding) {
  const auto side = [](double amount, bool outward) { return cssPixels(outward ? std::min(amount, 0.0) : std::max(amount, 0.0)); };
  const auto sides = [&](bool outward) {
    return side(padding.top, outward) + " " + side(padding.trailing, outward) + " " + side(padding.bottom, outward) + " " +
           side(padding.leading, outward);
  };
  const bool inward = padding.top > 0 || padding.leading > 0 || padding.bottom > 0 || padding.trailing > 0;
  const bool outward = padding.top < 0 || padding.leading < 0 || padding.bottom < 0 || padding.trailing < 0;
  if (inward) element.css("padding:" + sides(false) + ";");
  if (outward) element.css("margin:" + sides(true) + ";");
}

// The page draws the pressed look with :active, so a press needs no round trip.
[[gnu::noinline]] void markPressFeedback(Element& element, const PressFeedback& feedback) {
  element.addClass("press");
  element.css("--press-o:" + cssNumber(feedback.opacity) + ";--press-s:" + cssNumber(feedback.scale) + ";");
  if (feedback.animation)
    element.css("--press-d:" + cssNumber(feedback.animation->playDuration()) + "s;--press-e:" + feedback.animation->cssEasing() + ";");
}

[[gnu::noinline]] void markContentChanges(Element& element, const RareStyle& rare) {
  if (rare.contentTransition != ContentTransition::identity)
    attribute(element.attributes, "data-content-transition", contentTransitionName(rare.contentTransition));
  if (rare.symbolEffect) {
    attribute(element.attributes, "data-symbol-effect", "bounce");
    attribute(element.attributes, "data-effect-value", rare.symbolEffectValue);
  }
}

}  // namespace

RenderedPage HtmlRenderer::render(const ResolvedTree& tree, const std::unordered_map<std::string, Animation>& running) {
  RenderedPage page;
  render(tree, running, page);
  return page;
}

void HtmlRenderer::render(const ResolvedTree& tree, const std::unordered_map<std::string, Animation>& running, RenderedPage& page) {
  animations = &running;
  ++renders;
  layer.clear();
  page.app.clear();
  page.app.reserve(lastAppSize + lastAppSize / 8 + 4096);
  Inherited inherited;
  inherited.scheme = tree.root->environment->colorScheme;
  page.scheme = *inherited.scheme == ColorScheme::dark ? "dark" : "light";
  renderNode(page.app, *tree.root, inherited);
  // The page's old layer becomes the next render's scratch, so neither buffer is given back.
  page.layer.swap(layer);
  layer.clear();
  lastAppSize = page.app.size();
  std::erase_if(printed, [this](const auto& entry) { return entry.second.render != renders; });
}

void HtmlRenderer::renderChildren(std::string& out, const ResolvedNode& resolved, const Inherited& inherited) {
  for (const ResolvedNode& child : resolved.children) renderNode(out, child, inherited);
}

void HtmlRenderer::renderNode(std::string& out, const ResolvedNode& resolved, const Inherited& inherited) {
  if (resolved.node->identity.empty()) return renderFresh(out, resolved, inherited);
  const double none = -1;
  const auto code = [](auto value) { return static_cast<double>(static_cast<int>(value)); };
  const double context[] = {
      code(inherited.lineLimit), code(inherited.strikethrough),
      inherited.strikethroughColor ? inherited.strikethroughColor->red : none,
      inherited.strikethroughColor ? inherited.strikethroughColor->green : none,
      inherited.strikethroughColor ? inherited.strikethroughColor->blue : none,
      inherited.strikethroughColor ? inherited.strikethroughColor->alpha : none,
      code(inherited.underline), inherited.textAlignment ? code(*inherited.textAlignment) : none,
      inherited.minimumScaleFactor.value_or(none), code(inherited.parentAxis), code(inherited.pinnedHeaders),
      inherited.scheme ? code(*inherited.scheme) : none, inherited.renderingMode ? code(*inherited.renderingMode) : none,
  };
  const std::optional<std::uint64_t> fingerprint = subtreeFingerprint(resolved, *animations, context);
  if (!fingerprint) return renderFresh(out, resolved, inherited);
  auto [entry, added] = printed.try_emplace(resolved.path);
  CachedHtml& cached = entry->second;
  cached.render = renders;
  if (!added && cached.fingerprint == *fingerprint) {
    out += cached.html;
    return;
  }
  const std::size_t start = out.size();
  renderFresh(out, resolved, inherited);
  cached.fingerprint = *fingerprint;
  cached.html.assign(out, start);
}

void HtmlRenderer::renderFresh(std::string& out, const ResolvedNode& resolved, const Inherited& parentInherited) {
  const Node& node = *resolved.node;
  const Style& style = node.style;
  Inherited inherited = parentInherited;
  if (style.lineLimit) inherited.lineLimit = style.lineLimit;
  if (style.strikethrough) {
    inherited.strikethrough = true;
    inherited.strikethroughColor = style.rare().strikethroughColor;
  }
  if (style.underline) inherited.underline = true;
  if (style.rare().textAlignment) inherited.textAlignment = style.rare().textAlignment;
  if (style.rare().minimumScaleFactor) inherited.minimumScaleFactor = style.rare().minimumScaleFactor;

  if (isLayoutTransparent(node.kind)) {
    const auto* glassGroup = node.payloadAs<GlassEffectContainerPayload>();
    const bool wraps = hasInheritedStyle(style) || glassGroup;
    Element element;
    if (wraps) {
      element.css("display:contents;");
      applyInheritedStyle(element, style, resolved.environment->colorTraits());
      if (glassGroup) {
        element.addClass("glass-group");
        if (glassGroup->spacing) attribute(element.attributes, "data-glass-spacing", cssNumber(*glassGroup->spacing));
      }
      openTag(out, element);
    }
    renderChildren(out, resolved, inherited);
    for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
      const AttachedRole role = resolved.roleOf(index);
      if (!resolved.attached[index].children.empty()) renderPresentation(resolved.attached[index], role, inherited);
    }
    if (wraps) closeTag(out, element);
    return;
  }

  PooledElement pooled;
  Element& element = *pooled;
  const bool stacks = node.kind == NodeKind::vstack || node.kind == NodeKind::hstack || node.kind == NodeKind::zstack ||
                      node.kind == NodeKind::lazyVStack || node.kind == NodeKind::viewThatFits;
  const auto* stack = stacks ? node.payloadAs<StackPayload>() : nullptr;
  bool columnContainer = false;
  Inherited childInherited = inherited;
  const bool refreshes = node.lifecycleHooks && node.lifecycleHooks->refresh;
  const auto* link = node.kind == NodeKind::link ? node.payloadAs<LinkPayload>() : nullptr;
  const bool appLink = link && views::opensInApp(link->url);
  const bool opensWidgetURL = style.rareStyle && !style.rareStyle->widgetURL.empty();
  const bool interactive = resolved.node->handlers != nullptr || refreshes || node.kind == NodeKind::textField || appLink ||
                           node.kind == NodeKind::camera || opensWidgetURL ||
                           node.kind == NodeKind::toggle || node.kind == NodeKind::picker ||
                           node.kind == NodeKind::datePicker || node.kind == NodeKind::colorPicker ||
                           node.kind == NodeKind::tabView;
  element.keyed = interactive || !node.identity.empty() || style.rare().transition.has_value();

  switch (node.kind) {
    case NodeKind::vstack:
    case NodeKind::lazyVStack:
      element.addClass("v");
      columnContainer = true;
      if (stack) {
        if (!std::isnan(stack->spacing)) element.css("gap:" + cssPixels(stack->spacing) + ";");
        if (stack->horizontal != HorizontalAlignment::center) element.css(std::string("align-items:") + justify(stack->horizontal) + ";");
        childInherited.pinnedHeaders = stack->pinnedHeaders;
      }
      childInherited.parentAxis = Axis::vertical;
      break;
    case NodeKind::hstack:
      element.addClass("h");
      if (stack) {
        if (stack->wraps) element.css("flex-wrap:wrap;row-gap:" + cssPixels(stack->lineSpacing) + ";");
        if (!std::isnan(stack->spacing)) element.css((stack->wraps ? "column-gap:" : "gap:") + cssPixels(stack->spacing) + ";");
        if (stack->vertical != VerticalAlignment::center) element.css(std::string("align-items:") + align(stack->vertical) + ";");
      }
      childInherited.parentAxis = Axis::horizontal;
      break;
    case NodeKind::zstack:
      element.addClass("z");
      if (stack && stack->alignment != Alignment::center())
        element.css(std::string("justify-items:") + justify(stack->alignment.horizontal) + ";align-items:" + align(stack->alignment.vertical) + ";");
      break;
    case NodeKind::box:
      element.addClass("b");
      if (resolved.children.size() == 1 && !style.width && !style.maxWidth && grows(resolved.children.front(), Axis::horizontal))
        element.addClass("fw");
      if (resolved.children.size() == 1 && !style.height && !style.maxHeight && grows(resolved.children.front(), Axis::vertical))
        element.addClass("fh");
      columnContainer = true;
      childInherited.parentAxis = Axis::vertical;
      break;
    case NodeKind::viewThatFits:
      element.addClass(stack && stack->axis == Axis::vertical ? "vtf vtf-v" : "vtf vtf-h");
      break;
    case NodeKind::grid: {
      const auto* grid = node.payloadAs<GridPayload>();
      element.addClass("grid");
      element.css("grid-template-columns:" + gridColumns(*grid) + ";column-gap:" + cssPixels(grid->horizontalSpacing) +
                  ";row-gap:" + cssPixels(grid->verticalSpacing) + ";align-items:" + align(grid->cellAlignment) + ";");
      break;
    }
    case NodeKind::text: element.tag = "span"; element.addClass("t"); break;
    case NodeKind::symbol: element.tag = "span"; break;
    case NodeKind::image: element.tag = "img"; break;
    case NodeKind::shape: element.addClass("shp"); break;
    case NodeKind::spacer: element.addClass("sp"); break;
    case NodeKind::divider: element.addClass("dv"); break;
    case NodeKind::scroll: {
      const auto* scroll = node.payloadAs<ScrollPayload>();
      element.addClass(scroll->axis == Axis::vertical ? "sc sc-v" : "sc sc-h");
      if (style.scrollIndicatorsHidden) element.addClass("sc-hide");
      if (style.bounceBasedOnSize) element.css("overscroll-behavior:contain;");
      if (style.anchorBottom) attribute(element.attributes, "data-anchor", "bottom");
      if (style.dismissesKeyboardOnScroll) attribute(element.attributes, "data-dismiss-keyboard", "");
      element.keyed = true;
      break;
    }
    case NodeKind::button: {
      const auto* button = node.payloadAs<ButtonPayload>();
      element.tag = "button";
      element.addClass("btn btn-" + button->style);
      if (button->role == ButtonRole::destructive) element.addClass("btn-destructive");
      if (button->role == ButtonRole::cancel) element.addClass("btn-cancel");
      attribute(element.attributes, "type", "button");
      break;
    }
    case NodeKind::link: {
      element.tag = "a";
      element.addClass("lnk");
      attribute(element.attributes, "href", link->url);
      if (appLink) {
        attribute(element.attributes, "data-tap", "");
      } else {
        attribute(element.attributes, "target", "_blank");
        attribute(element.attributes, "rel", "noopener");
      }
      break;
    }
    case NodeKind::toggle: element.tag = "label"; element.addClass("tg"); break;
    case NodeKind::textField: element.addClass("tf-wrap"); break;
    case NodeKind::picker: element.addClass("pk"); break;
    case NodeKind::datePicker: case NodeKind::colorPicker: element.tag = "label"; element.addClass("dp"); break;
    case NodeKind::progress: element.addClass("pr"); break;
    case NodeKind::list: element.addClass(style.contentBackgroundHidden ? "list bg-hidden" : "list"); break;
    case NodeKind::form: element.addClass(style.contentBackgroundHidden ? "list form bg-hidden" : "list form"); break;
    case NodeKind::section: element.addClass(inherited.pinnedHeaders ? "sect pinned" : "sect"); break;
    case NodeKind::tabView: element.addClass(resolved.environment->isWide ? "tabs tabs-side" : "tabs tabs-bar"); break;
    case NodeKind::navigationStack: element.addClass("nav"); break;
    case NodeKind::menu: element.addClass("menu"); attribute(element.attributes, "data-menu", ""); break;
    case NodeKind::effect: {
      const auto* effect = node.payloadAs<EffectPayload>();
      element.addClass("fx");
      attribute(element.attributes, "data-fx", effect->component);
      attribute(element.attributes, "data-params", effect->parameters);
      element.keyed = true;
      break;
    }
    case NodeKind::measuredLayout: {
      const auto& placement = node.payloadAs<MeasuredLayoutPayload>()->placement;
      element.addClass(placement ? "ml placed" : "ml");
      if (placement) element.css("height:" + cssPixels(placement->height) + ";");
      break;
    }
    case NodeKind::camera: element.addClass("camera"); attribute(element.attributes, "data-camera", ""); break;
    default: break;
  }

  if (element.keyed) attribute(element.attributes, "data-id", resolved.path);
  if (refreshes) attribute(element.attributes, "data-refresh", "");
  if (node.handlers) {
    const Handlers& handlers = *node.handlers;
    if (handlers.tap && node.kind != NodeKind::button) attribute(element.attributes, "data-tap", "");
    if (handlers.geometry) attribute(element.attributes, "data-measure", "");
    if (handlers.hover) attribute(element.attributes, "data-hover", "");
    if (handlers.drag) attribute(element.attributes, "data-drag", cssNumber(handlers.dragMinimumDistance));
    if (handlers.visible) attribute(element.attributes, "data-visible", "");
    if (handlers.shortcutAction) attribute(element.attributes, "data-shortcut", handlers.shortcut);
    if (handlers.magnify) attribute(element.attributes, "data-magnify", cssNumber(handlers.magnifyMinimumDelta));
    if (handlers.drop) {
      attribute(element.attributes, "data-drop", fileTypeNames(handlers.drop->acceptedTypes));
      if (!handlers.drop->enabled) attribute(element.attributes, "data-drop-disabled", "");
    }
  }
  markWidgetsAndAppearance(element, childInherited, inherited, resolved, opensWidgetURL);
  if (!resolved.enabled && interactive) element.attributes += node.kind == NodeKind::button ? " disabled" : " data-disabled";
  if (style.rare().transition) {
    attribute(element.attributes, "data-enter", style.rare().transition->insertion.encoded());
    attribute(element.attributes, "data-exit", style.rare().transition->removal.encoded());
  }
  if (style.rareStyle) markContentChanges(element, *style.rareStyle);
  if (style.rareStyle && style.rareStyle->pressFeedback) markPressFeedback(element, *style.rareStyle->pressFeedback);
  if (auto running = animations->empty() ? animations->end() : animations->find(resolved.path); running != animations->end()) {
    const Animation& animation = running->second;
    if (animation.repeatsForever)
      attribute(element.attributes, "data-repeat", cssNumber(animation.playDuration()) + ";" + animation.cssEasing() + ";" +
                                                       cssNumber(animation.delay) + ";" + animation.repeatMode());
    else
      element.css("transition:all " + cssNumber(animation.playDuration()) + "s " + animation.cssEasing() +
                  (animation.delay > 0 ? " " + cssNumber(animation.delay) + "s" : "") + ";");
  }

  const bool hasSafeArea = std::any_of(node.attached.begin(), node.attached.end(), [](const Node::Attached& attached) {
    return attached.role == AttachedRole::safeAreaTop || attached.role == AttachedRole::safeAreaBottom;
  });
  const bool hasLayers = std::any_of(node.attached.begin(), node.attached.end(), [](const Node::Attached& attached) {
    return attached.role == AttachedRole::background || attached.role == AttachedRole::overlay ||
           attached.role == AttachedRole::popover;
  });
  if (hasLayers) element.addClass("layers");

  if (inherited.parentAxis == Axis::horizontal && node.kind == NodeKind::spacer) {
    const double minimum = node.payloadAs<SpacerPayload>()->minLength;
    if (minimum > 0) element.css("min-width:" + cssPixels(minimum) + ";");
  } else if (node.kind == NodeKind::spacer) {
    const double minimum = node.payloadAs<SpacerPayload>()->minLength;
    if (minimum > 0) element.css("min-height:" + cssPixels(minimum) + ";");
  }
  if (node.kind == NodeKind::shape) {
    if (!style.width && !(style.maxWidth)) element.addClass("fw");
    if (!style.height && !(style.maxHeight)) element.addClass("fh");
  }

  applyInheritedStyle(element, style, resolved.environment->colorTraits());
  if (node.kind == NodeKind::text) {
    std::string decoration;
    if (inherited.strikethrough) decoration += " line-through";
    if (inherited.underline) decoration += " underline";
    if (!decoration.empty()) {
      element.css("text-decoration:" + decoration + ";");
      if (inherited.strikethroughColor) element.css("text-decoration-color:" + cssColor(*inherited.strikethroughColor) + ";");
    }
    if (inherited.lineLimit > 0) {
      element.addClass("clamp");
      element.css("-webkit-line-clamp:" + std::to_string(inherited.lineLimit) + ";");
    }
    if (inherited.textAlignment) element.css(std::string("text-align:") + textAlign(*inherited.textAlignment) + ";");
    if (inherited.minimumScaleFactor) {
      attribute(element.attributes, "data-fit", cssNumber(*inherited.minimumScaleFactor));
      element.css("white-space:nowrap;");
    }
  }
  if (style.padding != EdgeInsets{}) applyPadding(element, style.padding);
  applyFrame(element, style, columnContainer);
  ShadowList shadows;
  applyDecoration(element, style, *resolved.environment, shadows);
  const bool hasBox = style.background || style.rare().borderFill || style.rare().clipShape || node.kind == NodeKind::shape;
  applyEffects(element, style, shadows, hasBox);
  applyAccessibility(element, style);

  const auto* shapePayload = node.kind == NodeKind::shape ? node.payloadAs<ShapePayload>() : nullptr;
  const bool cssShape = shapePayload && isBoxShape(shapePayload->shape) && !shapePayload->trimmed && shapePayload->stroke.dash.empty() &&
                        (!shapePayload->strokeFill || isPlainColor(*shapePayload->strokeFill));
  if (cssShape) {
    const std::string radius = shapePayload->shape.cssRadius();
    if (!radius.empty()) element.css("border-radius:" + radius + ";");
    if (shapePayload->shape.kind == Shape::Kind::circle) element.css("aspect-ratio:1;");
    if (shapePayload->strokeFill) {
      const double width = shapePayload->stroke.width;
      const std::string color = cssColor(*shapePayload->strokeFill, resolved.environment->colorTraits());
      element.css(shapePayload->strokeInside ? "box-shadow:inset 0 0 0 " + cssPixels(width) + " " + color + ";"
                                             : "box-shadow:0 0 0 " + cssPixels(width / 2) + " " + color + ",inset 0 0 0 " +
                                                   cssPixels(width / 2) + " " + color + ";");
    } else if (shapePayload->fill) {
      element.css("background:" + cssBackground(*shapePayload->fill, resolved.environment->colorTraits()) + ";");
    }
  }

  if (node.kind == NodeKind::image) {
    const auto* image = node.payloadAs<ImagePayload>();
    attribute(element.attributes, "src", image->url);
    attribute(element.attributes, "alt", style.accessibilityLabel);
    static constexpr const char* fits[] = {"contain", "cover", "fill"};
    element.css(std::string("object-fit:") + fits[static_cast<int>(image->mode)] + ";");
    if (!image->interpolation) element.css("image-rendering:pixelated;");
  }
  if (node.kind == NodeKind::symbol) {
    if (auto glyph = symbolGlyph(node.text)) {
      element.addClass("sym");
      attribute(element.attributes, "aria-hidden", "true");
    } else {
      element.addClass("sym sym-missing");
      attribute(element.attributes, "title", node.text);
      logUnknownSymbol(log, node.text);
    }
  }

  if (hasSafeArea) {
    out += "<div class=\"safe-area\">";
    for (std::size_t index = 0; index < resolved.attached.size(); ++index)
      if (resolved.roleOf(index) == AttachedRole::safeAreaTop) renderNode(out, resolved.attached[index], inherited);
  }

  openTag(out, element);
  if (node.kind == NodeKind::image) {
    // A void element: nothing inside, no closing tag.
  } else {
    for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
      if (resolved.roleOf(index) != AttachedRole::background) continue;
      const Alignment alignment = node.attached[index].alignment;
      out += std::string("<div class=\"att att-bg\" style=\"justify-content:") + justify(alignment.horizontal) +
             ";align-items:" + align(alignment.vertical) + "\">";
      renderNode(out, resolved.attached[index], childInherited);
      out += "</div>";
    }
    switch (node.kind) {
      case NodeKind::text: {
        const auto* text = node.payloadAs<TextPayload>();
        if (!text) {
          appendEscaped(out, node.text);
          break;
        }
        for (const TextRun& run : text->runs) {
          std::string runStyle;
          if (run.weight) runStyle += "font-weight:" + std::to_string(cssWeight(*run.weight)) + ";";
          if (run.color) runStyle += "color:" + cssColor(*run.color) + ";";
          if (run.italic) runStyle += "font-style:italic;";
          if (run.strikethrough || run.underline)
            runStyle += std::string("text-decoration:") + (run.strikethrough ? "line-through " : "") + (run.underline ? "underline" : "") + ";";
          if (!run.link.empty()) {
            out += "<a class=\"lnk\"";
            attribute(out, "href", run.link);
            out += " target=\"_blank\" rel=\"noopener\"";
          } else {
            out += "<span";
          }
          if (!runStyle.empty()) attribute(out, "style", runStyle);
          out += '>';
          appendEscaped(out, run.text);
          out += run.link.empty() ? "</span>" : "</a>";
        }
        break;
      }
      case NodeKind::symbol:
        if (auto glyph = symbolGlyph(node.text)) out += *glyph;
        else out += '?';
        break;
      case NodeKind::shape:
        if (!cssShape) renderShapeSvg(out, *shapePayload, style, resolved.environment->colorTraits());
        break;
      case NodeKind::scroll:
        out += node.payloadAs<ScrollPayload>()->axis == Axis::vertical ? "<div class=\"scc v\"" : "<div class=\"scc h\"";
        if (style.rare().contentMargins) {
          const EdgeInsets& margins = *style.rare().contentMargins;
          attribute(out, "style", "padding:" + cssPixels(margins.top) + " " + cssPixels(margins.trailing) + " " +
                                      cssPixels(margins.bottom) + " " + cssPixels(margins.leading));
        }
        out += '>';
        childInherited.parentAxis = node.payloadAs<ScrollPayload>()->axis;
        renderChildren(out, resolved, childInherited);
        out += "</div>";
        break;
      case NodeKind::toggle: {
        const auto* toggle = node.payloadAs<TogglePayload>();
        out += "<span class=\"tg-label\">";
        renderChildren(out, resolved, childInherited);
        out += "</span><input type=\"checkbox\" role=\"switch\"";
        if (toggle->isOn.get()) out += " checked";
        if (!resolved.enabled) out += " disabled";
        out += '>';
        break;
      }
      case NodeKind::textField: {
        const auto* field = node.payloadAs<TextFieldPayload>();
        const TextFieldOptions& options = field->options;
        const bool multiline = options.lineLimit > 1;
        out += multiline ? "<textarea class=\"tf\" rows=\"1\"" : "<input class=\"tf\"";
        if (!multiline) attribute(out, "type", options.secure ? "password" : options.keyboard == TextFieldOptions::Keyboard::email ? "email" : "text");
        attribute(out, "placeholder", field->placeholder);
        if (style.accessibilityLabel.empty()) attribute(out, "aria-label", field->placeholder);
        static constexpr const char* inputModes[] = {"text", "email", "text", "numeric", "decimal"};
        attribute(out, "inputmode", inputModes[static_cast<int>(options.keyboard)]);
        if (!options.contentType.empty()) attribute(out, "autocomplete", options.contentType);
        static constexpr const char* capitalizations[] = {"off", "words", "sentences", "characters"};
        attribute(out, "autocapitalize", capitalizations[static_cast<int>(options.capitalization)]);
        attribute(out, "spellcheck", options.autocorrection ? "true" : "false");
        if (!options.submitLabel.empty()) attribute(out, "enterkeyhint", options.submitLabel);
        std::string fieldCss;
        if (options.alignment != HorizontalAlignment::leading) fieldCss += std::string("text-align:") + textAlign(options.alignment) + ";";
        if (options.placeholderColor) fieldCss += "--placeholder:" + cssColor(options.placeholderColor->resolved(resolved.environment->colorTraits())) + ";";
        if (!fieldCss.empty()) attribute(out, "style", fieldCss);
        if (multiline) attribute(out, "data-max-lines", std::to_string(options.lineLimit));
        if (!resolved.enabled) out += " disabled";
        const std::string value = field->text.get();
        if (multiline) {
          out += '>';
          appendEscaped(out, value);
          out += "</textarea>";
        } else {
          attribute(out, "value", value);
          out += '>';
        }
        break;
      }
      case NodeKind::picker: {
        const auto* picker = node.payloadAs<PickerPayload>();
        const std::string selected = picker->selection.get();
        if (picker->style == PickerStyle::menu || picker->style == PickerStyle::wheel) {
          out += picker->style == PickerStyle::wheel ? "<select class=\"pk-select pk-wheel\" size=\"5\"" : "<select class=\"pk-select\"";
          attribute(out, "aria-label", picker->title);
          out += '>';
          for (const PickerOption& option : picker->options) {
            out += "<option";
            attribute(out, "value", option.value);
            if (option.value == selected) out += " selected";
            out += '>';
            appendEscaped(out, option.title);
            out += "</option>";
          }
          out += "</select>";
        } else {
          out += picker->style == PickerStyle::segmented ? "<div class=\"seg\" role=\"radiogroup\"" : "<div class=\"pk-inline\" role=\"listbox\"";
          attribute(out, "aria-label", picker->title);
          out += '>';
          for (const PickerOption& option : picker->options) {
            out += "<button type=\"button\" class=\"seg-item\"";
            attribute(out, "data-value", option.value);
            attribute(out, "aria-pressed", option.value == selected ? "true" : "false");
            out += '>';
            if (!option.symbol.empty()) {
              out += "<span class=\"sym\" aria-hidden=\"true\">";
              out += symbolGlyph(option.symbol).value_or("?");
              out += "</span>";
            }
            if (option.underlined) {
              out += "<span class=\"seg-ul\">";
              appendEscaped(out, option.title);
              out += "</span>";
            } else {
              appendEscaped(out, option.title);
            }
            out += "</button>";
          }
          out += "</div>";
        }
        break;
      }
      case NodeKind::datePicker: {
        const auto* picker = node.payloadAs<DatePickerPayload>();
        out += "<span class=\"dp-label\">";
        appendEscaped(out, picker->title);
        out += "</span><input";
        attribute(out, "type", picker->components == DatePickerComponents::date ? "date" : "time");
        attribute(out, "value", picker->value.get());
        if (!picker->minimum.empty()) attribute(out, "min", picker->minimum);
        if (!picker->maximum.empty()) attribute(out, "max", picker->maximum);
        out += '>';
        break;
      }
      case NodeKind::colorPicker: {
        const auto* picker = node.payloadAs<ColorPickerPayload>();
        const Color color = picker->color.get();
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(std::lround(color.red * 255)),
                      static_cast<int>(std::lround(color.green * 255)), static_cast<int>(std::lround(color.blue * 255)));
        out += "<input type=\"color\"";
        attribute(out, "aria-label", picker->title);
        attribute(out, "value", hex);
        out += '>';
        break;
      }
      case NodeKind::progress: {
        const auto* progress = node.payloadAs<ProgressPayload>();
        if (progress->fraction) {
          out += "<progress max=\"1\"";
          attribute(out, "value", cssNumber(*progress->fraction));
          out += "></progress>";
        } else {
          out += "<div class=\"spin\" role=\"progressbar\"></div>";
        }
        break;
      }
      case NodeKind::list:
      case NodeKind::form:
        for (const ResolvedNode& row : resolved.children) {
          const Style& rowStyle = row.node->style;
          std::string rowCss;
          if (rowStyle.rare().rowInsets)
            rowCss += "padding:" + cssPixels(rowStyle.rare().rowInsets->top) + " " + cssPixels(rowStyle.rare().rowInsets->trailing) + " " +
                      cssPixels(rowStyle.rare().rowInsets->bottom) + " " + cssPixels(rowStyle.rare().rowInsets->leading) + ";";
          if (rowStyle.rare().rowBackground) rowCss += "background:" + cssBackground(*rowStyle.rare().rowBackground, row.environment->colorTraits()) + ";";
          if (row.node->kind == NodeKind::section) {
            renderNode(out, row, childInherited);
            continue;
          }
          out += rowStyle.rowSeparatorHidden ? "<div class=\"row no-sep\"" : "<div class=\"row\"";
          if (!rowCss.empty()) attribute(out, "style", rowCss);
          out += '>';
          renderNode(out, row, childInherited);
          out += "</div>";
        }
        break;
      case NodeKind::section:
        for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
          if (resolved.roleOf(index) != AttachedRole::header) continue;
          out += "<div class=\"sect-h\">";
          renderNode(out, resolved.attached[index], childInherited);
          out += "</div>";
        }
        out += "<div class=\"sect-b\">";
        for (const ResolvedNode& row : resolved.children) {
          out += row.node->style.rowSeparatorHidden ? "<div class=\"row no-sep\">" : "<div class=\"row\">";
          renderNode(out, row, childInherited);
          out += "</div>";
        }
        out += "</div>";
        for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
          if (resolved.roleOf(index) != AttachedRole::footer) continue;
          out += "<div class=\"sect-f\">";
          renderNode(out, resolved.attached[index], childInherited);
          out += "</div>";
        }
        break;
      case NodeKind::tabView: {
        const auto* tabs = node.payloadAs<TabViewPayload>();
        const std::string selected = tabs->selection.get();
        std::string bar = resolved.environment->isWide ? "<nav class=\"sidebar\" role=\"tablist\">" : "<nav class=\"tabbar\" role=\"tablist\">";
        for (const Tab& tab : tabs->tabs) {
          bar += "<button type=\"button\" role=\"tab\" class=\"tab-item\"";
          attribute(bar, "data-value", tab.value);
          attribute(bar, "aria-selected", tab.value == selected ? "true" : "false");
          bar += '>';
          if (!tab.symbol.empty()) {
            bar += "<span class=\"sym\" aria-hidden=\"true\">";
            bar += symbolGlyph(tab.symbol).value_or("?");
            bar += "</span>";
          }
          bar += "<span class=\"tab-title\">";
          appendEscaped(bar, tab.title);
          bar += "</span>";
          if (!tab.badge.empty()) {
            bar += "<span class=\"badge\">";
            appendEscaped(bar, tab.badge);
            bar += "</span>";
          }
          bar += "</button>";
        }
        bar += "</nav>";
        if (resolved.environment->isWide) out += bar;
        out += "<div class=\"tab-page\">";
        renderChildren(out, resolved, childInherited);
        out += "</div>";
        if (!resolved.environment->isWide) out += bar;
        break;
      }
      case NodeKind::navigationStack: {
        auto renderBar = [&](const ResolvedNode& page, const ResolvedNode* backTarget) {
          if (page.barHidden) return;
          out += "<header class=\"bar\"><div class=\"bar-lead\">";
          if (backTarget) {
            out += "<button type=\"button\" class=\"btn btn-plain bar-back\" data-dismiss";
            attribute(out, "data-id", backTarget->path);
            out += "><span class=\"sym\" aria-hidden=\"true\">chevron_left</span>Back</button>";
          }
          for (const auto& [role, item] : page.toolbarItems)
            if (role == AttachedRole::toolbarLeading) renderNode(out, *item, childInherited);
          out += "</div><div class=\"bar-title\" role=\"heading\">";
          appendEscaped(out, page.barTitle);
          for (const auto& [role, item] : page.toolbarItems)
            if (role == AttachedRole::toolbarPrincipal) renderNode(out, *item, childInherited);
          out += "</div><div class=\"bar-trail\">";
          for (const auto& [role, item] : page.toolbarItems)
            if (role == AttachedRole::toolbarTrailing) renderNode(out, *item, childInherited);
          out += "</div></header>";
        };
        out += resolved.pushedPage ? "<div class=\"nav-page\" hidden>" : "<div class=\"nav-page\">";
        renderBar(resolved, nullptr);
        out += "<div class=\"nav-body v\">";
        renderChildren(out, resolved, childInherited);
        out += "</div></div>";
        if (resolved.pushedPage) {
          out += "<div class=\"nav-page pushed\"";
          attribute(out, "data-id", resolved.pushedPage->path + "/page");
          out += " data-enter=\"m:trailing\" data-exit=\"m:trailing\">";
          renderBar(*resolved.pushedPage, resolved.pushedPage);
          out += "<div class=\"nav-body v\">";
          renderChildren(out, *resolved.pushedPage, childInherited);
          out += "</div></div>";
        }
        break;
      }
      case NodeKind::measuredLayout: {
        const auto& placement = node.payloadAs<MeasuredLayoutPayload>()->placement;
        for (std::size_t index = 0; index < resolved.children.size(); ++index) {
          if (!placement) {
            out += "<div class=\"ml-slot\">";
          } else if (index < placement->children.size()) {
            const PlacedChild& placed = placement->children[index];
            out += "<div class=\"ml-slot\"";
            attribute(out, "style", "left:" + cssPixels(placed.origin.x) + ";top:" + cssPixels(placed.origin.y) +
                                        (placed.maxWidth ? ";max-width:" + cssPixels(*placed.maxWidth) : ""));
            out += '>';
          } else {
            out += "<div class=\"ml-slot ml-unplaced\">";
          }
          renderNode(out, resolved.children[index], childInherited);
          out += "</div>";
        }
        break;
      }
      case NodeKind::menu: {
        out += "<button type=\"button\" class=\"btn btn-plain menu-label\" aria-haspopup=\"menu\">";
        for (std::size_t index = 0; index < resolved.attached.size(); ++index)
          if (resolved.roleOf(index) == AttachedRole::label) renderNode(out, resolved.attached[index], childInherited);
        out += node.payloadAs<MenuPayload>()->keepsOpen ? "</button><div class=\"menu-pop v\" role=\"menu\" hidden data-keeps-open>"
                                                        : "</button><div class=\"menu-pop v\" role=\"menu\" hidden>";
        renderChildren(out, resolved, childInherited);
        out += "</div>";
        break;
      }
      default:
        renderChildren(out, resolved, childInherited);
    }
    for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
      const AttachedRole role = resolved.roleOf(index);
      if (role == AttachedRole::overlay) {
        const Alignment alignment = node.attached[index].alignment;
        out += std::string("<div class=\"att att-ov\" style=\"justify-content:") + justify(alignment.horizontal) +
               ";align-items:" + align(alignment.vertical) + "\">";
        renderNode(out, resolved.attached[index], childInherited);
        out += "</div>";
      } else if (role == AttachedRole::contextMenu) {
        out += "<div class=\"menu-pop ctx-pop v\" role=\"menu\" hidden>";
        renderNode(out, resolved.attached[index], childInherited);
        out += "</div>";
      } else if (role == AttachedRole::popover && !resolved.attached[index].children.empty()) {
        out += "<div class=\"popover\"";
        attribute(out, "data-id", resolved.attached[index].path);
        out += " data-enter=\"o:0;s:0.96;ax:0.5;ay:0\" data-exit=\"o:0\">";
        renderChildren(out, resolved.attached[index], childInherited);
        out += "</div>";
      }
    }
    closeTag(out, element);
  }

  for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
    const AttachedRole role = resolved.roleOf(index);
    if (role == AttachedRole::safeAreaBottom) renderNode(out, resolved.attached[index], inherited);
    if ((role == AttachedRole::sheet || role == AttachedRole::fullScreenCover || role == AttachedRole::alert ||
         role == AttachedRole::confirmationDialog || role == AttachedRole::fileImporter) && !resolved.attached[index].children.empty())
      renderPresentation(resolved.attached[index], role, inherited);
  }
  if (hasSafeArea) out += "</div>";
}

void HtmlRenderer::renderPresentation(const ResolvedNode& carrier, AttachedRole role, const Inherited& inherited) {
  if (role == AttachedRole::destination || role == AttachedRole::popover) return;
  const auto* presentation = carrier.node->payloadAs<PresentationPayload>();
  // Presentations inside this one append to the layer while it renders; this one goes before them.
  const std::size_t position = layer.size();
  std::string html;
  Inherited inner;
  inner.parentAxis = Axis::vertical;
  inner.scheme = carrier.environment->colorScheme;
  (void)inherited;
  const char* scheme = *inner.scheme == ColorScheme::dark ? " data-scheme=\"dark\"" : " data-scheme=\"light\"";
  switch (role) {
    case AttachedRole::sheet: {
      const View::SheetOptions& sheet = presentation->sheet;
      std::string detents;
      for (const std::string& detent : sheet.detents) detents += (detents.empty() ? "" : ",") + detent;
      html += "<div class=\"pres pres-sheet\"";
      html += scheme;
      attribute(html, "data-id", carrier.path);
      html += " data-enter=\"o:0\" data-exit=\"o:0\">";
      html += sheet.interactiveDismissDisabled ? "<div class=\"scrim\"></div>" : "<div class=\"scrim\" data-dismiss></div>";
      html += "<div class=\"sheet v\" role=\"dialog\" aria-modal=\"true\"";
      attribute(html, "data-detents", detents);
      if (!sheet.interactiveDismissDisabled) html += " data-sheet-drag";
      if (sheet.background) attribute(html, "style", "background:" + cssBackground(*sheet.background, carrier.environment->colorTraits()));
      html += " data-enter=\"m:bottom\" data-exit=\"m:bottom\">";
      if (sheet.showsDragIndicator) html += "<div class=\"grabber\"></div>";
      html += "<div class=\"sheet-body v\">";
      renderChildren(html, carrier, inner);
      html += "</div></div></div>";
      break;
    }
    case AttachedRole::fileImporter: {
      html += "<input type=\"file\" class=\"importer\" hidden";
      attribute(html, "data-id", carrier.path);
      const std::string accept = fileAccept(presentation->allowedTypes);
      if (!accept.empty()) attribute(html, "accept", accept);
      if (presentation->allowsMultipleSelection) html += " multiple";
      html += '>';
      break;
    }
    case AttachedRole::fullScreenCover:
      html += "<div class=\"pres pres-cover v\" role=\"dialog\" aria-modal=\"true\"";
      html += scheme;
      attribute(html, "data-id", carrier.path);
      html += " data-enter=\"m:bottom\" data-exit=\"m:bottom\">";
      renderChildren(html, carrier, inner);
      html += "</div>";
      break;
    case AttachedRole::alert:
    case AttachedRole::confirmationDialog: {
      const bool alert = role == AttachedRole::alert;
      html += alert ? "<div class=\"pres pres-alert\"" : "<div class=\"pres pres-dialog\"";
      html += scheme;
      attribute(html, "data-id", carrier.path);
      html += " data-enter=\"o:0\" data-exit=\"o:0\">";
      html += alert ? "<div class=\"scrim\"></div>" : "<div class=\"scrim\" data-dismiss></div>";
      html += alert ? "<div class=\"alert v\" role=\"alertdialog\" aria-modal=\"true\" data-enter=\"s:1.1\">"
                    : "<div class=\"dialog v\" role=\"dialog\" aria-modal=\"true\" data-enter=\"m:bottom\" data-exit=\"m:bottom\">";
      renderChildren(html, carrier, inner);
      html += "</div></div>";
      break;
    }
    default: return;
  }
  layer.insert(position, html);
}

}  // namespace quorvel
