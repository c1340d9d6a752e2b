/*
 * Builds the phone-app panel as three layers: an unseen button that carries the Escape shortcut, a
 * dimmed backdrop and the card. Each build gathers what the actions need into one Panel value,
 * which the header, the beta section and its buttons copy, so every way of closing ends in the
 * model's open flag. The invitation link is parsed once and feeds the shown text, the QR picture
 * and both link buttons.
 */
#include "app/shell/mac_get_app_panel.h"

#include <stdexcept>

#include "app/model/app_model.h"
#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/qr/qr_code.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "platform/ui/view/views.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/card_surface.h"
#include "ui/kit/glass_icon_button.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;

// Pixels in the drawn picture, not points on screen: a code with a side of 33 is drawn 264 pixels
// wide and then shown at 112 like any other.
constexpr int qrPixelsPerModule = 8;
constexpr double qrShownSide = 112;

// Copied by value into each action, since actions run after the build that made them has returned.
// The weak model keeps a leftover action from holding the model alive.
struct Panel {
  WeakAppModel model;
  State<bool> copied;
  PageCommands commands;
  std::function<void(const std::string&)> openURL;

  void close() const {
    // The lock keeps the model alive while the flag is set; once the model is gone, closing does
    // nothing.
    if (const std::shared_ptr<AppModel> owner = model.lock()) owner->getAppOpen.set(false);
  }
};

View header(const Panel& panel) {
  View title = Text("Quorvel for iPhone");
  title.font(Font::system(TextStyle::title3)).fontWeight(FontWeight::semibold).tracking(-0.2).accessibilityHeader();
  return HStack(12, VerticalAlignment::center,
                {std::move(title), Spacer(0),
                 GlassIconButton("xmark", "Close", 44, HoverTitle::hidden, [panel] { panel.close(); })});
}

View linkButtons(const Panel& panel, const std::string& link) {
  View open = Button(Label("Open beta", "arrow.up.right.square"), [panel, link] {
    // The opener may be empty, and calling an empty std::function throws, so the click then does
    // nothing. The panel stays open either way.
    if (panel.openURL) panel.openURL(link);
  });
  // Read during the build, so that setting it in the copy action rebuilds the button with the new
  // words and symbol. Nothing here sets it back; a new showing starts from false.
  const bool copied = panel.copied.get();
  View copy = Button(Label(copied ? "Copied" : "Copy link", copied ? "checkmark" : "doc.on.doc"), [panel, link] {
    panel.commands.copyString(link);
    panel.copied.set(true);
  });
  return HStack(8, VerticalAlignment::center,
                {buttonStyle(std::move(open), PrimaryButtonStyle{.minHeight = 40, .fullWidth = false}),
                 buttonStyle(std::move(copy), SecondaryButtonStyle{.minHeight = 48, .fill = Theme::surfaceColor()})});
}

View betaSection(const Panel& panel) {
  const std::string& link = betaInvitationLink().absoluteString();
  View linkText = Text(link);
  linkText.font(Font::system(12, FontWeight::regular, FontDesign::monospaced))
      .foregroundStyle(Theme::mutedColor())
      .textSelection(true)
      .fixedSize(Axis::vertical);
  View hint = Text("Scan the code with your iPhone's camera, or open the link there.");
  hint.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor());
  Views codeRow;
  // The same link gives the same picture, so one is drawn for the process.
  static const ImageRef code = getAppQRImage(link);
  if (code) {
    // The picture is scaled to a size that need not fit its pixels evenly; hard edges keep the
    // borders between modules sharp for the camera.
    View picture = BitmapImage(memoryImageURL(code), ContentMode::stretch, ImageEdges::hard);
    picture.frame({.width = qrShownSide, .height = qrShownSide})
        .clipShape(Shape::roundedRectangle(10))
        .accessibilityLabel("QR code of the beta link");
    codeRow.push_back(std::move(picture));
  }
  // This column is added with or without a picture, so the link can still be read, opened and
  // copied when there is no code.
  codeRow.push_back(
      VStack(10, HorizontalAlignment::leading, {std::move(linkText), linkButtons(panel, link), std::move(hint)}));

  View explanation = Text(
      "A beta is an early version of the app that you can use before everyone else, through Apple's TestFlight app. It "
      "can have rough edges, and what you tell us while you use it helps us fix them before the App Store version.");
  explanation.font(Font::system(TextStyle::footnote)).foregroundStyle(Theme::mutedColor()).fixedSize(Axis::vertical);
  View section = VStack(12, HorizontalAlignment::leading, {
      HStack(8, VerticalAlignment::center, {
          views::Image("hammer").foregroundStyle(Theme::shared().accentColor()),
          Text("Try the beta").font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
      }),
      std::move(explanation),
      HStack(16, VerticalAlignment::top, std::move(codeRow)),
  });
  section.padding(16).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  return cardSurface(std::move(section), Theme::surfaceColor(), 20);
}

View appStoreRow() {
  const DynamicColor accent = Theme::shared().accentColor();
  View badge = Text("Soon");
  badge.font(Font::system(TextStyle::footnote))
      .fontWeight(FontWeight::semibold)
      .foregroundStyle(accent)
      .padding(EdgeInsets{5, 12, 5, 12})
      .background(accent.opacity(0.16), Shape::capsule());
  View row = HStack(12, VerticalAlignment::center, {
      views::Image("bag").font(Font::system(18)).foregroundStyle(Theme::mutedColor()).frame({.width = 28}),
      VStack(2, HorizontalAlignment::leading, {
          Text("See it on the App Store").font(Font::system(TextStyle::body)).fontWeight(FontWeight::semibold),
          Text("The public version is not out yet.")
              .font(Font::system(TextStyle::footnote))
              .foregroundStyle(Theme::mutedColor()),
      }),
      Spacer(0),
      std::move(badge),
  });
  row.padding(16).frame({.maxWidth = infinity, .alignment = Alignment::leading()});
  View surface = cardSurface(std::move(row), Theme::surfaceColor(), 20);
  // The row has no action, and the dimming sets it apart from the beta section above, which can be
  // used.
  surface.opacity(0.8);
  return surface;
}

}  // namespace

const Url& betaInvitationLink() {
  // The build checks the setting; a text that does not parse is a broken build.
  static const Url link = [] {
    std::optional<Url> parsed = Url::parse(QUORVEL_BETA_INVITATION_URL);
    // A text can parse and still have no scheme, so both are checked before the link is handed
    // out.
    if (!parsed || !parsed->scheme()) throw std::logic_error("the beta invitation link is not an absolute URL");
    return *parsed;
  }();
  return link;
}

ImageRef getAppQRImage(const std::string& text) {
  // The modules are worked out first because the drawing takes its size in pixels: side times 8
  // gives each module a whole number of pixels, with no uneven columns.
  const std::optional<QRModules> modules = qrModules(text);
  if (!modules) return nullptr;
  return drawQRCode(text, modules->side * qrPixelsPerModule);
}

View MacGetAppPanel() {
  return Component([](ViewContext& context) {
    const Panel panel{.model = WeakAppModel(appModel(context)),
                      .copied = context.state("copied", false),
                      .commands = context.pageCommands(),
                      .openURL = context.environment().openURL};
    View backdrop = Rectangle();
    backdrop.fill(Color::black().opacity(0.4));
    backdrop.frame({.maxWidth = infinity, .maxHeight = infinity})
        .onTapGesture([panel] { panel.close(); })
        .accessibilityHidden(true);
    View card = VStack(18, HorizontalAlignment::leading, {header(panel), betaSection(panel), appStoreRow()});
    card.padding(24)
        .frame({.width = macGetAppPanelWidth})
        .background(Theme::surfaceColor())
        .clipShape(Shape::roundedRectangle(28))
        .overlay(RoundedRectangle(28).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}))
        .shadow(Color::black().opacity(0.4), 30, 0, 10)
        .transition(Transition::scale(0.96).combined(Transition::opacity()));
    // Fully transparent and hidden from accessibility, this button is there to give the shortcut a
    // place in the view tree.
    View escape = Button("Close", [panel] { panel.close(); });
    escape.keyboardShortcut("escape", [panel] { panel.close(); }).opacity(0).accessibilityHidden(true);
    // Later layers lie on top: the backdrop covers the unseen button, and the card covers the
    // backdrop.
    return ZStack({std::move(escape), std::move(backdrop), std::move(card)});
  });
}

}  // namespace quorvel
