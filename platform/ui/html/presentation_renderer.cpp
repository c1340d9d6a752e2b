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
