/*
 * Sets up a signed-in shell for each test and reads or drives the page it renders. SetUp writes
 * the session, model, notification centre and substitute bundle in that order, and TearDown undoes
 * what would leak into the next test. The testers build a RootView over the fixture's own model
 * and owner, while the readers search the page's HTML text, so they depend on its exact markup.
 */
#include "app/shell/testing/shell_test_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/model/app_model_key.h"
#include "app/shell/root_view.h"
#include "backend/auth_session.h"
#include "platform/bundle/bundle.h"
#include "platform/keychain/keychain.h"
#include "screens/19-card/owner_authentication_key.h"
#include "stores/onboarding_store.h"
#include "ui/theme/theme.h"

namespace quorvel {

void ShellTest::SetUp() {
  AppModelTest::SetUp();
  // A student with a session on this device, so the start-up bootstrap keeps the shell; its
  // calls to the unreachable backend fail quietly.
  const AuthSession session{"access", "refresh", 4e9, {std::string(signedInUserID), "ana@uni.example"}};
  // Saved before the model is made, because AuthClient reads the stored session only in its
  // constructor.
  keychain::save(sessionItem, encodeAuthSession(session));
  model = makeModel();
  notificationCenter.emplace(container.path() / "notifications.json");
  // The build's bundle holds the real menu-bar plug-in, which would answer the menus the
  // tests post: the tests run on a bundle of its resources alone.
  const std::filesystem::path bundle = container.path() / "Quorvel.app";
  std::filesystem::create_directories(bundle / "PlugIns");
  std::filesystem::create_directory_symlink(Bundle::main().resourceURL(), bundle / "Resources");
  // Set only after the link above was made, so that link was resolved without the override. The
  // variable belongs to the whole process and lasts until TearDown.
  setenv("QUORVEL_BUNDLE", bundle.c_str(), 1);
}

void ShellTest::TearDown() {
  unsetenv("QUORVEL_BUNDLE");
  notificationCenter.reset();
  // The shared theme outlives the test's home.
  Theme::shared().setPref(ThemePref::system);
  AppModelTest::TearDown();
}

Environment ShellTest::compactWindow() { return Environment::forDevice({820, 900}, Pointer::none); }

Environment ShellTest::wideWindow() { return Environment::forDevice({1200, 800}, Pointer::present); }

// The builder captures the fixture and reads the model each time it runs, so a tester must not
// outlive the test that made it.
ViewTester ShellTest::rootTester(Environment environment) {
  return ViewTester(
      [this](ViewContext&) {
        return RootView().environment<AppModelKey>(model.get()).environment<OwnerAuthenticationKey>(&owner);
      },
      std::move(environment));
}

ViewTester ShellTest::shellTester(Environment environment) {
  model->onboarding.setSession(true);
  return rootTester(std::move(environment));
}

std::vector<std::string> ShellTest::tabTitles(const ViewTester& tester) {
  std::vector<std::string> titles;
  const std::string& html = tester.page().app;
  // A named object because the iterator keeps a pointer to the regex. Entities in a title are
  // returned undecoded.
  const std::regex title(R"(<span class="tab-title">([^<]*)</span>)");
  for (auto match = std::sregex_iterator(html.begin(), html.end(), title); match != std::sregex_iterator(); ++match)
    titles.push_back((*match)[1]);
  return titles;
}

// An unknown tab and a tab without a badge both give none. The search stops at the button's end,
// so a later tab's badge is not taken for this one's; with no closing tag it runs to the end of
// the page.
std::optional<std::string> ShellTest::tabBadge(const ViewTester& tester, const std::string& tabValue) {
  const std::string& html = tester.page().app;
  const std::size_t start = html.find("data-value=\"" + tabValue + "\"");
  if (start == std::string::npos) return std::nullopt;
  const std::string button = html.substr(start, html.find("</button>", start) - start);
  std::smatch badge;
  if (!std::regex_search(button, badge, std::regex(R"(<span class="badge">([^<]*)</span>)"))) return std::nullopt;
  return badge[1].str();
}

void ShellTest::clickTab(ViewTester& tester, const std::string& tabValue) {
  tester.select(ViewTester::identity(Theme::shared().sidebarTintColor().description()), tabValue);
}

void ShellTest::openMoreList(ViewTester& tester) {
  tester.openMoreList(ViewTester::identity(Theme::shared().sidebarTintColor().description()));
}

// The tag is left unclosed in the search text, so attributes after the class do not matter.
bool ShellTest::showsTabBar(const ViewTester& tester) {
  return tester.page().app.find("<nav class=\"tabbar\"") != std::string::npos;
}

bool ShellTest::showsSidebar(const ViewTester& tester) {
  return tester.page().app.find("<nav class=\"sidebar\"") != std::string::npos;
}

}  // namespace quorvel
