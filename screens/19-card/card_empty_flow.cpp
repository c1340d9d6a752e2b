/*
 * Builds the add-a-card flow as one component whose state handles are gathered in `Flow` and
 * copied into callbacks and tasks. A picked photo is scanned, its original and outline are
 * recorded for its side, and the step moves to that side's preview; from there the student goes on
 * to the back or finishes, which saves the images and starts reading the details. The corner
 * editor works on the recorded original and has it straightened again. `processing` puts the
 * loader in place of the step's content: it is set when a photo comes in or the editor is done,
 * and cleared by the task that completes the work or by a failed input.
 */
#include "screens/19-card/card_empty_flow.h"

#include <map>
#include <optional>

#include "app/model/app_model_key.h"
#include "app/model/weak_app_model.h"
#include "platform/runtime/task.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/photo_input.h"
#include "screens/19-card/card_crop_view.h"
#include "screens/19-card/card_scanning_loader.h"
#include "stores/card_store.h"
#include "ui/kit/button_styles.h"
#include "ui/kit/empty_state_view.h"
#include "ui/theme/theme.h"

namespace quorvel {

namespace {

using namespace views;
using CardQuad = CardScanner::CardQuad;

// Key of the per-side maps, and the choice between the `front` and `back` images.
enum class Side { front, back };
// Steps run from `start` to `front`, `askBack` and `back`. A finished scan enters `front` or
// `back`, "Use photo" on the front enters `askBack`, and nothing here returns to `start`.
enum class Step { start, front, askBack, back };

const std::vector<std::string> scanningSteps = {"Finding the card", "Straightening it", "Removing shadows",
                                                "Sharpening"};
// Enlarges the preview's controls and the width limit of an upright photo: a button height of 52
// becomes 78, 48 becomes 72, and the width of 280 becomes 420.
constexpr double previewScale = 1.5;

// The flow's view state; the handles stay valid for the tasks that outlive the view.
struct Flow {
  // Weak, so that a copy of the flow held by a callback or a task does not keep the app model
  // alive.
  WeakAppModel model;
  State<Step> step;
  // The prepared image of the front, straightened and perhaps turned. What the preview shows here
  // is what gets saved.
  State<ImageRef> front;
  State<ImageRef> back;
  State<bool> showCamera;
  State<bool> showLibrary;
  State<bool> showFiles;
  State<bool> processing;
  // The photos as they came in. Outlines are relative to these, so the corner editor and the
  // straightening need them and cannot work from the prepared images.
  State<std::map<Side, ImageRef>> originals;
  // The outline in use for a side, found or set by hand. A missing entry is what brings up the
  // edges warning.
  State<std::map<Side, CardQuad>> quads;
  // The outline the scanner found, kept apart from `quads` so that "Reset" can return to it after
  // corners were set by hand.
  State<std::map<Side, CardQuad>> detected;
  State<bool> adjusting;

  // The side a new photo is for.
  Side receivingSide() const {
    // A photo chosen while asking for the back already belongs to the back, although no back is
    // shown yet. In the two preview steps a retake replaces the side on display.
    return step.get() == Step::askBack || step.get() == Step::back ? Side::back : Side::front;
  }
  // The side of the corner editor and of the edges warning.
  Side editorSide() const { return step.get() == Step::back ? Side::back : Side::front; }
  // The photo the preview shows and Rotate turns.
  const State<ImageRef>& shown() const { return step.get() == Step::front ? front : back; }
};

// An empty value removes the entry. When a retake has no outline, this drops the one of the
// previous photo, which would otherwise hide the warning and open the editor on corners that
// belong to another picture.
template <class Value>
void setEntry(const State<std::map<Side, Value>>& map, Side side, std::optional<Value> value) {
  map.mutate([&](std::map<Side, Value>& entries) {
    if (value) entries[side] = *value;
    else entries.erase(side);
  });
}

// Returns a copy, so the result stays valid when the state behind the map changes afterwards.
template <class Value>
std::optional<Value> entry(const std::map<Side, Value>& map, Side side) {
  auto found = map.find(side);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

// Takes its arguments by value because the coroutine goes on after its caller has returned, when
// references could dangle. The caller fixes the side before the scan starts. The results, the step
// and the end of the loader change in one animated block, so the preview replaces the loader
// directly.
Awaitable<void> processPicture(Flow flow, ImageRef photo, Side side) {
  CardScanner::ScanResult result = co_await CardScanner::scan(photo);
  withAnimation(Animation::easeOut(0.3), [&] {
    // Recorded even when no outline was found, since setting the corners by hand needs the photo.
    flow.originals.mutate([&](std::map<Side, ImageRef>& entries) { entries[side] = photo; });
    setEntry(flow.quads, side, result.quad);
    setEntry(flow.detected, side, result.quad);
    if (side == Side::back) {
      flow.back.set(result.image);
      flow.step.set(Step::back);
    } else {
      flow.front.set(result.image);
      flow.step.set(Step::front);
    }
    flow.processing.set(false);
  });
}

// Replaces the prepared image and leaves the step and the outlines as they are. It starts from the
// original photo, so a quarter turn made earlier with "Rotate" is not part of the result.
Awaitable<void> straightenPicture(Flow flow, ImageRef photo, CardQuad quad, Side side) {
  ImageRef straightened = co_await CardScanner::straighten(photo, quad);
  withAnimation(Animation::easeOut(0.3), [&] {
    (side == Side::back ? flow.back : flow.front).set(straightened);
    flow.processing.set(false);
  });
}

// Fills the details that are still empty; the values typed meanwhile win.
Awaitable<void> fillDetails(std::weak_ptr<AppModel> weakModel, ImageRef front, ImageRef back) {
  const CardDetails read = co_await CardScanner::readDetails(front, back);
  // The model is held from here on and not during the reading, so a slow reading does not prolong
  // its life. If it is gone by now, the result is dropped.
  const std::shared_ptr<AppModel> model = weakModel.lock();
  if (!model) co_return;
  // Fetched after the wait on purpose: a copy taken before it would overwrite what was typed
  // during the reading. With the name "Ana" typed and the number empty, "Ana" stays and the number
  // read is filled in; the expiry date passes through unchanged.
  CardDetails merged = model->card.details();
  if (merged.name.empty()) merged.name = read.name;
  if (merged.number.empty()) merged.number = read.number;
  model->card.setDetails(merged);
}

// `back` is null when the student skips it. Without a front image nothing is saved or announced.
void finish(const Flow& flow, ImageRef back) {
  const ImageRef front = flow.front.get();
  if (!front) return;
  CardStore& card = flow.model->card;
  // The saving runs as a task and the callback is called without waiting for it. Both take `back`
  // before the last statement moves it away, so that statement has to stay last.
  flow.model.start(card.saveImages(front, back));
  if (card.onImagesSaved) card.onImagesSaved(front, back);
  // The reading outlives the flow, which goes as soon as the store holds the card.
  flow.model.start(fillDetails(flow.model, front, std::move(back)));
}

// On the front this only moves on and saves nothing. Its button exists in the two preview steps
// alone, so the other branch is the back.
void usePhoto(const Flow& flow) {
  if (flow.step.get() == Step::front) {
    withAnimation(Animation{}, [&] { flow.step.set(Step::askBack); });
  } else {
    finish(flow, flow.back.get());
  }
}

// Turns the prepared image only. The original and its outline stay unturned, so the corner editor
// still opens on the photo as it was taken.
void rotateShown(const Flow& flow) {
  const State<ImageRef>& shown = flow.shown();
  if (shown.get()) shown.set(shown.get()->oriented(ImageOrientation::right));
}

View startContent(const Flow& flow) {
  return EmptyStateView{
      .symbol = "creditcard",
      .title = "Add your student card",
      .message = "Keep it one click away. It stays on your device.",
      .actionTitle = "Choose a picture…",
      .actionSymbol = "photo",
      .hint = "Or drop a photo of your card here",
      .action = [library = flow.showLibrary] { library.set(true); },
  }
      .body();
}

View askBackContent(const Flow& flow) {
  View choose = buttonStyle(Button("Choose a picture…", [library = flow.showLibrary] { library.set(true); }),
                            PrimaryButtonStyle{.minHeight = 52, .fullWidth = true});
  // The modifiers change `choose` in place, so their result needs no assignment; the view is moved
  // into the stack below.
  choose.frame({.maxWidth = 360}).padding(Edges::top, 16);
  // The card symbol is mirrored left to right by scaling the width by -1 and the height by 1; a
  // single factor of -1 would also turn it upside down. "Skip" finishes with no back image.
  return VStack(12, HorizontalAlignment::center, {
      views::Image("creditcard")
          .font(Font::system(44, FontWeight::regular))
          .foregroundStyle(Theme::mutedColor())
          .scaleEffect(-1, 1)
          .padding(Edges::top, 24),
      Text("Add the back").font(Font::system(TextStyle::title3)).fontWeight(FontWeight::semibold).tracking(-0.2),
      Text("Optional. Useful if your number or barcode is printed there.")
          .font(Font::system(TextStyle::body))
          .foregroundStyle(Theme::mutedColor())
          .multilineTextAlignment(HorizontalAlignment::center),
      std::move(choose),
      buttonStyle(Button("Skip", [flow] { finish(flow, nullptr); }),
                  TextButtonStyle{.color = Theme::shared().accentColor()}),
  });
}

// Called for the steps `front` and `back` only, so whatever is not the front is the back.
View previewContent(const Flow& flow) {
  const bool isFront = flow.step.get() == Step::front;
  const ImageRef& photo = flow.shown().get();
  Views rows = {Text(isFront ? "Front" : "Back")
                    .font(Font::system(TextStyle::footnote))
                    .fontWeight(FontWeight::semibold)
                    .uppercased()
                    .tracking(0.4)
                    .foregroundStyle(Theme::mutedColor())};
  if (photo) {
    // The height is checked first to avoid dividing by zero. An image of 540 × 856 gives 0.63 and
    // gets a width limit of 420 besides the height limit of 450; one of 856 × 540 gives 1.59 and
    // is limited in height alone.
    const bool upright = photo->height() > 0 && double(photo->width()) / photo->height() < 1;
    FrameLayout limits{.maxHeight = 450};
    if (upright) limits.maxWidth = 280 * previewScale;
    rows.push_back(HStack({BitmapImage(photo, ContentMode::fit)
                               .frame(limits)
                               .clipShape(Shape::roundedRectangle(16))
                               .accessibilityLabel(std::string("Card ") + (isFront ? "front" : "back") + " preview")})
                       .frame({.maxWidth = infinity}));
  }
  // Asks `quads` and not `detected`, so the warning goes away once the corners are set by hand.
  if (!entry(flow.quads.get(), flow.editorSide())) {
    rows.push_back(Text("We couldn't find the card's edges. Use Adjust corners to set them.")
                       .font(Font::system(TextStyle::footnote))
                       .foregroundStyle(Theme::mutedColor()));
  }
  rows.push_back(buttonStyle(Button("Use photo", [flow] { usePhoto(flow); }),
                             PrimaryButtonStyle{.minHeight = 52 * previewScale, .fullWidth = true})
                     .padding(Edges::top, 8));
  const SecondaryButtonStyle quiet{.minHeight = 48 * previewScale, .fill = Theme::surfaceColor()};
  // "Retake" just opens the library again; the current step decides which side the new photo
  // replaces.
  rows.push_back(HStack(10, VerticalAlignment::center, {
      buttonStyle(Button(Label("Adjust corners", "crop"), [adjusting = flow.adjusting] { adjusting.set(true); }),
                  quiet),
      buttonStyle(Button(Label("Rotate", "arrow.trianglehead.2.clockwise.rotate.90"),
                         [flow] { withAnimation(Animation::easeOut(0.25), [&] { rotateShown(flow); }); }),
                  quiet),
      buttonStyle(Button("Retake", [library = flow.showLibrary] { library.set(true); }), quiet),
  }));
  return VStack(12, HorizontalAlignment::leading, std::move(rows))
      .frame({.maxWidth = 660})
      .frame({.maxWidth = infinity});
}

// Opens on the outline in use and resets to the detected one. Where either is missing, the default
// rectangle for this photo's size stands in.
View cornerEditor(const Flow& flow) {
  const Side side = flow.editorSide();
  const std::optional<ImageRef> original = entry(flow.originals.get(), side);
  // Guards against both a side without an entry and an entry that holds a null image.
  if (!original || !*original) return EmptyView();
  const CardQuad fallback = defaultCardQuad((*original)->width(), (*original)->height());
  return CardCropView{
      .image = *original,
      .resetTo = entry(flow.detected.get(), side).value_or(fallback),
      .onDone =
          [flow](CardQuad quad) {
            // The editor does not dismiss itself, so closing it is up to this callback.
            flow.adjusting.set(false);
            const Side side = flow.editorSide();
            const std::optional<ImageRef> photo = entry(flow.originals.get(), side);
            if (!photo) return;
            // The optional is spelled out because the template deduces its type from this argument
            // too, and a plain quad would not match. Once stored, it is where the editor opens
            // next time.
            setEntry(flow.quads, side, std::optional<CardQuad>(quad));
            // Set before the task starts: the task clears it at its end, and setting it afterwards
            // could leave the loader on for good.
            flow.processing.set(true);
            flow.model.start(straightenPicture(flow, *photo, quad, side));
          },
      .onCancel = [adjusting = flow.adjusting] { adjusting.set(false); },
      .quad = entry(flow.quads.get(), side).value_or(fallback),
  }
      .body();
}

}  // namespace

// Works in fractions of the photo, so the card's proportion has to be divided by the photo's. At
// 3000 × 4000 the aspect is 0.75 and the half height about 0.189, which puts the top at 0.689. At
// 4000 × 2000 the half height would be about 0.505, so it is held at 0.4 and the half width
// shrinks to about 0.317. The floor of 1 avoids dividing by a height of zero, and the division by
// `aspect` is reached only when it exceeds the card's proportion.
CardScanner::CardQuad defaultCardQuad(double photoWidth, double photoHeight) {
  const double aspect = photoWidth / std::max(photoHeight, 1.0);
  double halfWidth = 0.4;
  double halfHeight = aspect * 0.4 / cardAspectRatio;
  if (halfHeight > 0.4) {
    halfHeight = 0.4;
    halfWidth = 0.4 * cardAspectRatio / aspect;
  }
  // Normalised y grows upwards, so the top corners add the half height.
  return {.tl = {0.5 - halfWidth, 0.5 + halfHeight},
          .tr = {0.5 + halfWidth, 0.5 + halfHeight},
          .bl = {0.5 - halfWidth, 0.5 - halfHeight},
          .br = {0.5 + halfWidth, 0.5 - halfHeight}};
}

View CardEmptyFlow() {
  return Component([](ViewContext& context) {
    const Flow flow{
        .model = WeakAppModel(appModel(context)),
        .step = context.state("step", Step::start),
        .front = context.state("front", ImageRef{}),
        .back = context.state("back", ImageRef{}),
        .showCamera = context.state("showCamera", false),
        .showLibrary = context.state("showLibrary", false),
        .showFiles = context.state("showFiles", false),
        .processing = context.state("processing", false),
        .originals = context.state("originals", std::map<Side, ImageRef>{}),
        .quads = context.state("quads", std::map<Side, CardQuad>{}),
        .detected = context.state("detected", std::map<Side, CardQuad>{}),
        .adjusting = context.state("adjusting", false),
    };
    View content = EmptyView();
    // Checked before the step, so the loader covers whichever step is current, and that step's
    // content returns if the input fails.
    if (flow.processing.get()) content = CardScanningLoader(scanningSteps);
    else if (flow.step.get() == Step::start) content = startContent(flow);
    else if (flow.step.get() == Step::askBack) content = askBackContent(flow);
    else content = previewContent(flow);
    // Modifies `content` in place. The editor's cover is attached to whatever content was chosen,
    // and its animation follows `processing` alone; step changes bring their own.
    content.padding(Edges::horizontal, 20)
        .frame({.maxWidth = infinity})
        .background(Theme::backgroundColor())
        .transition(Transition::opacity())
        .animation(Animation::easeOut(0.25), flow.processing.get() ? "processing" : "idle")
        .fullScreenCover(flow.adjusting.binding(), [flow] { return cornerEditor(flow); });
    // Drops are refused while the app shows a sheet. `onStart` turns the loader on before there is
    // an image; after that either `onFailure` or the end of `processPicture` turns it off. The
    // side is worked out when the image arrives, from the step at that moment.
    return PhotoInputModifier{
        .showCamera = flow.showCamera.binding(),
        .showLibrary = flow.showLibrary.binding(),
        .showFiles = flow.showFiles.binding(),
        .acceptsDrops = !flow.model->sheet.get().has_value(),
        .onStart = [processing = flow.processing] { processing.set(true); },
        .onFailure = [processing = flow.processing] { processing.set(false); },
        .onImage =
            [flow](ImageRef photo) { flow.model.start(processPicture(flow, std::move(photo), flow.receivingSide())); },
    }
        .apply(std::move(content));
  });
}

}  // namespace quorvel
