// Sheets, covers, alerts, dialogs and file importers, drawn into the presentation
// layer above the app's views.

#include "platform/ui/html/node_renderer.h"
#include "platform/ui/view/css_format.h"

namespace quorvel {

namespace {

std::string fileAccept(const std::vector<FileType>& types) {
  std::string accept;
  for (FileType type : types) {
    if (type == FileType::any) return {};
    if (!accept.empty()) accept += ',';
    accept += type == FileType::image ? "image/*" : "application/pdf";
  }
  return accept;
}

}  // namespace

// Appends to the shared layer string, one presentation at a time. If a view presents A and then B,
// and A's content presents C, the layer receives A, C, B.
void HtmlRenderer::renderPresentation(const ResolvedNode& carrier, AttachedRole role, const Inherited& inherited) {
  if (role == AttachedRole::destination || role == AttachedRole::popover) return;
  // A presentation inside this one goes after it, above it, and before the ones this one's
  // presenter meets next.
  if (presenting) {
    // Drawing now would put this markup inside the divs that are still open. The queue keeps a
    // pointer, so the resolved tree must stay alive and unmoved until the outermost call has
    // drained it.
    metWhilePresenting.emplace_back(&carrier, role);
    return;
  }
  presenting = true;
  const auto* presentation = carrier.node->payloadAs<PresentationPayload>();
  // Content starts afresh with a vertical axis and the carrier's own colour scheme, not with what
  // the presenting view inherited.
  Inherited inner;
  inner.parentAxis = Axis::vertical;
  inner.scheme = carrier.environment->colorScheme;
  (void)inherited;
  const char* scheme = *inner.scheme == ColorScheme::dark ? " data-scheme=\"dark\"" : " data-scheme=\"light\"";
  switch (role) {
    case AttachedRole::sheet: {
      const View::SheetOptions& sheet = presentation->sheet;
      const bool dismissDisabled = interactiveDismissDisabled(carrier);
      std::string detents;
      for (const std::string& detent : sheet.detents) detents += (detents.empty() ? "" : ",") + detent;
      layer += "<div class=\"pres pres-sheet\"";
      layer += scheme;
      attribute(layer, "data-id", carrier.path);
      layer += " data-enter=\"o:0\" data-exit=\"o:0\">";
      // One flag governs both ways out: with dismissal disabled, the scrim loses its dismiss mark
      // and the sheet its drag mark.
      layer += dismissDisabled ? "<div class=\"scrim\"></div>" : "<div class=\"scrim\" data-dismiss></div>";
      layer += "<div class=\"sheet v\" role=\"dialog\" aria-modal=\"true\"";
      attribute(layer, "data-detents", detents);
      if (!dismissDisabled) layer += " data-sheet-drag";
      if (sheet.background)
        attribute(layer, "style", "background:" + cssBackground(*sheet.background, carrier.environment->colorTraits()));
      layer += " data-enter=\"m:bottom\" data-exit=\"m:bottom\">";
      if (sheet.showsDragIndicator) layer += "<div class=\"grabber\"></div>";
      layer += "<div class=\"sheet-body v\">";
      renderChildren(layer, carrier, inner);
      layer += "</div></div></div>";
      break;
    }
    case AttachedRole::fileImporter: {
      layer += "<input type=\"file\" class=\"importer\" hidden";
      attribute(layer, "data-id", carrier.path);
      const std::string accept = fileAccept(presentation->allowedTypes);
      if (!accept.empty()) attribute(layer, "accept", accept);
      if (presentation->allowsMultipleSelection) layer += " multiple";
      layer += '>';
      break;
    }
    case AttachedRole::fullScreenCover:
      layer += "<div class=\"pres pres-cover v\" role=\"dialog\" aria-modal=\"true\"";
      layer += scheme;
      attribute(layer, "data-id", carrier.path);
      layer += " data-enter=\"m:bottom\" data-exit=\"m:bottom\">";
      renderChildren(layer, carrier, inner);
      layer += "</div>";
      break;
    case AttachedRole::alert:
    case AttachedRole::confirmationDialog: {
      const bool alert = role == AttachedRole::alert;
      layer += alert ? "<div class=\"pres pres-alert\"" : "<div class=\"pres pres-dialog\"";
      layer += scheme;
      attribute(layer, "data-id", carrier.path);
      layer += " data-enter=\"o:0\" data-exit=\"o:0\">";
      // An alert's scrim carries no dismiss mark, while a confirmation dialog's does.
      layer += alert ? "<div class=\"scrim\"></div>" : "<div class=\"scrim\" data-dismiss></div>";
      layer +=
          alert
              ? "<div class=\"alert v\" role=\"alertdialog\" aria-modal=\"true\" data-enter=\"s:1.1\">"
              : "<div class=\"dialog v\" role=\"dialog\" aria-modal=\"true\" data-enter=\"m:bottom\" data-exit=\"m:bottom\">";
      renderChildren(layer, carrier, inner);
      layer += "</div></div>";
      break;
    }
    default: break;
  }
  // The flag must fall before the loop, or the nested calls would queue themselves again and draw
  // nothing. The swap empties the member first, so those calls can queue deeper presentations
  // without changing the vector being walked.
  presenting = false;
  std::vector<std::pair<const ResolvedNode*, AttachedRole>> inside;
  inside.swap(metWhilePresenting);
  for (const auto& [nested, nestedRole] : inside) renderPresentation(*nested, nestedRole, inherited);
}

}  // namespace quorvel
