// Pickers of a value from options, of a date or time, and of a colour.

#include <cmath>
#include <cstdio>

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/html/symbol_table.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

// A picker keeps its own tag, while the date and colour pickers turn into a label. The input that
// content() writes therefore sits inside the label, and a click on the text beside it reaches the
// input.
void open(NodeRendering& rendering) {
  Element& element = rendering.element;
  if (rendering.node.kind == NodeKind::picker) {
    element.addClass("pk");
  } else {
    element.tag = "label";
    element.addClass("dp");
  }
}

void content(NodeRendering& rendering) {
  const Node& node = rendering.node;
  std::string& out = rendering.out;
  switch (node.kind) {
    case NodeKind::picker: {
      const auto* picker = node.payloadAs<PickerPayload>();
      const std::string selected = picker->selection.get();
      // Menu and wheel are both a native select. With size 5 the browser shows a list of five rows
      // in place of a drop-down. The tag stays open so the label can still be appended as an
      // attribute.
      if (picker->style == PickerStyle::menu || picker->style == PickerStyle::wheel) {
        out += picker->style == PickerStyle::wheel ? "<select class=\"pk-select pk-wheel\" size=\"5\""
                                                   : "<select class=\"pk-select\"";
        attribute(out, "aria-label", picker->title);
        out += '>';
        for (const PickerOption& option : picker->options) {
          out += "<option";
          attribute(out, "value", option.value);
          // If no option equals the selection, none is marked, and the browser shows the first
          // option of a drop-down.
          if (option.value == selected) out += " selected";
          out += '>';
          appendEscaped(out, option.title);
          out += "</option>";
        }
        out += "</select>";
      } else {
        out += picker->style == PickerStyle::segmented ? "<div class=\"seg\" role=\"radiogroup\""
                                                       : "<div class=\"pk-inline\" role=\"listbox\"";
        attribute(out, "aria-label", picker->title);
        // The colours go out as custom properties on the group, resolved for the current colour
        // traits. Either one may be set without the other.
        if (picker->selectedFill || picker->selectedTitle) {
          const ColorTraits traits = rendering.resolved.environment->colorTraits();
          std::string colors;
          if (picker->selectedFill) colors += "--seg-fill:" + cssColor(picker->selectedFill->resolved(traits)) + ";";
          if (picker->selectedTitle) colors += "--seg-title:" + cssColor(picker->selectedTitle->resolved(traits)) + ";";
          attribute(out, "style", colors);
        }
        out += '>';
        for (const PickerOption& option : picker->options) {
          out += "<button type=\"button\" class=\"seg-item\"";
          attribute(out, "data-value", option.value);
          // Selection goes by value, so options a, b, b with the selection b give two pressed
          // buttons.
          attribute(out, "aria-pressed", option.value == selected ? "true" : "false");
          out += '>';
          if (!option.symbol.empty()) {
            out += "<span class=\"sym\" aria-hidden=\"true\">";
            // A symbol name without a glyph shows a question mark. The span is hidden from
            // assistive technology, which reads the title.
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
      // Anything but the date component gives a time input. The bound string goes in unconverted,
      // so it must already have the form the browser expects for that type, such as 09:30 for a
      // time.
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
      // Seven characters and the terminating null fill the buffer exactly, which relies on
      // components from 0 to 1. A component of 0.5 gives 127.5, rounds to 128 and prints as 80.
      // Alpha is not read.
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(std::lround(color.red * 255)),
                    static_cast<int>(std::lround(color.green * 255)), static_cast<int>(std::lround(color.blue * 255)));
      out += "<input type=\"color\"";
      attribute(out, "aria-label", picker->title);
      attribute(out, "value", hex);
      out += '>';
      break;
    }
    default: break;
  }
}

}  // namespace

const NodeRenderer pickerRenderer{.open = open, .content = content};

}  // namespace quorvel
