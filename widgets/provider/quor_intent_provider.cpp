/*
 * Answers a widget's requests for a placeholder, a snapshot or a timeline by loading the data,
 * building an entry for each date and wrapping the caller's body as that entry's view.
 */
#include "widgets/provider/quor_intent_provider.h"

#include <memory>
#include <utility>

#include "platform/runtime/clock.h"
#include "widgets/data/timeline_planner.h"

namespace quorvel {

namespace {

// The relevance is taken before `entry` is moved into the closure; afterwards it would be read
// from a moved-from object. The body runs only when the view is asked for, and the closure holds
// its own entry until then.
TimelineEntry entryFor(Date date, const std::shared_ptr<const QuorData>& data,
                       const std::shared_ptr<DayClassesMemo>& memo, const std::string& config, WidgetFamily family,
                       const QuorWidgetBody& body) {
  QuorConfigEntry entry{.quor = QuorEntry::at(date, data, memo), .config = config};
  const TimelineEntryRelevance score = relevance(entry.quor);
  return {.date = date, .relevance = score, .view = [entry = std::move(entry), family, body] {
            return body(entry, family);
          }};
}

}  // namespace

WidgetProvider quorIntentProvider(std::optional<int> step, QuorWidgetBody body) {
  const auto now = [body](const TimelineContext& context, const std::string& config) {
    auto data = std::make_shared<const QuorData>(QuorData::load());
    return entryFor(Clock::shared().now(), data, nullptr, config, context.family, body);
  };
  // Only the placeholder ignores the placed configuration and passes "{}".
  return {
      .placeholder = [now](const TimelineContext& context) { return now(context, "{}"); },
      .snapshot = [now](const TimelineContext& context) { return now(context, context.configuration); },
      .timeline =
          [step, body](const TimelineContext& context) {
            auto data = std::make_shared<const QuorData>(QuorData::load());
            // One memo serves all entries of a request and is made anew with each load, so it
            // never outlasts the data it goes with.
            auto memo = std::make_shared<DayClassesMemo>();
            Timeline timeline{.policy = TimelinePolicy::atEnd};
            for (const Date date : entryDates(*data, step))
              timeline.entries.push_back(entryFor(date, data, memo, context.configuration, context.family, body));
            return timeline;
          },
  };
}

}  // namespace quorvel
