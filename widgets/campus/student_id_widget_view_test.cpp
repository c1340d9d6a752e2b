/*
 * Stores card records as raw JSON under a stopped clock and checks what the widget makes of them.
 * The first test goes through the status line, name and number for good, partial and broken
 * records without drawing anything. The second draws the whole widget, checks which texts are
 * blurred, taps it, and draws it again after the record has been removed.
 */
#include "widgets/campus/student_id_widget_view.h"

#include "model/day_key.h"
#include "model/shared_storage.h"
#include "platform/runtime/clock.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"
#include "widgets/kit/kit_test_fixture.h"

namespace quorvel {
namespace {

// Noon on Monday 10 March 2025, where the tests stop the clock.
Date cardNoon() { return *Calendar::current().date(2025, 3, 10, 12, 0); }

// A day counted from the pinned one, in the text form that a record's expiry is read from: 0 is
// today and -1 yesterday.
std::string cardDay(int days) { return dayFormatter().format(Calendar::current().addingDays(days, cardNoon())); }

enum class Card { added, notAdded };

// Builds the record as JSON text instead of going through the card store, so loading it covers the
// decoding too. An empty `expires` gives a card without an expiry.
std::string cardRecord(Card card, const std::string& name, const std::string& number, const std::string& expires) {
  return nlohmann::ordered_json{{"hasCard", card == Card::added},
                                {"details", {{"name", name}, {"number", number}, {"expires", expires}}}}
      .dump();
}

class StudentIDWidgetViewTest : public WidgetKitTest {
protected:
  // Members are constructed before this body runs and destroyed after the destructor's body, so
  // `pinned` is alive for as long as it is installed.
  StudentIDWidgetViewTest() { Clock::install(&pinned); }
  ~StudentIDWidgetViewTest() override { Clock::install(nullptr); }

  // Without a record the key is removed, so that nothing stays behind from the case before.
  static void storeCard(const std::optional<std::string>& record) {
    if (record) sharedDefaults().setData(StoredCard::storageKey, *record);
    else sharedDefaults().remove(StoredCard::storageKey);
  }

  PinnedClock pinned{cardNoon()};
};

TEST_F(StudentIDWidgetViewTest, TheStatusLineFollowsTheStoredCardAndItsExpiry) {
  // Made with the same formatter as in statusLine, so the expectation does not depend on how the
  // locale writes a month. 31 days is the first count past the limit of 30.
  const std::string validUntil =
      "Valid \u00B7 " + DateFormat::skeleton("MMMy").format(Calendar::current().addingDays(31, cardNoon()));
  // A record that lacks `details` or the `expires` key does not decode and counts as no card, its
  // name and number included. An empty `expires`, or one with slashes, does decode and only loses
  // the validity text. Unknown keys such as `side` are ignored.
  const struct Case {
    const char* what;
    std::optional<std::string> record;
    std::string status;
    bool highlighted;
    std::string name;
    std::string number;
  } cases[] = {
      {"no record", std::nullopt, "Add your card", false, "Student Name", "12345678"},
      {"no card, with details", cardRecord(Card::notAdded, "Maria Garcia", "20231234", cardDay(90)), "Add your card",
       false, "Maria Garcia", "20231234"},
      {"no expiry", cardRecord(Card::added, "Maria Garcia", "", ""), "Tap to unlock", false, "Maria Garcia",
       "12345678"},
      {"an expiry with slashes", cardRecord(Card::added, "", "20231234", "2027/06/30"), "Tap to unlock", false,
       "Student Name", "20231234"},
      {"expires today", cardRecord(Card::added, "A", "1", cardDay(0)), "Expires in 0 days", true, "A", "1"},
      {"expires tomorrow", cardRecord(Card::added, "A", "1", cardDay(1)), "Expires in 1 day", true, "A", "1"},
      {"expires in a month", cardRecord(Card::added, "A", "1", cardDay(30)), "Expires in 30 days", true, "A", "1"},
      {"valid for longer", cardRecord(Card::added, "A", "1", cardDay(31)), validUntil, false, "A", "1"},
      {"expired yesterday", cardRecord(Card::added, "A", "1", cardDay(-1)), "Expired", true, "A", "1"},
      {"a name of spaces", cardRecord(Card::added, "   ", "1", ""), "Tap to unlock", false, "   ", "1"},
      {"without details", R"({"hasCard":true})", "Add your card", false, "Student Name", "12345678"},
      {"without an expiry key", R"({"hasCard":true,"details":{"name":"A","number":"1"}})", "Add your card", false,
       "Student Name", "12345678"},
      {"with keys of its own",
       R"({"hasCard":true,"photo":3,"details":{"name":"A","number":"1","expires":"","side":"front"}})", "Tap to unlock",
       false, "A", "1"},
      {"not JSON", "{hasCard", "Add your card", false, "Student Name", "12345678"},
  };
  for (const Case& each : cases) {
    storeCard(each.record);
    const StudentIDWidgetView view{.card = loadStoredCard()};
    EXPECT_EQ(view.statusLine(), (StudentIDWidgetView::Status{each.status, each.highlighted})) << each.what;
    EXPECT_EQ(view.shownName(), each.name) << each.what;
    EXPECT_EQ(view.shownNumber(), each.number) << each.what;
  }
}

TEST_F(StudentIDWidgetViewTest, TheWidgetReadsTheCardWhenDrawnAndOpensTheCard) {
  std::vector<std::string> opened;
  Environment environment;
  // Collects what a tap would open. The function refers to `opened`, which therefore has to
  // outlive the testers, as does `entry`, captured by reference below.
  environment.openURL = [&opened](const std::string& url) { opened.push_back(url); };
  const QuorConfigEntry entry{.quor = QuorEntry::at(cardNoon(), std::make_shared<const QuorData>())};
  storeCard(cardRecord(Card::added, "Maria Garcia", "20231234", cardDay(3)));
  ViewTester tester([&entry](ViewContext&) { return StudentIDWidget(entry, WidgetFamily::systemSmall); }, environment);
  for (const char* text :
       {"Student ID", "Expires in 3 days", "STUDENT CARD", "NAME", "STUDENT NO.", "Maria Garcia", "20231234"})
    EXPECT_TRUE(tester.exists(ViewTester::text(text))) << text;
  // The name and number are blurred on the card; the labels are not.
  const auto blurred = resolvedNodes(tester, [](const Node& node) { return node.style.rare().blur == 1.7; });
  // Searches beneath each blurred node, because the blur may sit on a box around the text and not
  // on the text node itself.
  const auto blurs = [&](const std::string& text) {
    return std::ranges::any_of(blurred, [&](const ResolvedNode* box) {
      return !resolvedNodes(*box, [&](const Node& node) {
                return node.kind == NodeKind::text && node.text == text;
              }).empty();
    });
  };
  EXPECT_TRUE(blurs("Maria Garcia"));
  EXPECT_TRUE(blurs("20231234"));
  EXPECT_FALSE(blurs("NAME"));
  EXPECT_FALSE(blurs("STUDENT NO."));
  // The title lies outside the drawn card, so this tap shows that the link covers more of the
  // widget than the card.
  tester.tap(ViewTester::text("Student ID"));
  EXPECT_EQ(opened, std::vector<std::string>{"quorvel://card"});

  // A new entry's view reads the record again.
  storeCard(std::nullopt);
  ViewTester again([&entry](ViewContext&) { return StudentIDWidget(entry, WidgetFamily::systemSmall); }, environment);
  EXPECT_TRUE(again.exists(ViewTester::text("Add your card")));
  EXPECT_TRUE(again.exists(ViewTester::text("Student Name")));
}

}  // namespace
}  // namespace quorvel
