/*
 * Fills the shared registry by type: each add names an intent or configuration as a template
 * argument and passes no object.
 */
#include "intents/quorvel_intents.h"

#include "intents/campus_configurations.h"
#include "intents/interactive_intents.h"
#include "intents/open_app_intent.h"
#include "intents/open_shortcut_intent.h"
#include "intents/planning_configurations.h"
#include "intents/shortcut_configurations.h"

namespace quorvel {

void registerQuorvelIntents() {
  IntentRegistry& registry = IntentRegistry::shared();
  // A new type needs its own add line here and its header among the includes. The 22 lines below
  // run in the order written, so where a line stands decides when its type is added.
  registry.add<OpenAppIntent>();
  registry.add<OpenShortcutIntent>();
  registry.add<AnswerMeetupIntent>();
  registry.add<AnswerFriendIntent>();
  registry.add<PauseSharingIntent>();
  registry.add<ShortcutsConfig>();
  registry.add<LockShortcutConfig>();
  registry.add<CountdownConfig>();
  registry.add<GlanceConfig>();
  registry.add<NowConfig>();
  registry.add<DayConfig>();
  registry.add<AgendaConfig>();
  registry.add<WeekConfig>();
  registry.add<MonthConfig>();
  registry.add<DialConfig>();
  registry.add<ExamsConfig>();
  registry.add<MeetupsConfig>();
  registry.add<FriendsConfig>();
  registry.add<FreeTogetherConfig>();
  registry.add<MenuConfig>();
  registry.add<AlertsConfig>();
  registry.add<StudentIDConfig>();
}

}  // namespace quorvel
