/*
 * Draws the progress of an exam scan: a fanned stack of page cards, dots for the pages, the list
 * of steps and, at the end, the number of exams found. The phase comes from outside and selects
 * the active step, while two values of its own are kept between drawings: the page in front and
 * the decoded pictures. One task turns the pages and another decodes them off the main queue, and
 * each writes its state, which redraws the cards.
 */
#include "screens/15-exams/exam_scan_loader.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"
#include "platform/runtime/worker_pool.h"
#include "platform/ui/view/memory_images.h"
#include "platform/ui/view/view_context.h"
#include "screens/14-photo-input/scan_loader_view.h"
#include "screens/14-photo-input/scan_reading_overlay.h"
#include "ui/theme/theme.h"

namespace quorvel {

using namespace views;

namespace {

// Limits drawing and decoding alike, so both loops below have to use it. The dots still count all
// pages.
constexpr std::size_t drawnPages = 6;

// The order of the phases is the order of the steps: uploading is step 0, reading 1 and checking
// 2.
int stepIndex(ExamScanPhase phase) { return static_cast<int>(phase); }

bool cycles(ExamScanPhase phase) { return phase == ExamScanPhase::uploading || phase == ExamScanPhase::reading; }

// Runs until its task is cancelled. The check after the sleep stops a cancelled task from turning
// one more page. With three pages the front goes 0, 1, 2, 0; the count must not be 0, which the
// caller ensures by cycling only from two pages on.
Awaitable<void> cyclePages(State<std::int64_t> current, std::int64_t count, double perPage) {
  for (;;) {
    co_await Clock::shared().sleep(perPage);
    co_await checkCancellation();
    withAnimation(Animation::spring(0.6, 0.82), [&] { current.set((current.get() + 1) % count); });
  }
}

View pageCard(const ImageRef& picture, int depth, std::int64_t count, std::size_t index, double perPage, bool reading) {
  // A missing picture counts as square, and a height of 0 is kept out of the division.
  const double aspect = picture && picture->height() >= 1 ? static_cast<double>(picture->width()) / picture->height()
                                                          : static_cast<double>(picture ? picture->width() : 1);
  const Size size = examLoaderCardSize(aspect);
  View image = BitmapImage(picture, ContentMode::fill);
  image.frame({.width = size.width, .height = size.height})
      .clipped()
      .background(Color::white())
      .clipShape(Shape::roundedRectangle(14));
  // The page in front is the one being read; the effect fades over to the next front page.
  if (depth == 0) {
    View overlay = ScanReadingOverlay(picture, size, 14, perPage, reading ? ScanSweep::moving : ScanSweep::still);
    overlay.transition(Transition::opacity()).id("reading");
    image.overlay(std::move(overlay));
  }
  image.overlay(RoundedRectangle(14).strokeBorder(Theme::borderColor(), StrokeStyle{.width = 1}));
  const ExamLoaderCard card = ExamLoaderCard::atDepth(depth);
  if (depth == 0) image.shadow(Color::black().opacity(0.2), 18, 0, 12);
  else image.shadow(Color::black().opacity(0.08), 6, 0, 3);
  // The id follows the page and not its depth, so a card keeps its identity and moves to its new
  // place when the front page changes. The front card has the highest zIndex, equal to the page
  // count.
  image.scaleEffect(card.scale)
      .rotationEffect(card.rotation)
      .offset(card.offsetX, card.offsetY)
      .opacity(card.opacity)
      .zIndex(static_cast<double>(count - depth))
      .id("page-" + std::to_string(index));
  return image;
}

View checkBadge(Color glow) {
  const DynamicColor accent = Theme::shared().accentColor();
  View mark = views::Image("checkmark");
  mark.font(Font::system(26, FontWeight::heavy))
      .foregroundStyle(Theme::accentForegroundColor())
      .frame({.width = 62, .height = 62})
      .background(accent, Shape::circle())
      .shadow(glow.opacity(0.45), 16, 0, 6)
      .zIndex(100)
      .transition(Transition::scale(0.4).combined(Transition::opacity()));
  return mark;
}

}  // namespace

// Cards behind the front lean to alternating sides and shrink with depth: depth 1 has scale 0.83,
// rotation -6 and offset -44, depth 2 has 0.80, 8 and 54. From depth 4 on they keep the values of
// step 3 but are invisible, so a card fades as it goes to the back.
ExamLoaderCard ExamLoaderCard::atDepth(int depth) {
  if (depth == 0) return {};
  const int step = std::min(depth, 3);
  const bool odd = depth % 2 == 1;
  return {.scale = 0.86 - 0.03 * step,
          .rotation = (2.0 * step + 4) * (odd ? -1 : 1),
          .offsetX = (10.0 * step + 34) * (odd ? -1 : 1),
          .offsetY = 6,
          .opacity = depth <= 3 ? 1.0 : 0.0};
}

// Fits the page into 220 by 240, whose own aspect is 11/12, where both branches agree. An aspect
// of 0.75 gives 180 by 240, and 2 gives 220 by 110. Very narrow pages stay at least 48 wide.
Size examLoaderCardSize(double aspect) {
  if (aspect <= 11.0 / 12.0) return {240 * std::max(aspect, 0.2), 240};
  return {220, 220 / aspect};
}

View ExamScanLoader::body() const {
  return Component([loader = *this](ViewContext& context) {
    const State<std::int64_t> current = context.state("current", std::int64_t{0});
    const State<std::map<std::string, ImageRef>> pictures =
        context.state("pictures", std::map<std::string, ImageRef>{});
    const std::int64_t count = static_cast<std::int64_t>(loader.pages.size());
    const int position = stepIndex(loader.phase);

    Views cards;
    for (std::size_t index = 0; index < loader.pages.size() && index < drawnPages; ++index) {
      const ExamPage& page = loader.pages[index];
      // The thumbnail stands in until the page is decoded, and remains if decoding fails.
      const auto decoded = pictures.get().find(page.id);
      const ImageRef picture = decoded != pictures.get().end() ? decoded->second : page.thumbnail;
      // The count is added because the remainder of a negative number is negative in C++. With
      // three pages and page 2 in front, page 0 gets (0 - 2 + 3) % 3 = 1, right behind it.
      const int depth = static_cast<int>((static_cast<std::int64_t>(index) - current.get() + count) % count);
      cards.push_back(pageCard(picture, depth, count, index, loader.perPage, cycles(loader.phase)));
    }
    if (loader.phase == ExamScanPhase::checking)
      cards.push_back(checkBadge(Theme::shared().accentColor().resolved(context.environment().colorTraits())));
    View stack = ZStack(Alignment::center(), std::move(cards));
    stack.frame({.height = 260, .maxWidth = infinity})
        .animation(Animation::spring(0.5, 0.65), loader.phase == ExamScanPhase::checking ? "checking" : "reading");
    // On the stack, not on the loader: a view holds one task, and the loader's is the cycling.
    stack.task("decode", [pages = loader.pages, pictures]() -> Awaitable<void> {
      // Pages already decoded are left out, so a task that starts again does not repeat the work.
      std::vector<ExamPage> undecoded;
      for (std::size_t index = 0; index < pages.size() && index < drawnPages; ++index)
        if (!pictures.get().contains(pages[index].id)) undecoded.push_back(pages[index]);
      // The worker gets its own copy of the pages and touches no view state; that is written after
      // the wait.
      std::function<std::map<std::string, ImageRef>()> decoding = [undecoded = std::move(undecoded)] {
        std::map<std::string, ImageRef> decoded;
        for (const ExamPage& page : undecoded)
          if (ImageRef picture = Image::decode(page.jpeg)) decoded[page.id] = std::move(picture);
        return decoded;
      };
      std::map<std::string, ImageRef> decoded = co_await WorkerPool::shared().run(std::move(decoding));
      // The state is read again after the wait, and merge keeps the entries already there. All new
      // pictures then appear in one update.
      std::map<std::string, ImageRef> shown = pictures.get();
      shown.merge(decoded);
      pictures.set(std::move(shown));
    });

    Views column{std::move(stack)};
    // A single page has nothing to cycle through, so it gets no dots.
    if (count >= 2) {
      Views dots;
      for (std::int64_t index = 0; index < count; ++index) {
        View dot = Capsule().fill(index == current.get() ? Fill(Theme::shared().accentColor())
                                                         : Fill(Theme::mutedColor().opacity(0.35)));
        dot.frame({.width = index == current.get() ? 18.0 : 6.0, .height = 6});
        dots.push_back(std::move(dot));
      }
      View row = HStack(6, VerticalAlignment::center, std::move(dots));
      row.accessibilityHidden().animation(Animation::spring(0.45, 0.7), std::to_string(current.get()));
      column.push_back(std::move(row));
    }
    Views rows;
    for (std::size_t step = 0; step < loader.steps.size(); ++step) {
      const int index = static_cast<int>(step);
      // While reading, position is 1: step 0 is done, step 1 active and step 2 pending.
      const ScanStepState state = index < position    ? ScanStepState::done
                                  : index == position ? ScanStepState::active
                                                      : ScanStepState::pending;
      rows.push_back(ScanStepRow(loader.steps[step], state, std::to_string(position)));
    }
    View steps = VStack(12, HorizontalAlignment::leading, std::move(rows));
    steps.frame({.maxWidth = 280, .alignment = Alignment::leading()});
    column.push_back(std::move(steps));
    if (loader.phase == ExamScanPhase::checking && loader.found >= 1) {
      View line = Text(std::to_string(loader.found) + " " + (loader.found == 1 ? "exam" : "exams") + " found");
      line.font(Font::system(TextStyle::footnote).weight(FontWeight::semibold))
          .foregroundStyle(Theme::mutedColor())
          .contentTransition(ContentTransition::numericText)
          .transition(Transition::opacity());
      column.push_back(std::move(line));
    }
    View loaderView = VStack(26, HorizontalAlignment::center, std::move(column));
    // The bounds check covers a list with fewer steps than phases; the spoken label then has an
    // empty step name.
    const std::string stepLabel =
        position < static_cast<int>(loader.steps.size()) ? loader.steps[position] : std::string();
    loaderView.padding(Edges::vertical, 16)
        .frame({.maxWidth = infinity})
        .animation(Animation::spring(0.5, 0.85), std::to_string(position))
        .accessibilityCombine()
        .accessibilityLabel("Reading your exam calendar. " + stepLabel + ", step " + std::to_string(position + 1) +
                            " of " + std::to_string(loader.steps.size()) + ".");
    const PageCommands haptics = context.pageCommands();
    loaderView.onChange<int>(position, [haptics](const int&, const int&) { haptics.lightImpact(); });
    // Pages stay still during checking, with a single page, and when the user has asked for
    // reduced motion.
    const bool cycling = cycles(loader.phase) && count >= 2 && !context.environment().reduceMotion;
    // The position is part of the name, so a new step ends the endless cycling of the last one and
    // starts afresh with a full perPage for the front page.
    loaderView.task(std::string("cycle-") + std::to_string(position),
                    [cycling, current, count, perPage = loader.perPage] {
                      // Both branches must have the same type, so standing still is a coroutine
                      // that ends at once.
                      return cycling ? cyclePages(current, count, perPage) : []() -> Awaitable<void> { co_return; }();
                    });
    return loaderView;
  });
}

}  // namespace quorvel
