#pragma once
// The signed-in user interface: the tabs (the platform's tab view from system version
// 18 on, the own sidebar layout before), the Student Kit page over them, the toasts,
// the model's sheet as a bottom sheet on compact layouts or as side panels with the
// parked sheets on wide ones (kept out of sight on compact ones), and the dock of parked
// scans. It also advances the
// reading dots of parked scans and asks for notification permission 2 s after the
// schedule tab opens while onboarding still owes that question.
//
//   View content = session ? AppShell() : OnboardingFlow();

#include <vector>

#include "app/model/app_model.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The sheets that get a side panel: the parked ones, then the sheet on screen unless
// it is parked already (by id).
std::vector<AppSheet> panelSheets(const AppModel& model);

// Reads the app model and the wide flag from the environment.
View AppShell();

}  // namespace quorvel
