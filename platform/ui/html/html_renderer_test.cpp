/*
 * Renders small view trees through a ViewTester and checks the HTML text that comes out. Most
 * checks are rows of two tables that go through one substring search; what needs two renders, a
 * changed environment, captured log lines or a change of state has a test of its own. The cache
 * tests keep one tester alive while an observed value switches what it shows, call settle() after
 * each set, and compare its markup with that of a tester built for that state alone. Matching is
 * by exact text, so the order of classes, attributes and style declarations counts.
 */
#include "platform/ui/html/html_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/observation/observed.h"
#include "platform/runtime/log.h"
#include "platform/ui/testing/view_tester.h"
#include "platform/ui/view/views.h"

namespace quorvel {
namespace {

using namespace views;

// Returns only the app part of the page, as a copy that outlives the local tester. A test that
// looks at presentations, the page's scheme or a later state must hold its own ViewTester, because
// those sit in other page members or need the tester to stay alive.
std::string renderApp(std::function<View()> make, Environment environment = {}) {
  // The tester takes a function that builds the root view, not a finished view. The closure owns
  // make by move, so nothing here depends on the caller's copy.
  ViewTester tester([make = std::move(make)](ViewContext&) { return make(); }, std::move(environment));
  return tester.page().app;
}

// The name becomes the end of the test's name, so it must be unique within its table and use only
// letters, digits and underscores, as GoogleTest demands. Since make is a function, the view is
// not built until the test body runs.
struct Case {
  const char* name;
  std::function<View()> make;
  // A fragment that must occur somewhere in the markup. It may start or stop in the middle of a
  // tag, which lets a row leave out values it does not care about, but it should be long enough
  // that no other element can match it.
  std::string expected;
};

// Holds no state; it ties the Case parameter to the one test body that both tables below share.
class HtmlRendererCases : public ::testing::TestWithParam<Case> {};

TEST_P(HtmlRendererCases, RendersTheExpectedMarkup) {
  const Case& testCase = GetParam();
  const std::string html = renderApp(testCase.make);
  // The whole markup is printed on failure, since a missing fragment alone does not show what was
  // rendered instead.
  EXPECT_NE(html.find(testCase.expected), std::string::npos) << html;
}

// EdgeInsets lists top, leading, bottom, trailing, while CSS lists top, right, bottom, left. So
// EdgeInsets{8, -4, 0, 0} gives padding 8px 0px 0px 0px and margin 0px 0px 0px -4px: the leading
// -4 lands in the last place, and moves to the margin because CSS padding cannot be negative. The
// order of modifiers matters too: a background set after the padding shares the text's element,
// while padding set after a background needs a box around it.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, HtmlRendererCases,
    ::testing::Values(
        Case{"VStackSpacingAndAlignment", [] { return VStack(8, HorizontalAlignment::leading, {Text("a")}); },
             R"(<div class="v" style="gap:8px;align-items:flex-start;">)"},
        Case{"WrapStack", [] { return WrapStack(6, 8, {Text("a"), Text("b")}); },
             R"(<div class="h" style="flex-wrap:wrap;row-gap:8px;column-gap:6px;align-items:flex-start;">)"},
        Case{"HardEdgedBitmap", [] { return BitmapImage("/qr.png", ContentMode::fit, ImageEdges::hard); },
             R"(<img style="object-fit:contain;image-rendering:pixelated;" src="/qr.png" alt="">)"},
        Case{"AShrinkingLineStaysOneLine", [] { return Text("a").lineLimit(1).minimumScaleFactor(0.8); },
             R"(<span class="t l1" data-fit="0.8">a</span>)"},
        Case{"ShrinkingLinesWrapFirst", [] { return Text("a").lineLimit(2).minimumScaleFactor(0.8); },
             R"(-webkit-line-clamp:2;" data-fit="0.8">)"},
        Case{"NegativeSpacingOverlapsTheChildren",
             [] { return HStack(-6, VerticalAlignment::center, {Text("a"), Text("b")}); },
             R"(<div class="h ovl" style="--overlap:-6px;)"},
        Case{"HStackBottom", [] { return HStack(4, VerticalAlignment::bottom, {Text("a")}); },
             R"(<div class="h" style="gap:4px;align-items:flex-end;">)"},
        Case{"PaddingPerEdge", [] { return Text("a").padding(EdgeInsets{28, 20, 4, 20}); },
             "padding:28px 20px 4px 20px;"},
        Case{"NegativePaddingReachesPastTheFrame",
             [] { return Circle().strokeBorder(Color::black(), StrokeStyle{.width = 2}).padding(-4); },
             "margin:-4px -4px -4px -4px;"},
        Case{"MixedPaddingSplitsIntoPaddingAndMargin", [] { return Text("a").padding(EdgeInsets{8, -4, 0, 0}); },
             R"(style="padding:8px 0px 0px 0px;margin:0px 0px 0px -4px;")"},
        Case{
            "PaddingAfterBackgroundNeedsABox", [] { return Text("a").background(Color::hex(0xFF0000)).padding(10); },
            R"(<div class="b" style="padding:10px 10px 10px 10px;"><span class="t" style="background:rgb(255,0,0);">a</span></div>)"},
        Case{
            "BackgroundAfterPaddingSharesTheElement",
            [] { return Text("a").padding(10).background(Color::hex(0x00FF00), Shape::roundedRectangle(12)); },
            R"(<span class="t" style="padding:10px 10px 10px 10px;background:rgb(0,255,0);border-radius:12px;">a</span>)"},
        Case{"InfiniteMaxWidthFills",
             [] { return Text("a").frame({.maxWidth = infinity, .alignment = Alignment::leading()}); },
             R"(class="t fw" style="text-align:left;align-content:center;")"},
        // A framed text keeps its own box, so its lines and shrinking survive the frame's alignment.
        Case{
            "AlignedFrameAroundAClampedText",
            [] {
              // A limit of 2 gives the clamp class with its line count in the style, where a limit
              // of 1 gives the class l1 and no count. The leading alignment comes out in two
              // parts: left across, centred up and down.
              return Text("Statistics")
                  .lineLimit(2)
                  .minimumScaleFactor(0.7)
                  .frame({.width = 52, .alignment = Alignment::leading()});
            },
            R"(<span class="t clamp" style="-webkit-line-clamp:2;width:52px;flex-shrink:0;text-align:left;align-content:center;" data-fit="0.7">Statistics</span>)"},
        // A blank space of a fixed width before a row of day headers keeps that width: the headers share the rest.
        Case{"AFixedSpacerInARowDoesNotGrow",
             [] { return HStack(0, VerticalAlignment::center, {Spacer().frame({.width = 44}), Text("Mon")}); },
             R"(flex:0 0 auto;min-width:0;"></div><span class="t">Mon</span>)"},
        Case{"OneLineEndsInAnEllipsis", [] { return Text("a").lineLimit(1); }, R"(<span class="t l1">a</span>)"},
        Case{"IdealSizeIsNeverCut", [] { return Text("Never cut").lineLimit(1).fixedSize(); },
             R"(<span class="t l1" style="flex-shrink:0;white-space:nowrap;max-width:none;">)"},
        Case{"ACombinedButtonStaysAButton",
             [] { return Button("Uni", [] {}).accessibilityCombine().accessibilitySelected(true); },
             R"(aria-selected="true">)"},
        Case{"ACombinedHeaderIsAHeading",
             [] {
               // The fragment has the label directly before the heading role, so any attribute
               // printed between the two, such as another role, fails this row.
               return VStack({Text("MON"), Text("3")})
                   .accessibilityCombine()
                   .accessibilityLabel("Monday, March 3")
                   .accessibilityHeader();
             },
             R"(aria-label="Monday, March 3" role="heading">)"},
        Case{"PaddingAroundATallViewTakesTheHeightToo",
             [] { return Rectangle().frame({.width = 1}).padding(Edges::vertical, 16); },
             R"(<div class="b fh fxw" style="padding:16px 0px 16px 0px;"><div class="shp fh bg" style="width:1px;)"},
        // A side panel's margin keeps to the panel's width, whatever greedy view the panel holds.
        Case{"PaddingAroundAFixedWidthKeepsToIt",
             [] { return VStack({Rectangle()}).frame({.width = 440, .maxHeight = infinity}).padding(8); },
             R"(<div class="b fh fxw" style="padding:8px 8px 8px 8px;">)"},
        // A divider laid over a column keeps its width of 1 in the overlay's row.
        Case{
            "AFixedWidthInAnOverlayDoesNotGrow",
            [] {
              // The height is unbounded and the width is not, so the shape carries the class fh
              // without fw. The closing flex:0 0 auto is the part that stops the overlay's row
              // from stretching it.
              return Text("a").overlay(Rectangle().frame({.width = 1, .maxHeight = infinity}), Alignment::leading());
            },
            R"(<div class="shp fh bg" style="width:1px;flex-shrink:0;display:flex;justify-content:center;align-items:center;flex:0 0 auto;min-width:0;)"},
        // A field takes the width its row leaves, and so does a column holding one.
        Case{"AColumnWithAFieldGrowsAcross",
             [] { return HStack({VStack({TextField("Message", Binding<std::string>::constant(""))}), Text("Send")}); },
             R"(<div class="fw h" style="--share:calc((100% - 8px) / 2);"><div class="fw v"><div class="tf-wrap")"},
        // A row's dot is offered its width first; its two texts share what is left.
        Case{"TextsBesideAFixedWidthShareWhatItLeaves",
             [] {
               // The 24px is the circle's 8 plus two default gaps of 8 between three children, and
               // the rest is divided by the two texts. The row with a field above has two children
               // and one gap, hence its 8px.
               return HStack(
                   {Circle().frame({.width = 8, .height = 8}), Text("Physics"), Text("Already in your week")});
             },
             R"(<div class="h" style="--share:calc((100% - 24px) / 2);">)"},
        Case{"PaddingAroundAViewOfItsOwnHeightTakesOnlyTheWidth",
             [] { return Rectangle().frame({.height = 1}).padding(Edges::leading, 16); },
             R"(<div class="b fw" style="padding:0px 0px 0px 16px;"><div class="shp fw bg" style="height:1px;)"},
        Case{"FixedFrameDoesNotShrink", [] { return Text("a").frame({.width = 34}); }, "width:34px;flex-shrink:0;"},
        Case{"FontAndTracking",
             [] { return Text("a").font(Font::system(TextStyle::title3).weight(FontWeight::semibold)).tracking(-0.2); },
             "font-size:20px;font-weight:600;letter-spacing:-0.2px;"},
        Case{"LineLimitReachesTextsBelow", [] { return VStack({Text("long")}).lineLimit(2); },
             R"(<span class="t clamp" style="-webkit-line-clamp:2;">long</span>)"},
        Case{"StrikethroughWithColour", [] { return Text("gone").strikethrough(Color::hex(0x0000FF)); },
             "text-decoration: line-through;text-decoration-color:rgb(0,0,255);"},
        Case{"ShadowOnAShape",
             [] { return RoundedRectangle(8).fill(Color::white()).shadow(Color::black().opacity(0.2), 6, 0, 2); },
             "box-shadow:0px 2px 6px rgba(0,0,0,0.2);"},
        Case{"OffsetRotationScale", [] { return Text("a").offset(3, -4).rotationEffect(-90).scaleEffect(0.97); },
             "transform:translate(3px,-4px) rotate(-90deg) scale(0.97) ;"},
        Case{"OpacityMultiplies", [] { return Text("a").opacity(0.5).opacity(0.5); }, "opacity:0.25;"},
        Case{"AccessibilityAttributes",
             [] {
               // The hint comes out as aria-description, and the fragment fixes the order of
               // label, hint and role.
               return Text("3")
                   .accessibilityLabel("Three classes")
                   .accessibilityHint("Opens the day")
                   .accessibilityHeader();
             },
             R"(aria-label="Three classes" aria-description="Opens the day" role="heading")"},
        Case{"TextIsEscaped", [] { return Text("<b>&\"x\""); }, "&lt;b&gt;&amp;&quot;x&quot;"},
        Case{
            "MarkdownLink", [] { return MarkdownText("I agree to the [terms](https://example.org/terms)."); },
            R"(<a class="lnk" href="https://example.org/terms" target="_blank" rel="noopener">terms</a><span>.</span>)"},
        Case{
            "TrimmedCircleIsSvgWithTheTrimAsStyle",
            [] { return Circle().trim(0, 0.25).stroke(Color::black(), StrokeStyle{.width = 4}); },
            R"(<circle style="cx:50%;cy:50%;r:calc(50% - 0px);stroke-dasharray:0.25 1;stroke-dashoffset:0;" fill="none")"},
        Case{"AFullTrimStaysAStroke",
             [] { return Circle().trim(0, 1).stroke(Color::black(), StrokeStyle{.width = 6}); },
             "r:calc(50% - 0px);stroke-dasharray:1 1;stroke-dashoffset:0;"},
        Case{"AnEmptyTrimIsHidden",
             [] { return Circle().trim(0, 0).stroke(Color::black(), StrokeStyle{.width = 6, .cap = LineCap::round}); },
             "stroke-dasharray:0 1;stroke-dashoffset:0;visibility:hidden;"},
        Case{"ATrimmedPathKeepsItsTrimInStyle",
             [] {
               // The trim becomes a dash measured in fractions of the outline: 0.7 - 0.2 = 0.5 is
               // drawn, and the offset of -0.2 moves its start forward to 0.2. The gap of 1 is as
               // long as the whole outline, so the dash does not come round a second time. The
               // trimmed circles above follow the same sum, with 0 to 0.25 giving "0.25 1" and
               // offset 0.
               Path line({10, 10});
               line.moveTo({0, 5}).lineTo({10, 5});
               return ShapeView(Shape::fromPath(line)).trim(0.2, 0.7).stroke(Color::black());
             },
             R"(style="stroke-dasharray:0.5 1;stroke-dashoffset:-0.2;")"},
        Case{"PressFeedbackWithASpring",
             [] {
               // The fragment stops right after --press-d: because the duration is worked out from
               // the spring; this row asks only that there is one.
               // AnInstantPressFeedbackHasNoMotion covers feedback without an animation.
               return Button("Save", [] {})
                   .pressFeedback({.opacity = 0.82, .scale = 0.97, .animation = Animation::spring(0.18, 1)});
             },
             R"(<button class="btn btn-plain press" style="--press-o:0.82;--press-s:0.97;--press-d:)"},
        Case{
            "ACustomButtonStyleDrawsTheLabelItMade",
            [] {
              View button = Button("Save", [] {});
              // Given a function, buttonStyle lets it rebuild the label: the padding lands on the
              // span inside the button, and the button gets the class btn-custom. A horizontal 20
              // fills the second and fourth CSS values and leaves the others at 0px.
              return buttonStyle(button, [](View label) { return label.padding(Edges::horizontal, 20); });
            },
            R"(<button class="btn btn-custom" type="button" data-id="r/b"><span class="t" style="padding:0px 20px 0px 20px;">Save</span>)"},
        Case{"AGlassEffectContainerLaysOutAsItsContent",
             [] { return GlassEffectContainer(12, HStack(8, VerticalAlignment::center, {Text("a").glassEffect()})); },
             R"(<div class="dc glass-group" data-glass-spacing="12"><div class="h" style="gap:8px;">)"},
        Case{"BorderedProminentButton",
             [] {
               View button = Button("Done", [] {});
               // Given a name, buttonStyle puts that name into the button's class as it stands, so
               // a stylesheet rule has to match its spelling and case.
               return buttonStyle(button, "borderedProminent");
             },
             R"(<button class="btn btn-borderedProminent")"},
        Case{"DashedRoundedRectangle",
             [] { return RoundedRectangle(10).strokeBorder(Color::black(), StrokeStyle{.width = 2, .dash = {5, 4}}); },
             R"(stroke-dasharray="5 4")"},
        Case{"EvenOddPath",
             [] {
               // The path's own size, 10 by 10, becomes the viewBox, and
               // preserveAspectRatio="none" lets the drawing stretch separately across and down to
               // fill its element.
               Path hole({10, 10});
               hole.addRect({0, 0}, {10, 10}).addEllipse({3, 3}, {4, 4});
               return ShapeView(Shape::fromPath(hole)).fill(Color::black(), FillRule::evenOdd);
             },
             R"(viewBox="0 0 10 10" preserveAspectRatio="none")"},
        Case{"LinearGradientBackground",
             [] {
               // In CSS, 0deg points up and angles run clockwise, so top to bottom is 180deg.
               // Stops at 0 and 1 are fractions of the length and print as 0% and 100%.
               return Text("a").background(
                   LinearGradient{{{Color::white(), 0}, {Color::black(), 1}}, UnitPoint::top(), UnitPoint::bottom()});
             },
             "background:linear-gradient(180deg,rgb(255,255,255) 0%,rgb(0,0,0) 100%);"},
        Case{"GradientMask",
             [] {
               // Leading to trailing is 90deg. The fragment ends after the angle, leaving the
               // stops to the next row.
               return Text("a").mask(LinearGradient{
                   {{Color::black(), 0}, {Color::clear(), 1}}, UnitPoint::leading(), UnitPoint::trailing()});
             },
             "mask-image:linear-gradient(90deg,"},
        Case{"MaskFadingOverAFixedLength",
             [] {
               // The third value of a stop makes its position a length: 72 with true prints as
               // 72px, where a plain 1 prints as 100%. The fade therefore stays 72px long however
               // tall the view is.
               return Text("a").mask(LinearGradient{
                   {{Color::clear(), 0, true}, {Color::black(), 72, true}}, UnitPoint::top(), UnitPoint::bottom()});
             },
             "mask-image:linear-gradient(180deg,rgba(0,0,0,0) 0px,rgb(0,0,0) 72px);"},
        Case{
            "SegmentedPickerSelectionColors",
            [] {
              View picker = Picker("Answer", Binding<std::string>::constant("1"),
                                   {{.value = "0", .title = "Yes"}, {.value = "1", .title = "No"}});
              // The two colours become custom properties on the group, not on the chosen segment,
              // so the selection can move without either being printed again for another button.
              return selectedSegmentColors(picker, Color::systemRed(), Color::white());
            },
            R"(<div class="seg" role="radiogroup" aria-label="Answer" style="--seg-fill:rgb(255,59,48);--seg-title:rgb(255,255,255);">)"},
        Case{"AdaptiveGrid", [] { return LazyVGrid({GridColumn{GridColumn::Kind::adaptive, 156}}, {Text("a")}); },
             "grid-template-columns:repeat(auto-fill,minmax(156px,1fr));"},
        Case{"SevenEqualColumns",
             [] {
               // Flexible columns are written out one by one, each with its minimum of 10px, and
               // the fragment takes in the first two. An adaptive column instead prints
               // repeat(auto-fill, ...) and leaves the count to the browser.
               return LazyVGrid(std::vector<GridColumn>(7, GridColumn{GridColumn::Kind::flexible, 10}), {Text("a")});
             },
             "grid-template-columns:minmax(10px,1fr) minmax(10px,1fr)"},
        Case{"SectionHeaderAsWritten",
             [] { return List({Section(Text("Choose a photo").keepingTextCase(), {Text("row")})}); },
             R"(<div class="sect-h"><span class="t" style="text-transform:none;">Choose a photo</span>)"},
        Case{"PinnedSectionHeader",
             [] { return LazyVStack(0, {Section(Text("Monday"), {Text("row")})}, SectionHeaders::pinned); },
             R"(class="sect pinned")"},
        Case{"HorizontalSpacerMinimum", [] { return HStack({Text("a"), Spacer(8)}); },
             R"(<div class="sp" style="min-width:8px;">)"},
        Case{"SymbolFromTheTable", [] { return Image("checkmark.seal.fill"); },
             R"(<span class="sym" aria-hidden="true">verified</span>)"},
        Case{"TransitionsForThePage",
             [] { return Text("Saved").transition(Transition::move(Edge::bottom).combined(Transition::opacity())); },
             R"(data-enter="o:0;m:bottom" data-exit="o:0;m:bottom")"},
        Case{
            "TextFieldAttributes",
            [] {
              // Only three options are set. The autocapitalize="sentences" and spellcheck="true"
              // in the expected markup come from the defaults, so changing a default breaks this
              // row.
              TextFieldOptions options;
              options.keyboard = TextFieldOptions::Keyboard::numberPad;
              options.contentType = "one-time-code";
              options.submitLabel = "done";
              return TextField("Code", Binding<std::string>::constant("12"), options);
            },
            R"(inputmode="numeric" autocomplete="one-time-code" autocapitalize="sentences" spellcheck="true" enterkeyhint="done" value="12">)"},
        Case{"SegmentedPicker",
             [] {
               // The binding is matched against a segment's value, "week", and not against its
               // title, "Week"; the match is what turns aria-pressed to true.
               return Picker("Mode", Binding<std::string>::constant("week"),
                             {{"day", "Day", ""}, {"week", "Week", ""}});
             },
             R"(<button type="button" class="seg-item" data-value="week" aria-pressed="true">Week</button>)"},
        Case{
            "UnderlinedSegmentTitle",
            [] {
              // Only the underlined title is wrapped in a span; "Mon" stays bare text in its
              // button. The fragment runs across both buttons, so it also fixes their order.
              return Picker("Days", Binding<std::string>::constant(""),
                            {{.value = "0", .title = "Mon"}, {.value = "1", .title = "Tue", .underlined = true}});
            },
            R"(data-value="0" aria-pressed="false">Mon</button><button type="button" class="seg-item" data-value="1" aria-pressed="false"><span class="seg-ul">Tue</span></button>)"},
        Case{"TimePicker",
             [] {
               // The bound text goes into the input unchanged. An HTML time input takes its value
               // in 24-hour form with two-digit hours, hence "09:15" and not "9:15".
               return DatePicker("Starts", Binding<std::string>::constant("09:15"),
                                 DatePickerComponents::hourAndMinute);
             },
             R"(<input type="time" value="09:15">)"},
        Case{"DeterminateProgress", [] { return ProgressView(0.4); }, R"(<progress max="1" value="0.4"></progress>)"},
        Case{
            "APopoverHangsBesideItsButton",
            [] {
              View button = Button("Filter", [] {});
              // Modifiers change the view they are called on, so the result can be ignored here
              // and the button itself returned. The popover is printed in the app markup beside
              // the button, under the button's own path plus pop0, whereas sheets and covers go to
              // the page's layer.
              button.popover(Binding<bool>::constant(true), [] { return Button("Show everything", [] {}); });
              return button;
            },
            R"(<div class="pop-host layers"><button class="btn btn-plain" type="button" data-id="r/b"><span class="t">Filter</span></button><div class="popover" data-id="r/b/pop0")"},
        Case{"MenuKeepsItsItemsInAPopup", [] { return Menu(Image("ellipsis"), {Button("Edit", [] {})}); },
             R"(<div class="menu-pop v" role="menu" hidden>)"},
        Case{"AMenuThatStaysOpen",
             [] {
               // The choice shows up as one more attribute after hidden. The row above expects the
               // tag to close right after hidden, so together they pin that a menu does not get
               // data-keeps-open by default.
               return Menu(Image("line.3.horizontal.decrease"), {Button("Classes", [] {})}, MenuOnChoice::staysOpen);
             },
             R"(<div class="menu-pop v" role="menu" hidden data-keeps-open>)"},
        Case{"EffectComponentParameters", [] { return Effect("scanReadingOverlay", R"({"period":2.2})"); },
             R"(data-fx="scanReadingOverlay" data-params="{&quot;period&quot;:2.2}")"},
        Case{"NumericTextRolls",
             [] { return Text("3 classes found").contentTransition(ContentTransition::numericText); },
             R"(<span class="t" data-content-transition="numericText">)"},
        Case{"SymbolBouncesOnAValue",
             [] {
               // The symbol effect is set first but printed second: the order of these attributes
               // is the renderer's and does not follow the order of the calls.
               return Image("arrow.down.doc.fill")
                   .symbolEffect(SymbolEffect::bounce, "true")
                   .contentTransition(ContentTransition::symbolReplace);
             },
             R"(data-content-transition="symbolReplace" data-symbol-effect="bounce" data-effect-value="true")"},
        Case{"ControlSizeReachesTheControlsBelow",
             [] {
               // The size is set on the stack and the class cs-xl is expected on the button inside
               // it, so the value has to be handed down while the tree is printed.
               return VStack({Button("Send", [] {}), Toggle("On", Binding<bool>::constant(true))})
                   .controlSize(ControlSize::extraLarge);
             },
             R"(<button class="btn btn-plain cs-xl" type="button")"},
        Case{"AForcedSchemeMarksItsSubtree",
             [] { return VStack({Text("Card")}).preferredColorScheme(ColorScheme::dark); },
             R"(<div class="v" data-scheme="dark">)"},
        Case{"AppGroupImageByEscapedName", [] { return AppGroupImage("friend 7+1.jpg"); },
             R"(src="app-group/friend%207%2B1.jpg")"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A stack grows to what it is offered, as on the platform, when something in it does: a row
// with a spacer, a view framed to any width, a grid, a button with such a label; up and down,
// a z-stack's layers. The stacks carry their gap as a tag, and the expected markup names the
// classes the stack ends up with.
INSTANTIATE_TEST_SUITE_P(
    Growing, HtmlRendererCases,
    ::testing::Values(
        Case{"AColumnHoldingASpreadRowGrowsAcross",
             [] {
               // The spacer makes the row greedy, and the column takes the class fw because one of
               // its children is. The short text beside it does not hold the column back.
               return VStack(3, HorizontalAlignment::leading,
                             {Text("Accent"), HStack({Text("a"), Spacer(), Text("b")})});
             },
             R"(<div class="fw v" style="gap:3px;align-items:flex-start;">)"},
        Case{"AFixedWidthStopsTheGrowth",
             [] {
               // The row still holds a spacer, but the fixed frame of 100 around it hides that
               // from the column. The expected class is v alone, against fw v in the row above.
               return VStack(3, HorizontalAlignment::leading, {HStack({Text("a"), Spacer()}).frame({.width = 100})});
             },
             R"(<div class="v" style="gap:3px;align-items:flex-start;">)"},
        Case{"AColumnOfRowButtonsGrows",
             [] {
               // The wish to grow passes through two levels here, from the label's frame to the
               // button and from the button to the column. Centre alignment adds no align-items to
               // the style, which is why only the gap is expected.
               return VStack(4, HorizontalAlignment::center,
                             {Button(Text("Row").frame({.maxWidth = infinity}), [] {})});
             },
             R"(<div class="fw v" style="gap:4px;">)"},
        Case{"AColumnAroundAGridGrows",
             [] {
               return VStack(5, HorizontalAlignment::center,
                             {LazyVGrid({GridColumn{GridColumn::Kind::adaptive, 156}}, {Text("a")})});
             },
             R"(<div class="fw v" style="gap:5px;">)"},
        Case{"AColumnOfTextKeepsToItsContent",
             [] { return VStack(6, HorizontalAlignment::center, {Text("a"), Text("b")}); },
             R"(<div class="v" style="gap:6px;">)"},
        Case{"AColumnWithASpacerDoesNotGrowAcross",
             [] { return VStack(7, HorizontalAlignment::center, {Spacer(), Text("a")}); },
             R"(<div class="v" style="gap:7px;">)"},
        Case{"AZStackOverAGreedyLayerGrowsBothWays",
             [] { return ZStack(Alignment::top(), {Rectangle().fill(Color::black()), Text("a")}); },
             R"(<div class="fw fh z" style="justify-items:center;align-items:flex-start;">)"},
        Case{"ALinkAroundAGreedyLabelTakesItsShareOfTheRow",
             [] {
               // The unbounded frame is on the label, yet the link needs fw as well, or the label
               // would have nothing wider than itself to fill. The inner "b fw" box is the frame
               // around the label's stack.
               return HStack(
                   4, VerticalAlignment::center,
                   {Link(VStack({Text("Snap event")}).frame({.maxWidth = infinity}), "quorvel://do/scan-event"),
                    Link(Text("Meet up"), "quorvel://do/meet")});
             },
             R"(<a class="lnk fw" href="quorvel://do/scan-event" data-tap="" data-id="r/b/ln0"><div class="b fw")"},
        Case{"ALinkAroundAPlainLabelKeepsToIt", [] { return HStack({Link(Text("Meet up"), "quorvel://do/meet")}); },
             R"(<a class="lnk" href="quorvel://do/meet" data-tap="" data-id="r/b/ln0">)"},
        Case{"AFrameUpToAWidthIsMarkedAsSuch",
             [] { return VStack(8, HorizontalAlignment::center, {Text("a")}).frame({.maxWidth = 420}); },
             R"(<div class="b fw fwm" style="max-width:420px;)"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Looks for what must be absent, which the tables cannot express. The button must carry no role at
// all, since a role on the element would replace the one a button has by nature; the header must
// be a heading and not a group.
TEST(HtmlRendererTest, ACombinedControlOrHeaderIsNoGroup) {
  const std::string button =
      renderApp([] { return Button("Uni", [] {}).accessibilityCombine().accessibilitySelected(true); });
  EXPECT_NE(button.find("<button"), std::string::npos) << button;
  EXPECT_EQ(button.find("role="), std::string::npos) << button;
  const std::string header =
      renderApp([] { return VStack({Text("MON"), Text("3")}).accessibilityCombine().accessibilityHeader(); });
  EXPECT_EQ(header.find("role=\"group\""), std::string::npos) << header;
  EXPECT_NE(header.find("role=\"heading\""), std::string::npos) << header;
}

TEST(HtmlRendererTest, GlassNeedsTheNewerSystemVersionAndFallsBackToAMaterial) {
  auto make = [] { return Text("chip").glassEffect(); };
  // Left at its defaults, so this half also relies on the default system version being new enough
  // for glass. Raising the version that glass needs means looking at that default too.
  Environment newer;
  Environment older;
  older.systemVersion = 18;
  EXPECT_NE(renderApp(make, newer).find("class=\"t glass\""), std::string::npos);
  EXPECT_NE(renderApp(make, older).find("class=\"t mat-regular\""), std::string::npos);
}

// With no animation given, the duration property must be missing altogether, not printed as zero.
// The scale was not set and falls back to 1, which leaves the size unchanged.
TEST(HtmlRendererTest, AnInstantPressFeedbackHasNoMotion) {
  const std::string html = renderApp([] { return Button("Dismiss", [] {}).pressFeedback({.opacity = 0.6}); });
  EXPECT_NE(html.find("--press-o:0.6;--press-s:1;"), std::string::npos) << html;
  EXPECT_EQ(html.find("--press-d"), std::string::npos) << html;
}

TEST(HtmlRendererTest, AnUnknownSymbolDrawsAPlaceholderAndIsLoggedOnce) {
  std::vector<std::string> lines;
  // The sink is shared by the whole process and writes to the local vector through a reference, so
  // it has to be taken out again before lines goes out of scope.
  Log::setSink([&](LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
  // The symbol is drawn twice in one page and once more by a separate tester, three times in all,
  // for a single message. The record of reported names therefore outlives a tester, and the name
  // used here must be one that nothing else in the process has drawn before.
  const std::string html = renderApp([] { return HStack({Image("no.such.symbol"), Image("no.such.symbol")}); });
  renderApp([] { return Image("no.such.symbol"); });
  Log::setSink({});
  EXPECT_NE(html.find(R"(<span class="sym sym-missing" title="no.such.symbol">?</span>)"), std::string::npos);
  // Comparing the whole vector also demands that nothing else was logged during the two renders.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"no icon for the system symbol \"no.such.symbol\"; drawing a placeholder"}));
}

// The last step of the path ends in the child's position: the button comes after one text, so it
// is bt1. Inserting a view before a control thus changes its path. Plain text gets no data-id.
TEST(HtmlRendererTest, InteractiveViewsCarryTheirIdentityPath) {
  const std::string html = renderApp([] { return VStack({Text("a"), Button("Go", [] {})}); });
  EXPECT_NE(html.find(R"(<button class="btn btn-plain" type="button" data-id="r/b/bt1">)"), std::string::npos) << html;
  EXPECT_EQ(html.find(R"(<span class="t" data-id)"), std::string::npos);
}

// Each presentation lies above the one it was presented from, and the next presentation
// of the root above both.
TEST(HtmlRendererTest, APresentationInsideAPresentationIsLayeredAboveIt) {
  // The constant bindings hold all three presentations open from the first render. The expected
  // order is outer, inner, second: the cover inside the sheet comes before the root's own cover,
  // even though that one is attached directly to the root.
  ViewTester tester([](ViewContext&) {
    return Text("root")
        .sheet(
            Binding<bool>::constant(true),
            [] { return Text("outer").fullScreenCover(Binding<bool>::constant(true), [] { return Text("inner"); }); })
        .fullScreenCover(Binding<bool>::constant(true), [] { return Text("second"); });
  });
  const std::string& layer = tester.page().layer;
  // Layering is read from the position in the markup, where what comes later lies above. The first
  // pres-cover found belongs to the inner presentation.
  EXPECT_LT(layer.find("pres-sheet"), layer.find("pres-cover"));
  EXPECT_LT(layer.find("outer"), layer.find("inner"));
  EXPECT_LT(layer.find("inner"), layer.find("second")) << layer;
}

TEST(HtmlRendererTest, ARepeatingImplicitAnimationAsksThePageToRepeatIt) {
  // Declared before the tester, whose view function reads it by reference on each rebuild.
  Observed<bool> breathe{false};
  ViewTester tester([&](ViewContext&) {
    return Text("Now")
        .opacity(breathe.get() ? 0.7 : 0.35)
        .animation(Animation::easeInOut(2.4).repeatForever(true), breathe.get() ? "on" : "off");
  });
  // The first render shows "off" and has no earlier value to differ from, so no animation starts.
  EXPECT_EQ(tester.page().app.find("data-repeat"), std::string::npos);
  // This changes both the opacity and the value the animation watches, from "off" to "on". The
  // change of the watched value is what starts it, and settle() has to run before the new page can
  // be read.
  breathe.set(true);
  tester.settle();
  // The 2.4 and the curve come from easeInOut(2.4), and alternate goes with repeatForever(true).
  EXPECT_NE(tester.page().app.find(R"(data-repeat="2.4;ease-in-out;0;alternate")"), std::string::npos)
      << tester.page().app;
  // A CSS transition runs once per change, so printing one beside data-repeat would have two
  // mechanisms driving the same opacity.
  EXPECT_EQ(tester.page().app.find("transition:all"), std::string::npos);
}

TEST(HtmlRendererTest, TheRootsAppearanceGoesWithThePageAndPresentationsMarkTheirOwn) {
  Environment dark;
  dark.colorScheme = ColorScheme::dark;
  // Held directly and not through renderApp, because the test reads the page's scheme and layer as
  // well as its app markup.
  ViewTester tester(
      [](ViewContext&) {
        return Text("root").sheet(Binding<bool>::constant(true), [] { return Text("in the sheet"); });
      },
      dark);
  EXPECT_EQ(tester.page().scheme, "dark");
  // The root's scheme is reported once, in the page's scheme, and must not be repeated in the
  // markup. The sheet is printed in a separate layer and names its scheme itself.
  EXPECT_EQ(tester.page().app.find("data-scheme"), std::string::npos) << tester.page().app;
  EXPECT_NE(tester.page().layer.find(R"(<div class="pres pres-sheet" data-scheme="dark")"), std::string::npos)
      << tester.page().layer;
}

// A row printed from the cache must read exactly as if printed afresh. Each variant
// differs from the base row in one input the printers read; the tester shows the base,
// then the variant, then the base again, at the same identity path, and every page is
// compared with a tester that never saw another row.
TEST(HtmlRendererCacheTest, ARowPrintedFromTheCacheReadsAsIfPrintedAfresh) {
  // Declared ahead of the variants and testers, which hold references to it.
  Observed<std::string> fieldText{std::string("12")};
  // Builds a new tree on each call, so a modifier applied to one result does not leak into the
  // next.
  const auto base = [] {
    return HStack(8, VerticalAlignment::center, {Text("Physics"), Image("clock"), Spacer(), Button("Open", [] {})});
  };
  // A change is made in one of two places: row builds the row itself, while parent alters the
  // stack around it, for settings the row merely inherits. The default parent does nothing.
  struct Variant {
    const char* name;
    std::function<View()> row;
    std::function<void(View&)> parent = [](View&) {};
  };
  // When the printers start to read a new input, it needs an entry here. An input that the row's
  // fingerprint leaves out shows up as a stale row in the comparison below.
  const std::vector<Variant> variants{
      {"text",
       [] {
         // The row is spelled out in full here and in the next two entries because the changed
         // value lies inside it, where a modifier on base() cannot reach.
         return HStack(8, VerticalAlignment::center,
                       {Text("Chemistry"), Image("clock"), Spacer(), Button("Open", [] {})});
       }},
      {"spacing",
       [] {
         return HStack(9, VerticalAlignment::center,
                       {Text("Physics"), Image("clock"), Spacer(), Button("Open", [] {})});
       }},
      {"symbol",
       [] {
         return HStack(8, VerticalAlignment::center,
                       {Text("Physics"), Image("calendar"), Spacer(), Button("Open", [] {})});
       }},
      {"foreground", [base] { return base().foregroundStyle(Color::hex(0xFF6B4A)); }},
      {"dynamic foreground",
       [base] { return base().foregroundStyle(DynamicColor{Color::hex(0x6E6E78), Color::hex(0xA3A3A3)}); }},
      {"padding", [base] { return base().padding(6); }},
      {"font", [base] { return base().font(Font::system(TextStyle::footnote)); }},
      {"background shape", [base] { return base().background(Color::hex(0xE5E5EA), Shape::capsule()); }},
      {"accessibility", [base] { return base().accessibilityLabel("Physics row"); }},
      {"disabled", [base] { return base().disabled(); }},
      {"tap", [base] { return base().onTapGesture([] {}); }},
      {"scheme", [base] { return base().preferredColorScheme(ColorScheme::dark); }},
      {"transition", [base] { return base().transition(Transition::opacity()); }},
      {"press feedback", [base] { return base().pressFeedback({.opacity = 0.82, .scale = 0.97}); }},
      {"glass container", [base] { return GlassEffectContainer(8, base()); }},
      {"glass container spacing", [base] { return GlassEffectContainer(12, base()); }},
      {"button style",
       [] {
         View button = Button("Open", [] {});
         return HStack(8, VerticalAlignment::center,
                       {Text("Physics"), Image("clock"), Spacer(), buttonStyle(button, "primary")});
       }},
      {"field value",
       [&fieldText] {
         // The text comes from a getter, so a change of fieldText leaves the way this view is
         // written untouched and only the value read through the binding differs. The last part of
         // the test depends on that.
         return HStack(
             {TextField("Code", Binding<std::string>([&fieldText] { return fieldText.get(); }, [](std::string) {}))});
       }},
      {"overlay", [base] { return base().overlay(Text("!"), Alignment::topTrailing()); }},
      // An identified view inside the row: the row's fingerprint takes in the inner one's.
      {"nested identified view",
       [] {
         return HStack(8, VerticalAlignment::center,
                       {Text("Physics").id("subject"), Image("clock"), Spacer(), Button("Open", [] {})});
       }},
      {"nested identified view changed",
       [] {
         // Differs from the entry before it only inside the view with its own id; the row's other
         // children are the same.
         return HStack(8, VerticalAlignment::center,
                       {Text("Chemistry").id("subject"), Image("clock"), Spacer(), Button("Open", [] {})});
       }},
      {"inherited line limit", base, [](View& parent) { parent.lineLimit(1); }},
      {"inherited strikethrough", base, [](View& parent) { parent.strikethrough(Color::systemRed()); }},
  };
  // -1 stands for the base row; other values are indexes into variants.
  Observed<int> shown{-1};
  // Both the cached and the fresh testers build their views here, so a difference between their
  // pages can only come from printing.
  const auto screen = [&](int which) {
    const Variant* variant = which < 0 ? nullptr : &variants[static_cast<std::size_t>(which)];
    // The id is the same for the base and each variant, which puts them all at one identity path
    // and makes the cache choose between them by content. The text after the row shows whether
    // printing goes on correctly once a cached row has been used.
    View parent = VStack({(variant ? variant->row() : base()).id("row"), Text("After")});
    // Applied to the finished stack, so the setting has to reach the row by inheritance.
    if (variant) variant->parent(parent);
    return parent;
  };
  ViewTester cached([&](ViewContext&) { return screen(shown.get()); });
  for (std::size_t index = 0; index < variants.size(); ++index) {
    SCOPED_TRACE(variants[index].name);
    shown.set(static_cast<int>(index));
    cached.settle();
    // Gets its index directly instead of through shown, so its first render is already the variant
    // and its cache has held nothing else.
    ViewTester fresh([&](ViewContext&) { return screen(static_cast<int>(index)); });
    EXPECT_EQ(cached.page().app, fresh.page().app);
    // Going back to the base catches the opposite error, where something of the variant stays
    // behind. It also gives the next variant the same starting point.
    shown.set(-1);
    cached.settle();
    ViewTester freshBase([&](ViewContext&) { return screen(-1); });
    EXPECT_EQ(cached.page().app, freshBase.page().app);
  }
  // A value read through a binding counts as well: the field shows its new text.
  const auto field = std::find_if(variants.begin(), variants.end(),
                                  [](const Variant& variant) { return variant.name == std::string("field value"); });
  // The entry is looked up by name so that the list can be reordered. If it is renamed, the search
  // must follow, since end() would give an index one past the last variant.
  shown.set(static_cast<int>(field - variants.begin()));
  // The row must first be printed with "12", so that the new text meets a row already in the
  // cache. Setting both values before a single settle() would not test that.
  cached.settle();
  fieldText.set("345");
  cached.settle();
  EXPECT_NE(cached.page().app.find(R"(value="345")"), std::string::npos) << cached.page().app;
}

// Identified views inside identified views: a change deep inside reaches the page through
// every cached level, and the page reads as if printed afresh.
TEST(HtmlRendererCacheTest, AChangeInsideNestedIdentifiedViewsReachesThePage) {
  // A change of this text touches only the innermost of three identified views, row, inner and
  // subject. Each level above it looks the same by itself and has to notice the change through its
  // content.
  Observed<std::string> subject{std::string("Physics")};
  const auto screen = [](const std::string& text) {
    return VStack(
        {HStack({VStack({Text(text).id("subject"), Text("Room 4")}).id("inner"), Spacer()}).id("row"), Text("After")});
  };
  ViewTester cached([&](ViewContext&) { return screen(subject.get()); });
  EXPECT_NE(cached.page().app.find("Physics"), std::string::npos) << cached.page().app;
  // The second step goes back to the starting text, so a value seen before has to print correctly
  // as well as a new one.
  for (const char* text : {"Chemistry", "Physics", "Biology"}) {
    subject.set(text);
    cached.settle();
    ViewTester fresh([&](ViewContext&) { return screen(text); });
    EXPECT_EQ(cached.page().app, fresh.page().app) << text;
  }
}

// A navigation stack prints a bar from what the views below it wrote: an identified stack
// printed from the cache must still show each change of its title, toolbar or hidden bar.
TEST(HtmlRendererCacheTest, AnIdentifiedStackShowsEachChangeOfTheBarItsPagesWrite) {
  // The first three members end up in the bar and body in the page below it, so a step between two
  // pages can change one side without the other.
  struct Page {
    const char* title;
    const char* toolbarText;
    bool barHidden;
    const char* body;
  };
  // Each step changes one thing: first the title, then the toolbar text, then the hidden bar, then
  // the body while the bar is hidden. The last step returns to the first page and changes all four
  // at once.
  const std::vector<Page> pages{
      {"Week", "Add", false, "Physics"}, {"Month", "Add", false, "Physics"},  {"Month", "New", false, "Physics"},
      {"Month", "New", true, "Physics"}, {"Month", "New", true, "Chemistry"}, {"Week", "Add", false, "Physics"},
  };
  const auto screen = [](const Page& page) {
    // The title, toolbar and hidden bar are written on the content, below the identified stack
    // that prints them. The stack's own arguments do not show such a change, so its cached markup
    // has to depend on what its content wrote.
    View content = VStack({Text(page.body)});
    content.navigationTitle(page.title).toolbarItem(View::ToolbarPlacement::trailing, Button(page.toolbarText, [] {}));
    if (page.barHidden) content.navigationBarHidden();
    return VStack({NavigationStack(std::move(content)).id("stack"), Text("After")});
  };
  Observed<int> shown{0};
  ViewTester cached([&](ViewContext&) { return screen(pages[static_cast<std::size_t>(shown.get())]); });
  // Starts at 1 because the tester has already rendered page 0 when it was built.
  for (std::size_t index = 1; index < pages.size(); ++index) {
    SCOPED_TRACE(index);
    shown.set(static_cast<int>(index));
    cached.settle();
    ViewTester fresh([&](ViewContext&) { return screen(pages[index]); });
    EXPECT_EQ(cached.page().app, fresh.page().app);
  }
}

TEST(HtmlRendererTest, DynamicColoursResolveWithTheSchemeOfEachNode) {
  // Light first, then dark: 0x6E6E78 prints as rgb(110,110,120) and 0xA3A3A3 as rgb(163,163,163),
  // which tells the chosen side apart in the markup.
  const DynamicColor muted{Color::hex(0x6E6E78), Color::hex(0xA3A3A3)};
  auto page = [&] {
    return VStack({
                      Text("page text").foregroundStyle(muted),
                      VStack({Text("preview text").foregroundStyle(muted)}).preferredColorScheme(ColorScheme::dark),
                      RoundedRectangle(8).fill(muted).frame({.width = 10, .height = 10}),
                  })
        .tint(muted);
  };
  const std::string light = renderApp(page);
  EXPECT_NE(light.find(R"(style="color:rgb(110,110,120);">page text)"), std::string::npos) << light;
  // The inner stack forces the dark scheme, so its text takes the dark side although the page is
  // light and uses the very same colour value. The choice has to be made at each node, not once
  // for the page.
  EXPECT_NE(light.find(R"(style="color:rgb(163,163,163);">preview text)"), std::string::npos) << light;
  EXPECT_NE(light.find("background:rgb(110,110,120);"), std::string::npos) << light;
  EXPECT_NE(light.find("--tint:rgb(110,110,120);"), std::string::npos) << light;

  Environment darkPage;
  darkPage.colorScheme = ColorScheme::dark;
  const std::string dark = renderApp(page, darkPage);
  EXPECT_NE(dark.find(R"(style="color:rgb(163,163,163);">page text)"), std::string::npos) << dark;
  EXPECT_NE(dark.find("background:rgb(163,163,163);"), std::string::npos) << dark;
  // With a dark page the light side may not appear anywhere, which covers the tint property as
  // well.
  EXPECT_EQ(dark.find("rgb(110,110,120)"), std::string::npos) << dark;
}

TEST(HtmlRendererTest, APlaceholderColourFollowsTheFieldsScheme) {
  const DynamicColor muted{Color::hex(0x6E6E78), Color::hex(0xA3A3A3)};
  auto page = [&] {
    TextFieldOptions options;
    // Only the first field gets a placeholder colour; the second, with default options, is there
    // to show that the property is left out when no colour is set.
    options.placeholderColor = muted;
    options.alignment = HorizontalAlignment::center;
    return VStack({
        TextField("Name", Binding<std::string>::constant(""), options),
        TextField("Plain", Binding<std::string>::constant("")),
    });
  };
  const std::string light = renderApp(page);
  EXPECT_NE(light.find(R"(placeholder="Name")"), std::string::npos) << light;
  // The colour goes into a custom property because a placeholder is a pseudo-element, which an
  // inline style cannot address directly.
  EXPECT_NE(light.find(R"(style="text-align:center;--placeholder:rgb(110,110,120);")"), std::string::npos) << light;
  Environment darkPage;
  darkPage.colorScheme = ColorScheme::dark;
  const std::string dark = renderApp(page, darkPage);
  EXPECT_NE(dark.find("--placeholder:rgb(163,163,163);"), std::string::npos) << dark;
  // A field without one keeps the page's placeholder colour.
  EXPECT_EQ(dark.substr(dark.find(R"(placeholder="Plain")")).find("--placeholder"), std::string::npos) << dark;
}

TEST(HtmlRendererTest, TheStandardThemeTraitPicksTheStandardVariantWhereAColourHasOne) {
  // The third argument is a second light and dark pair, used where the standard theme trait is
  // set.
  const DynamicColor neutralBackground{Color::hex(0xF2F2F7), Color::hex(0x1C1C1E),
                                       std::pair{Color::hex(0xFBF9F7), Color::hex(0x0B0B0B)}};
  auto page = [&] {
    return VStack({
        Text("app").background(neutralBackground),
        Text("widget").background(neutralBackground).environment([](Environment& environment) {
          environment.standardThemeTrait = true;
        }),
    });
  };
  const std::string html = renderApp(page);
  EXPECT_NE(html.find("background:rgb(242,242,247);\">app"), std::string::npos) << html;
  EXPECT_NE(html.find("background:rgb(251,249,247);\">widget"), std::string::npos) << html;
}

TEST(DynamicColorTest, DescriptionIsTheHexPairWithOpacityAndTheStandardVariant) {
  EXPECT_EQ(DynamicColor(Color::hex(0x6E6E78), Color::hex(0xA3A3A3)).description(), "#6E6E78/#A3A3A3");
  // A colour built from a single value uses it for both schemes, and the description still prints
  // the pair.
  EXPECT_EQ(DynamicColor(Color::hex(0x8B5CF6)).description(), "#8B5CF6/#8B5CF6");
  // Opacity is added as two hex digits: 0.08 * 255 = 20.4, which becomes 20, or 14 in hex. Full
  // opacity adds no digits, as the lines above show.
  EXPECT_EQ(DynamicColor(Color::hex(0x0A0A0F).opacity(0.08), Color::white().opacity(0.08)).description(),
            "#0A0A0F14/#FFFFFF14");
  const DynamicColor neutral{Color::hex(0xF2F2F7), Color::hex(0x1C1C1E),
                             std::pair{Color::hex(0xFBF9F7), Color::hex(0x0B0B0B)}};
  EXPECT_EQ(neutral.description(), "#F2F2F7/#1C1C1E #FBF9F7/#0B0B0B");
  // Opacity has to be applied to the standard pair as well as the main one: with the trait set,
  // dark resolves to 0x0B0B0B at half opacity. The next line resolves the same colour without the
  // trait and gets the main pair's 0x1C1C1E.
  EXPECT_EQ(neutral.opacity(0.5).resolved({ColorScheme::dark, true}), Color::hex(0x0B0B0B).opacity(0.5));
  EXPECT_EQ(neutral.resolved({ColorScheme::dark, false}), Color::hex(0x1C1C1E));
}

}  // namespace
}  // namespace quorvel
