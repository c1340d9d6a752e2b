/*
 * Prints a resolved tree as HTML and remembers enough of it to send the browser only what changed.
 * render walks the tree through renderNode, which copies a view's cached HTML while its
 * fingerprint holds and otherwise has renderFresh print it with the hooks of its kind. Views the
 * browser already has are noted in kept by their offset in the page. writeDelta and writeWhole cut
 * the page at those offsets, so they must be given the page of the latest render. The caches
 * printed and heldTabs outlive a render, and its end drops what it neither visited nor reused.
 */
#include "platform/ui/html/html_renderer.h"

#include <algorithm>
#include <array>

#include "platform/ui/html/modifier_css.h"
#include "platform/ui/html/node_renderer.h"
#include "platform/ui/resolve/subtree_hash.h"
#include "platform/ui/view/css_format.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// Serves both text between tags and quoted attribute values, hence the quotes among the five
// characters.
void appendEscaped(std::string& out, std::string_view text) {
  // A table built at compile time, indexed by byte. The casts to unsigned char matter: where char
  // is signed, a byte of a UTF-8 sequence above 127 would give a negative index.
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
    // For a<b this appends the run "a", then the entity, and the next run starts at "b".
    out.append(text.data() + runStart, index - runStart);
    out += entity;
    runStart = index + 1;
  }
  // The last run, which is the whole text when nothing in it was special and nothing when the text
  // is empty.
  out.append(text.data() + runStart, text.size() - runStart);
}

namespace {

// An empty string means no class; the caller tests for it.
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

// The kinds that get a control-size class.
bool isControl(NodeKind kind) {
  switch (kind) {
    case NodeKind::button:
    case NodeKind::toggle:
    case NodeKind::textField:
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::colorPicker:
    case NodeKind::progress: return true;
    default: return false;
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

// An image and a PDF type give "image,pdf".
std::string fileTypeNames(const std::vector<FileType>& types) {
  std::string names;
  for (FileType type : types) {
    if (!names.empty()) names += ',';
    names += type == FileType::image ? "image" : type == FileType::pdf ? "pdf" : "any";
  }
  return names;
}

bool hasContextMenu(const Node& node) {
  return std::any_of(node.attached.begin(), node.attached.end(),
                     [](const Node::Attached& attached) { return attached.role == AttachedRole::contextMenu; });
}

// These kinds have no box of their own: renderFresh prints their children straight into the
// parent.
bool isLayoutTransparent(NodeKind kind) {
  return kind == NodeKind::group || kind == NodeKind::component || kind == NodeKind::empty;
}

// A kind not listed goes to the layout renderer, so a new control has to be added here to get its
// own. The transparent kinds never get this far.
const NodeRenderer& rendererFor(NodeKind kind) {
  switch (kind) {
    case NodeKind::text:
    case NodeKind::symbol:
    case NodeKind::image: return textRenderer;
    case NodeKind::shape:
    case NodeKind::spacer:
    case NodeKind::divider:
    case NodeKind::effect: return shapeRenderer;
    case NodeKind::button:
    case NodeKind::link:
    case NodeKind::toggle:
    case NodeKind::textField:
    case NodeKind::progress:
    case NodeKind::menu:
    case NodeKind::camera: return controlRenderer;
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::colorPicker: return pickerRenderer;
    case NodeKind::scroll:
    case NodeKind::list:
    case NodeKind::form:
    case NodeKind::section: return listRenderer;
    case NodeKind::tabView:
    case NodeKind::navigationStack: return navigationRenderer;
    default: return layoutRenderer;
  }
}

// Marks for widgets, control sizes, context menus and forced appearances; out of line, so that
// renderNode, which every view passes through, stays small.
[[gnu::noinline]] void markWidgetsAndAppearance(Element& element, HtmlRenderer::Inherited& childInherited,
                                                const HtmlRenderer::Inherited& inherited, const ResolvedNode& resolved,
                                                bool opensWidgetURL) {
  const Node& node = *resolved.node;
  const Style& style = node.style;
  // A tap handler of the view's own comes first; renderFresh marks it, and a second data-tap would
  // repeat the attribute.
  if (opensWidgetURL && !(node.handlers && node.handlers->tap)) attribute(element.attributes, "data-tap", "");
  // Three states: unset adds no class, true and false add one each.
  if (style.rareStyle && style.rareStyle->widgetAccentable)
    element.addClass(*style.rareStyle->widgetAccentable ? "w-acc" : "w-plain");
  if (style.rareStyle && style.rareStyle->widgetDesaturated) element.addClass("w-desat");
  if (isControl(node.kind)) {
    const char* size = controlSizeClass(resolved.environment->controlSize);
    if (*size) element.addClass(size);
  }
  if (hasContextMenu(node)) attribute(element.attributes, "data-context-menu", "");
  // Written only where the scheme changes from the surrounding one. Passing the new scheme down
  // keeps the views below from repeating the mark.
  if (inherited.scheme != resolved.environment->colorScheme) {
    attribute(element.attributes, "data-scheme",
              resolved.environment->colorScheme == ColorScheme::dark ? "dark" : "light");
    childInherited.scheme = resolved.environment->colorScheme;
  }
  const WidgetRenderingMode mode = resolved.environment->widgetRenderingMode;
  // Unset counts as full colour, so a tree that is in full colour throughout carries no mark.
  if (inherited.renderingMode.value_or(WidgetRenderingMode::fullColor) != mode) {
    attribute(element.attributes, "data-rendering",
              mode == WidgetRenderingMode::accented  ? "accented"
              : mode == WidgetRenderingMode::vibrant ? "vibrant"
                                                     : "fullColor");
    childInherited.renderingMode = mode;
  }
}

// Negative padding lets the content reach past the view's frame (a ring drawn around an
// avatar); CSS has no negative padding, and a negative margin has that effect on the layout.
void applyPadding(Element& element, const EdgeInsets& padding) {
  const auto side = [](double amount, bool outward) {
    return cssPixels(outward ? std::min(amount, 0.0) : std::max(amount, 0.0));
  };
  // In the order CSS expects: top, right, bottom, left. A top of 8 with a leading of -4 gives a
  // padding of 8 at the top and a margin of -4 on the left, with zeros elsewhere.
  const auto sides = [&](bool outward) {
    return side(padding.top, outward) + " " + side(padding.trailing, outward) + " " + side(padding.bottom, outward) +
           " " + side(padding.leading, outward);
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
    element.css("--press-d:" + cssNumber(feedback.animation->playDuration()) +
                "s;--press-e:" + feedback.animation->cssEasing() + ";");
}

// The effect's value is printed beside its name, so a new value changes the element even when the
// rest stays the same.
[[gnu::noinline]] void markContentChanges(Element& element, const RareStyle& rare) {
  if (rare.contentTransition != ContentTransition::identity)
    attribute(element.attributes, "data-content-transition", contentTransitionName(rare.contentTransition));
  if (rare.symbolEffect) {
    attribute(element.attributes, "data-symbol-effect", "bounce");
    attribute(element.attributes, "data-effect-value", rare.symbolEffectValue);
  }
}

// The page's two trees: the app's own and the layer of presentations over it.
enum class PagePart { app, layer };

}  // namespace

RenderedPage HtmlRenderer::render(const ResolvedTree& tree, const std::unordered_map<std::string, Animation>& running) {
  RenderedPage page;
  render(tree, running, page);
  return page;
}

// Prints into the caller's page and reuses its buffers, unlike the overload above, which starts
// from an empty page.
void HtmlRenderer::render(const ResolvedTree& tree, const std::unordered_map<std::string, Animation>& running,
                          RenderedPage& page) {
  // Borrowed for the length of this call: fingerprintIn and renderFresh read the caller's map
  // through it.
  animations = &running;
  // The number of this render. Cache entries are stamped with it when used, and the stamp decides
  // at the end which ones stay.
  ++renders;
  // Only the address matters: comparing it with an output buffer tells whether that buffer is the
  // page itself.
  app = &page.app;
  kept.clear();
  openControls = 0;
  controlsOpened = 0;
  nestedControls = 0;
  layer.clear();
  page.app.clear();
  // Room for the last size, an eighth more and 4096 bytes: after 80,000 bytes it reserves 94,096,
  // so a page that grows a little needn't be moved while it is printed.
  page.app.reserve(lastAppSize + lastAppSize / 8 + 4096);
  Inherited inherited;
  // The root starts with its own scheme as the inherited one, so it carries no data-scheme; the
  // page's scheme field says it instead.
  inherited.scheme = tree.root->environment->colorScheme;
  page.scheme = *inherited.scheme == ColorScheme::dark ? "dark" : "light";
  renderNode(page.app, *tree.root, inherited);
  // The page's old layer becomes the next render's scratch, so neither buffer is given back.
  page.layer.swap(layer);
  layer.clear();
  lastAppSize = page.app.size();
  // The views of a screen shown again from what the browser held were not visited, but are
  // still what it shows.
  for (auto entry = printed.begin(); entry != printed.end();) {
    const std::string& path = entry->first;
    const bool inReusedScreen =
        entry->second.render != renders &&
        std::any_of(reusedScreens.begin(), reusedScreens.end(), [&](const std::string* screen) {
          // The path has to go on with a slash, so a screen "a/1" claims "a/1/x" but not "a/12".
          // The length test comes first and keeps the index in range.
          return path.size() > screen->size() && path.starts_with(*screen) && path[screen->size()] == '/';
        });
    if (inReusedScreen) entry->second.render = renders;
    // Moves on by hand, because erasing an entry invalidates its iterator.
    entry = entry->second.render == renders ? std::next(entry) : printed.erase(entry);
  }
  // These point at paths inside the caller's tree, so they must not outlive this render.
  reusedScreens.clear();
  // Tabs neither shown nor parked in this render are forgotten.
  std::erase_if(heldTabs, [this](const auto& entry) { return entry.second.render != renders; });
}

// Writes the page with a short stub in place of each view the browser can keep. A false result
// leaves delta untouched, and the caller has to send the page another way. That happens when a
// button or link lies inside another: an HTML parser breaks such nesting up, so the browser's
// elements no longer follow the printed text. sentInFull lists paths of views that must not be
// hidden behind a stub.
bool HtmlRenderer::writeDelta(const RenderedPage& page, RenderedPage& delta,
                              const std::vector<std::string>& sentInFull) const {
  if (nestedControls > 0) return false;
  const auto holdsOneSentInFull = [&sentInFull](const KeptView& view) {
    // For a tab page only the part that names its screen counts; with namedBy at npos the whole
    // path does.
    const std::string_view kept = std::string_view(*view.path).substr(0, view.namedBy);
    for (const std::string& path : sentInFull)
      if (path == kept || (path.starts_with(kept) && path[kept.size()] == '/')) return true;
    return false;
  };
  const auto stubbed = [this, &holdsOneSentInFull](const std::string& html, PagePart part, std::string& out) {
    const bool inLayer = part == PagePart::layer;
    out.clear();
    std::size_t copied = 0;
    // Relies on the views of one buffer being in the order of their offsets and not overlapping.
    for (const KeptView& view : kept) {
      if (view.inLayer != inLayer || holdsOneSentInFull(view)) continue;
      // A view at offset 40 with length 20 has the text up to 40 copied and then its stub; copying
      // goes on from 60.
      out.append(html, copied, view.offset - copied);
      out += '<';
      out += view.element.tag;
      if (view.stubClass) attribute(out, "class", view.stubClass);
      attribute(out, "data-id", *view.path);
      out += " data-keep>";
      // A void element has no closing tag.
      if (!view.element.isVoid) {
        out += "</";
        out += view.element.tag;
        out += '>';
      }
      copied = view.offset + view.length;
    }
    out.append(html, copied);
  };
  stubbed(page.app, PagePart::app, delta.app);
  stubbed(page.layer, PagePart::layer, delta.layer);
  delta.scheme = page.scheme;
  return true;
}

void HtmlRenderer::renderChildren(std::string& out, const ResolvedNode& resolved, const Inherited& inherited) {
  for (const ResolvedNode& child : resolved.children) renderNode(out, child, inherited);
}

void HtmlRenderer::renderPopover(std::string& out, const ResolvedNode& carrier, const Inherited& inherited) {
  // A carrier without children prints nothing, not even an empty box.
  if (carrier.children.empty()) return;
  out += "<div class=\"popover\"";
  attribute(out, "data-id", carrier.path);
  out += " data-enter=\"o:0;s:0.96;ax:0.5;ay:0\" data-exit=\"o:0\">";
  renderChildren(out, carrier, inherited);
  out += "</div>";
}

// Puts the remembered HTML of parked tabs back into the page, where renderParkedTab left empty
// elements, so the result doesn't depend on what a browser already holds.
void HtmlRenderer::writeWhole(const RenderedPage& page, RenderedPage& whole) const {
  // What the browser holds of a tab page starts with the class that shows it.
  constexpr std::string_view shown = "<div class=\"tab-page\"";
  const auto withParkedScreens = [this, shown](const std::string& html, PagePart part, std::string& out) {
    const bool inLayer = part == PagePart::layer;
    out.clear();
    std::size_t copied = 0;
    for (const KeptView& view : kept) {
      if (view.inLayer != inLayer || view.stubClass == nullptr || std::string_view(view.stubClass) != "tab-parked")
        continue;
      const auto held = heldTabs.find(*view.path);
      // A tab without remembered HTML keeps its empty element from the page.
      if (held == heldTabs.end() || !held->second.html.starts_with(shown)) continue;
      out.append(html, copied, view.offset - copied);
      out += "<div class=\"tab-parked\"";
      // Swaps only the class: the rest of the remembered page follows, with its data-id and its
      // closing tag.
      out.append(held->second.html, shown.size());
      copied = view.offset + view.length;
    }
    out.append(html, copied);
  };
  withParkedScreens(page.app, PagePart::app, whole.app);
  withParkedScreens(page.layer, PagePart::layer, whole.layer);
  whole.scheme = page.scheme;
}

// Combines the subtree's fingerprint with everything the view inherits. An inherited value that
// affects printing but is missing from this list would let stale HTML be reused after it changes.
// No value means that the subtree can't be reused.
std::optional<std::uint64_t> HtmlRenderer::fingerprintIn(const ResolvedNode& resolved,
                                                         const Inherited& inherited) const {
  // Stands in the list for a value that isn't set.
  const double none = -1;
  const auto code = [](auto value) { return static_cast<double>(static_cast<int>(value)); };
  const double context[] = {
      code(inherited.lineLimit),
      code(inherited.strikethrough),
      inherited.strikethroughColor ? inherited.strikethroughColor->red : none,
      inherited.strikethroughColor ? inherited.strikethroughColor->green : none,
      inherited.strikethroughColor ? inherited.strikethroughColor->blue : none,
      inherited.strikethroughColor ? inherited.strikethroughColor->alpha : none,
      code(inherited.underline),
      inherited.textAlignment ? code(*inherited.textAlignment) : none,
      inherited.minimumScaleFactor.value_or(none),
      code(inherited.parentAxis),
      code(inherited.pinnedHeaders),
      inherited.scheme ? code(*inherited.scheme) : none,
      inherited.renderingMode ? code(*inherited.renderingMode) : none,
  };
  return subtreeFingerprint(resolved, *animations, context);
}

// Copied HTML isn't walked, so the control counts it would have produced are added from its cache
// entry. One step for controlsOpened is enough, since callers only ask whether it moved, and
// writeDelta only asks whether nestedControls is above zero.
void HtmlRenderer::countControlsOfReprinted(bool opensControls, int nestedInside) {
  if (opensControls) {
    if (openControls > 0) ++nestedControls;
    ++controlsOpened;
  }
  nestedControls += nestedInside;
}

// Prints the screen of the shown tab in its own wrapper and remembers the text under pagePath.
// There are three outcomes: the fingerprint matches and the old text is copied; the screen is
// printed but comes out the same, which still gives one stub; or the text is new and replaces the
// remembered one.
void HtmlRenderer::renderTabPage(std::string& out, const ResolvedNode& screen, const Inherited& inherited,
                                 const std::string& pagePath) {
  auto& [path, held] = *heldTabs.try_emplace(pagePath).first;
  held.render = renders;
  held.parked = false;
  const bool inLayer = &out == &layer;
  // A screen printed into some other buffer isn't part of the page, so no stub may refer to it.
  const bool sent = inLayer || &out == app;
  const std::size_t start = out.size();
  // For a screen "t/home" and a page path "t/home/page" this is 6, so writeDelta compares by the
  // screen's path. If the page path doesn't start with the screen's, the whole page path is used.
  const std::size_t namedBy = pagePath.starts_with(screen.path) ? screen.path.size() : std::string::npos;
  const auto stub = [&] {
    kept.push_back({.inLayer = inLayer,
                    .offset = start,
                    .length = held.html.size(),
                    .path = &path,
                    .namedBy = namedBy,
                    .element = {.tag = "div"},
                    .stubClass = "tab-page"});
  };
  // A screen that returns made from what the browser holds of it is not printed again: on a
  // tab switch, printing the screen only to find it unchanged was most of the host's work.
  const std::optional<std::uint64_t> fingerprint = fingerprintIn(screen, inherited);
  // The first test of the fingerprint matters: two missing ones would compare equal.
  if (sent && fingerprint && held.fingerprint == fingerprint) {
    out += held.html;
    countControlsOfReprinted(held.opensControls, held.nestedControls);
    stub();
    // The views inside weren't visited, so render has to be told to keep their cache entries.
    reusedScreens.push_back(&screen.path);
    return;
  }
  // The counters before printing; their change afterwards tells what this screen contributed, to
  // be added again when it is copied.
  const int openedBefore = controlsOpened;
  const int nestedBefore = nestedControls;
  out += "<div class=\"tab-page\"";
  attribute(out, "data-id", pagePath);
  out += '>';
  renderNode(out, screen, inherited);
  out += "</div>";
  held.fingerprint = fingerprint;
  held.opensControls = controlsOpened != openedBefore;
  held.nestedControls = nestedControls - nestedBefore;
  const std::string_view page(out.data() + start, out.size() - start);
  // The same as the browser holds (a tab shown again unchanged): one stub, and none inside it.
  if (sent && page == held.html) {
    // Views inside the page may have noted stubs of their own while it was printed. They would
    // overlap the stub for the whole page, so they go first.
    std::erase_if(kept, [&](const KeptView& view) { return view.inLayer == inLayer && view.offset >= start; });
    stub();
    return;
  }
  held.html.assign(page);
}

void HtmlRenderer::renderParkedTab(std::string& out, const std::string& pagePath) {
  const auto held = heldTabs.find(pagePath);
  // A tab that was never shown has nothing to keep, so nothing is printed for it.
  if (held == heldTabs.end()) return;
  // The stamp keeps the tab's text from being dropped at the end of this render.
  held->second.render = renders;
  held->second.parked = true;
  // Empty in the page; the delta's stub tells the browser that holds it to keep what it showed.
  const std::size_t start = out.size();
  out += "<div class=\"tab-parked\"";
  attribute(out, "data-id", pagePath);
  out += "></div>";
  const bool inLayer = &out == &layer;
  if (inLayer || &out == app)
    kept.push_back({.inLayer = inLayer,
                    .offset = start,
                    .length = out.size() - start,
                    .path = &held->first,
                    .element = {.tag = "div"},
                    .stubClass = "tab-parked"});
}

// Copies a view's HTML from the cache if it can, and otherwise prints and stores it. Only views
// with an identity are cached; the others are printed again on each visit, though views with an
// identity inside them may still come from the cache.
void HtmlRenderer::renderNode(std::string& out, const ResolvedNode& resolved, const Inherited& inherited) {
  if (resolved.node->identity.empty()) {
    renderFresh(out, resolved, inherited);
    return;
  }
  const std::optional<std::uint64_t> fingerprint = fingerprintIn(resolved, inherited);
  if (!fingerprint) {
    renderFresh(out, resolved, inherited);
    return;
  }
  auto [entry, added] = printed.try_emplace(resolved.path);
  // This reference is used again after renderFresh, which may add entries for views further down,
  // and kept holds pointers to the keys. The map must therefore leave its entries in place when it
  // grows.
  CachedHtml& cached = entry->second;
  cached.render = renders;
  // Only the page's two buffers are sent; a view that moved between them is new to the one it is in.
  const bool inLayer = &out == &layer;
  const bool sent = inLayer || &out == app;
  // A new entry holds no printed text yet, so its fingerprint must not be compared.
  if (!added && cached.fingerprint == *fingerprint) {
    // A stub needs a single element that the browser can find by data-id, and it has to be in the
    // same buffer as before. Without that the cached text is still used, but it is sent in full.
    if (sent && cached.element.tag && cached.inLayer == inLayer)
      kept.push_back({.inLayer = inLayer,
                      .offset = out.size(),
                      .length = cached.html.size(),
                      .path = &entry->first,
                      .element = cached.element});
    cached.inLayer = inLayer;
    countControlsOfReprinted(cached.opensControls, cached.nestedControls);
    out += cached.html;
    return;
  }
  const std::size_t start = out.size();
  const int openedBefore = controlsOpened;
  const int nestedBefore = nestedControls;
  cached.element = renderFresh(out, resolved, inherited);
  cached.fingerprint = *fingerprint;
  // Everything this view appended to out, its children included.
  cached.html.assign(out, start);
  cached.inLayer = inLayer;
  cached.opensControls = controlsOpened != openedBefore;
  cached.nestedControls = nestedControls - nestedBefore;
}

// Prints one view without consulting its own cache entry. The kind's hooks and the style functions
// first complete the element in memory; then its tag is written, followed by backgrounds, content
// and overlays, and last by what stands beside the view. Returns the tag and whether it is void if
// the view came out as one element with a data-id, and an empty result otherwise, which keeps
// renderNode from making a stub for it.
HtmlRenderer::PrintedElement HtmlRenderer::renderFresh(std::string& out, const ResolvedNode& resolved,
                                                       const Inherited& parentInherited) {
  const Node& node = *resolved.node;
  const Style& style = node.style;
  // A copy, so what this view sets reaches its descendants but not its siblings.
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
    // An element is written only if there is a style to hand down or a glass group to mark.
    const bool wraps = hasInheritedStyle(style) || glassGroup;
    Element element;
    if (wraps) {
      element.addClass("dc");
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
    // Such a view may print several elements or none, and it writes no data-id of its own.
    return {};
  }

  PooledElement pooled;
  Element& element = *pooled;
  // What the children will see. Hooks may change it, as a button does with the parent axis, while
  // the view itself is still laid out by what it inherited.
  Inherited childInherited = inherited;
  const bool refreshes = node.lifecycleHooks && node.lifecycleHooks->refresh;
  const auto* link = node.kind == NodeKind::link ? node.payloadAs<LinkPayload>() : nullptr;
  const bool appLink = link && views::opensInApp(link->url);
  const bool opensWidgetURL = style.rareStyle && !style.rareStyle->widgetURL.empty();
  const bool interactive = resolved.node->handlers != nullptr || refreshes || node.kind == NodeKind::textField ||
                           appLink || node.kind == NodeKind::camera || opensWidgetURL ||
                           node.kind == NodeKind::toggle || node.kind == NodeKind::picker ||
                           node.kind == NodeKind::datePicker || node.kind == NodeKind::colorPicker ||
                           node.kind == NodeKind::tabView;
  // Decides whether the element gets a data-id: for events, for transitions, and for views with an
  // identity, whose stubs name them by it.
  element.keyed = interactive || hasContextMenu(node) || !node.identity.empty() || style.rare().transition.has_value();

  NodeRendering rendering{*this, out, resolved, node, inherited, childInherited, element, log};
  const NodeRenderer& renderer = rendererFor(node.kind);
  // Runs first because it chooses the tag, which the choice of popover placement below depends on.
  if (renderer.open) renderer.open(rendering);

  if (element.keyed) attribute(element.attributes, "data-id", resolved.path);
  if (refreshes) attribute(element.attributes, "data-refresh", "");
  if (node.handlers) {
    const Handlers& handlers = *node.handlers;
    if (handlers.tap && node.kind != NodeKind::button) attribute(element.attributes, "data-tap", "");
    if (handlers.geometry) attribute(element.attributes, "data-measure", "");
    if (handlers.frame) attribute(element.attributes, "data-frame", "");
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
  // The disabled attribute has an effect only on form elements, so the other kinds get a data
  // attribute.
  if (!resolved.enabled && interactive)
    element.attributes += node.kind == NodeKind::button ? " disabled" : " data-disabled";
  if (style.rare().transition) {
    attribute(element.attributes, "data-enter", style.rare().transition->insertion.encoded());
    attribute(element.attributes, "data-exit", style.rare().transition->removal.encoded());
  }
  if (style.rareStyle) markContentChanges(element, *style.rareStyle);
  if (style.rareStyle && style.rareStyle->pressFeedback) markPressFeedback(element, *style.rareStyle->pressFeedback);
  // Skips the lookup by path when nothing is animating.
  if (auto running = animations->empty() ? animations->end() : animations->find(resolved.path);
      running != animations->end()) {
    const Animation& animation = running->second;
    // A repeating animation is passed on as data: duration, easing, delay and mode, parted by
    // semicolons. Any other becomes a CSS transition, such as "transition:all 0.3s ease-out;",
    // with the delay added only when it is above zero.
    if (animation.repeatsForever)
      attribute(element.attributes, "data-repeat",
                cssNumber(animation.playDuration()) + ";" + animation.cssEasing() + ";" + cssNumber(animation.delay) +
                    ";" + animation.repeatMode());
    else
      element.css("transition:all " + cssNumber(animation.playDuration()) + "s " + animation.cssEasing() +
                  (animation.delay > 0 ? " " + cssNumber(animation.delay) + "s" : "") + ";");
  }

  const bool hasSafeArea = std::any_of(node.attached.begin(), node.attached.end(), [](const Node::Attached& attached) {
    return attached.role == AttachedRole::safeAreaTop || attached.role == AttachedRole::safeAreaBottom;
  });
  const bool hasPopover = std::any_of(node.attached.begin(), node.attached.end(), [](const Node::Attached& attached) {
    return attached.role == AttachedRole::popover;
  });
  // A control's popover hangs beside it in a host of their own, not inside it: the page would
  // close the control at the first button of the popover, and every tap in the popover would
  // also be a tap on the control.
  const bool popoverBeside =
      hasPopover && (std::string_view(element.tag) == "button" || std::string_view(element.tag) == "a");
  // A popover that hangs beside its control isn't a layer within it, so it doesn't count here.
  const bool hasLayers = (hasPopover && !popoverBeside) ||
                         std::any_of(node.attached.begin(), node.attached.end(), [](const Node::Attached& attached) {
                           return attached.role == AttachedRole::background || attached.role == AttachedRole::overlay;
                         });
  if (hasLayers) element.addClass("layers");

  if (renderer.size) renderer.size(rendering);

  applyInheritedStyle(element, style, resolved.environment->colorTraits());
  if (renderer.text) renderer.text(rendering);
  if (style.padding != EdgeInsets{}) applyPadding(element, style.padding);
  const FrameContent frameContent = node.kind == NodeKind::text ? FrameContent::text
                                    : rendering.columnContainer ? FrameContent::flexColumn
                                                                : FrameContent::flexRow;
  applyFrame(element, style, frameContent, inherited.parentAxis);
  // Passed first to applyDecoration and then to applyEffects, so these two calls must stay in this
  // order.
  ShadowList shadows;
  applyDecoration(element, style, *resolved.environment, shadows);
  const bool hasBox = style.background || style.rare().borderFill || style.rare().clipShape || rendering.hasBox;
  applyEffects(element, style, shadows, hasBox);
  applyAccessibility(element, style);
  // Last to add to the style: where two inline declarations set the same property, CSS takes the
  // later one.
  if (renderer.paint) renderer.paint(rendering);

  // Opened around the view itself, so the top and bottom insets are its siblings. It is closed at
  // the very end.
  if (hasSafeArea) {
    out += "<div class=\"safe-area\">";
    for (std::size_t index = 0; index < resolved.attached.size(); ++index)
      if (resolved.roleOf(index) == AttachedRole::safeAreaTop) renderNode(out, resolved.attached[index], inherited);
  }

  if (popoverBeside) out += "<div class=\"pop-host layers\">";
  // From here on the tag is written, and changes to the element's classes, style or attributes no
  // longer show.
  openTag(out, element);
  const std::string_view tag = element.tag;
  // Hides the function of the same name; here it means a button or link element, which can't hold
  // another one.
  const bool isControl = !rendering.isVoid && (tag == "button" || tag == "a");
  if (isControl) {
    // openControls is the current depth, so anything above zero means this control lies within
    // another.
    if (openControls > 0) ++nestedControls;
    ++openControls;
    ++controlsOpened;
  }
  if (!rendering.isVoid) {
    // A background's or overlay's layer is a row: a fixed width there, such as a divider's, stays that width.
    Inherited layerInherited = childInherited;
    layerInherited.parentAxis = Axis::horizontal;
    // Backgrounds are printed before the content and overlays after it, so document order puts
    // them beneath and on top.
    for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
      if (resolved.roleOf(index) != AttachedRole::background) continue;
      // The node and its resolved form list their attachments in the same order, so one index
      // serves both.
      const Alignment alignment = node.attached[index].alignment;
      out += std::string("<div class=\"att att-bg\" style=\"justify-content:") + justify(alignment.horizontal) +
             ";align-items:" + align(alignment.vertical) + "\">";
      renderNode(out, resolved.attached[index], layerInherited);
      out += "</div>";
    }
    // A content hook replaces the plain printing of children and has to print them itself.
    if (renderer.content) renderer.content(rendering);
    else renderChildren(out, resolved, childInherited);
    for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
      const AttachedRole role = resolved.roleOf(index);
      if (role == AttachedRole::overlay) {
        const Alignment alignment = node.attached[index].alignment;
        out += std::string("<div class=\"att att-ov\" style=\"justify-content:") + justify(alignment.horizontal) +
               ";align-items:" + align(alignment.vertical) + "\">";
        renderNode(out, resolved.attached[index], layerInherited);
        out += "</div>";
      } else if (role == AttachedRole::contextMenu && !resolved.attached[index].children.empty()) {
        // Only an open menu has items; the page shows it where the pointer asked for it.
        out += "<div class=\"menu-pop ctx-pop v\" role=\"menu\" hidden>";
        renderNode(out, resolved.attached[index], childInherited);
        out += "</div>";
      } else if (role == AttachedRole::popover && !popoverBeside) {
        renderPopover(out, resolved.attached[index], childInherited);
      }
    }
    closeTag(out, element);
  }
  // Lowered before the popovers beside the control are printed, so their buttons don't count as
  // nested in it.
  if (isControl) --openControls;
  if (popoverBeside) {
    for (std::size_t index = 0; index < resolved.attached.size(); ++index)
      if (resolved.roleOf(index) == AttachedRole::popover) renderPopover(out, resolved.attached[index], childInherited);
    out += "</div>";
  }

  for (std::size_t index = 0; index < resolved.attached.size(); ++index) {
    const AttachedRole role = resolved.roleOf(index);
    // An attachment at the bottom makes hasSafeArea true, so the wrapper opened above is still
    // open here.
    if (role == AttachedRole::safeAreaBottom) renderNode(out, resolved.attached[index], inherited);
    // Presentations without children aren't open and print nothing.
    if ((role == AttachedRole::sheet || role == AttachedRole::fullScreenCover || role == AttachedRole::alert ||
         role == AttachedRole::confirmationDialog || role == AttachedRole::fileImporter) &&
        !resolved.attached[index].children.empty())
      renderPresentation(resolved.attached[index], role, inherited);
  }
  if (hasSafeArea) {
    out += "</div>";
    // The wrapper has no data-id and may hold more than the view, so no stub can stand for the
    // whole.
    return {};
  }
  if (popoverBeside || !element.keyed) return {};
  // The tag is kept in the cache as a pointer after the pooled element is reused, so hooks must
  // set it to text that lives on, such as a string literal.
  return {element.tag, rendering.isVoid};
}

}  // namespace quorvel
