// Buttons, links, toggles, text fields, progress, menus and the camera.

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

// Fills in the element before renderFresh writes its opening tag: the tag name, classes and
// attributes that depend on the kind. Kinds that set no tag here keep the div every pooled element
// starts as. Shared marks such as data-id are added by renderFresh afterwards, so they don't
// belong in this switch.
void open(NodeRendering& rendering) {
  const Node& node = rendering.node;
  Element& element = rendering.element;
  switch (node.kind) {
    case NodeKind::button: {
      const auto* button = node.payloadAs<ButtonPayload>();
      element.tag = "button";
      element.addClass("btn btn-" + button->style);
      if (button->role == ButtonRole::destructive) element.addClass("btn-destructive");
      if (button->role == ButtonRole::cancel) element.addClass("btn-cancel");
      attribute(element.attributes, "type", "button");
      // A custom button stacks its label's views, the others set them in a row.
      rendering.childInherited.parentAxis = button->style == "custom" ? Axis::vertical : Axis::horizontal;
      break;
    }
    case NodeKind::link: {
      const auto* link = node.payloadAs<LinkPayload>();
      element.tag = "a";
      element.addClass("lnk");
      // A link is laid out as its label is: a label that takes all the room it is offered, such
      // as a tile in a row of tiles, takes its share of the row through the link.
      const PlacementStyle& frame = node.style.placement();
      // A width or maxWidth in the link's own frame wins over what its label would like; the same
      // holds for height below.
      if (!frame.width && !frame.maxWidth && growsAlong(rendering.resolved, Axis::horizontal)) element.addClass("fw");
      if (!frame.height && !frame.maxHeight && growsAlong(rendering.resolved, Axis::vertical)) element.addClass("fh");
      attribute(element.attributes, "href", link->url);
      if (views::opensInApp(link->url)) {
        // renderFresh makes the same opensInApp test to decide that such a link is interactive,
        // which gives it the data-id that goes with this mark. The two tests have to agree.
        attribute(element.attributes, "data-tap", "");
      } else {
        attribute(element.attributes, "target", "_blank");
        // Keeps the page that opens in the new tab from reaching this one through window.opener.
        attribute(element.attributes, "rel", "noopener");
      }
      break;
    }
    case NodeKind::toggle:
      // A label element wraps its checkbox, so a click on the text flips the switch with no
      // handler of its own.
      element.tag = "label";
      element.addClass("tg");
      break;
    // This is only the wrapper; content writes the input or textarea inside it.
    case NodeKind::textField: element.addClass("tf-wrap"); break;
    case NodeKind::progress: element.addClass("pr"); break;
    case NodeKind::menu:
      element.addClass("menu");
      attribute(element.attributes, "data-menu", "");
      break;
    case NodeKind::camera:
      element.addClass("camera");
      attribute(element.attributes, "data-camera", "");
      break;
    default: break;
  }
}

// Writes what stands between the element's tags, after the backgrounds and before the overlays.
// Buttons and links take the default branch, since their content is just their children.
void content(NodeRendering& rendering) {
  const Node& node = rendering.node;
  const ResolvedNode& resolved = rendering.resolved;
  const Style& style = node.style;
  std::string& out = rendering.out;
  switch (node.kind) {
    case NodeKind::toggle: {
      const auto* toggle = node.payloadAs<TogglePayload>();
      out += "<span class=\"tg-label\">";
      rendering.renderChildren(resolved);
      out += "</span><input type=\"checkbox\" role=\"switch\"";
      if (toggle->isOn.get()) out += " checked";
      // The disabled attribute has to sit on the input itself: renderFresh gives the surrounding
      // label only data-disabled.
      if (!resolved.enabled) out += " disabled";
      out += '>';
      break;
    }
    case NodeKind::textField: {
      const auto* field = node.payloadAs<TextFieldPayload>();
      const TextFieldOptions& options = field->options;
      // An input holds a single line, so a limit of 2 or more needs a textarea, while 0 and 1 both
      // give an input. The two carry their text differently, which is why the flag is tested again
      // below.
      const bool multiline = options.lineLimit > 1;
      out += multiline ? "<textarea class=\"tf" : "<input class=\"tf";
      // A class, not a match on the style attribute: any selector on that attribute makes the page
      // restyle and lay out a whole subtree again when an inline style in it changes.
      if (options.placeholderColor) out += " tf-ph";
      // Ends the class attribute opened above. A textarea starts one row high, and data-max-lines
      // further down carries its limit.
      out += multiline ? "\" rows=\"1\"" : "\"";
      // A textarea has no type attribute. For an input, secure is tested first and so wins over
      // the email keyboard.
      if (!multiline)
        attribute(out, "type",
                  options.secure                                          ? "password"
                  : options.keyboard == TextFieldOptions::Keyboard::email ? "email"
                                                                          : "text");
      attribute(out, "placeholder", field->placeholder);
      // The placeholder serves as the accessible name only when the style brings no label.
      if (style.accessibilityLabel.empty()) attribute(out, "aria-label", field->placeholder);
      // Indexed by the number of the Keyboard enumerator, so the words must stay in the enum's
      // order, and a new enumerator needs a word here or the lookup runs past the end. The
      // capitalizations below follow the same rule.
      static constexpr const char* inputModes[] = {"text", "email", "text", "numeric", "decimal"};
      attribute(out, "inputmode", inputModes[static_cast<int>(options.keyboard)]);
      if (!options.contentType.empty()) attribute(out, "autocomplete", options.contentType);
      static constexpr const char* capitalizations[] = {"off", "words", "sentences", "characters"};
      attribute(out, "autocapitalize", capitalizations[static_cast<int>(options.capitalization)]);
      attribute(out, "spellcheck", options.autocorrection ? "true" : "false");
      if (!options.submitLabel.empty()) attribute(out, "enterkeyhint", options.submitLabel);
      std::string fieldCss;
      if (options.alignment != HorizontalAlignment::leading)
        fieldCss += std::string("text-align:") + textAlign(options.alignment) + ";";
      // An inline style can't reach the ::placeholder pseudo-element, so the colour travels as a
      // custom property on the field, resolved for this view's environment.
      if (options.placeholderColor)
        fieldCss +=
            "--placeholder:" + cssColor(options.placeholderColor->resolved(resolved.environment->colorTraits())) + ";";
      if (!fieldCss.empty()) attribute(out, "style", fieldCss);
      if (multiline) attribute(out, "data-max-lines", std::to_string(options.lineLimit));
      if (!resolved.enabled) out += " disabled";
      const std::string value = field->text.get();
      if (multiline) {
        out += '>';
        // Escaping keeps typed markup as text: a value holding </textarea> would otherwise end the
        // field early.
        appendEscaped(out, value);
        out += "</textarea>";
      } else {
        attribute(out, "value", value);
        out += '>';
      }
      break;
    }
    case NodeKind::progress: {
      const auto* progress = node.payloadAs<ProgressPayload>();
      // With max at 1 the fraction is written as it is: 0.25 fills a quarter of the bar. Without a
      // fraction there is no amount to show, and a spinner takes its place.
      if (progress->fraction) {
        out += "<progress max=\"1\"";
        attribute(out, "value", cssNumber(*progress->fraction));
        out += "></progress>";
      } else {
        out += "<div class=\"spin\" role=\"progressbar\"></div>";
      }
      break;
    }
    case NodeKind::menu: {
      // The label gets a button of its own beside the item box, not around it, because a button
      // can't contain the buttons among the items.
      out += "<button type=\"button\" class=\"btn btn-plain menu-label\" aria-haspopup=\"menu\">";
      for (std::size_t index = 0; index < resolved.attached.size(); ++index)
        if (resolved.roleOf(index) == AttachedRole::label) rendering.renderChild(resolved.attached[index]);
      out += node.payloadAs<MenuPayload>()->keepsOpen
                 ? "</button><div class=\"menu-pop v\" role=\"menu\" hidden data-keeps-open>"
                 : "</button><div class=\"menu-pop v\" role=\"menu\" hidden>";
      // The items are printed even while the menu is closed; the hidden attribute on their box
      // keeps them out of sight.
      rendering.renderChildren(resolved);
      out += "</div>";
      break;
    }
    default: rendering.renderChildren(resolved);
  }
}

}  // namespace

// The size, text and paint hooks are left unset; renderFresh tests each hook before it calls it.
const NodeRenderer controlRenderer{.open = open, .content = content};

}  // namespace quorvel
