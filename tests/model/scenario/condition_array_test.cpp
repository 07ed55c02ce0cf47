/*
 * Checks how a condition list walks its conditions and turns the answers into a result or a
 * report. Scripted conditions with fixed answers stand in the list, and their question counter
 * shows where a walk stopped. The same list serves victory conditions, where a flag picks all-of
 * or any-of, and order conditions, where met ones may be removed. Report numbering runs through a
 * counter owned by the caller, so several lists can form one numbered report.
 */
#include "model/scenario/condition_array.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_victory.h"
#include "tests/model/orders/order_fixtures.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::TestCondition;

// A victory condition whose answers a test sets, counting the questions.
class Scripted : public CCondition {
 public:
  // The flags can be changed after the condition is in a list, which lets one test ask the same
  // list again with another answer.
  Scripted(bool met, bool impossible, std::string text)
      : m_met(met), m_impossible(impossible), m_text(text) {}
  std::unique_ptr<CCondition> Clone() const override { return std::make_unique<Scripted>(*this); }
  int IsMet(const qor::VictoryContext&) override {
    ++m_asked;
    return m_met;
  }
  int IsImpossible(const qor::VictoryContext& context, int value, std::string* text) override {
    ++m_asked;
    // The text is appended, not assigned, so if two conditions spoke the result would hold both
    // texts.
    if (m_impossible && text) *text += GetImpossibleText(context, value);
    return m_impossible;
  }
  std::string GetImpossibleText(const qor::VictoryContext&, int) const override { return m_text; }
  std::string GetBriefingText(int loss, CTime) const override { return m_text + (loss ? " (loss)" : ""); }
  std::string GetStatusText(const qor::VictoryContext&, CTime, int) const override {
    return "status " + m_text;
  }
  bool m_met;
  bool m_impossible;
  std::string m_text;
  // Counts IsMet and IsImpossible together, so a check for zero has to come before any Evaluate on
  // the list.
  int m_asked = 0;
};

TEST(ConditionArray, VictoryWalks) {
  FakeApp app;
  const qor::VictoryContext context;
  CConditionArray empty;
  // Flag 0 means all conditions must be met, which holds for an empty list; flag 1 means any one
  // will do, which an empty list cannot offer.
  EXPECT_EQ(empty.Evaluate(context, 0), 1);
  EXPECT_EQ(empty.Evaluate(context, 1), 0);
  EXPECT_EQ(empty.IsImpossible(context, 0, nullptr), 0);

  // A loss list (any-of) with one condition that can no longer be met is
  // impossible as a whole; only the first impossible one speaks.
  CConditionArray loss;
  loss.Add(std::make_unique<Scripted>(false, false, "a"));
  loss.Add(std::make_unique<Scripted>(false, true, "b"));
  loss.Add(std::make_unique<Scripted>(false, true, "c"));
  std::string text;
  EXPECT_EQ(loss.IsImpossible(context, 0, &text), 1);
  EXPECT_EQ(text, "b");
  // The walk ended at the second condition, so the third was not asked at all.
  EXPECT_EQ(static_cast<Scripted*>(loss.GetAt(2))->m_asked, 0);
  EXPECT_EQ(loss.Evaluate(context, 1), 0);
  static_cast<Scripted*>(loss.GetAt(1))->m_met = true;
  EXPECT_EQ(loss.Evaluate(context, 1), 1);
  // Now only the second condition is met: enough for any-of, not for all-of.
  EXPECT_EQ(loss.Evaluate(context, 0), 0);

  // The timed step answers 0 and removes nothing.
  EXPECT_EQ(loss.EvaluateTimed(CTimeSpan(100), 1), 0);
  EXPECT_EQ(loss.GetSize(), 3);
}

TEST(ConditionArray, HtmlReportsNumberAcrossListsAndEscapeNames) {
  FakeApp app;
  app.GetSettings().Set("[html font]", "Verdana");
  CConditionArray victory;
  victory.Add(std::make_unique<Scripted>(false, false, "first"));
  auto objective = std::make_unique<CConditionObjectiveEllipse>();
  objective->m_name = "A<B&C";
  objective->m_minFriendly = 0;
  victory.Add(std::move(objective));
  CConditionArray loss;
  loss.Add(std::make_unique<Scripted>(false, false, "third"));

  // The reports advance this counter through the pointer. The victory list uses 1 and 2, the loss
  // list 3, and it is left at 4; an empty list does not move it.
  int line = 1;
  const std::string head = "<FONT FACE=\"Verdana\"><FONT SIZE=\"2\">";
  const std::string tail = "</FONT></FONT><BR>\r\n";
  // The ampersand and the less-than sign of the name come out as entities. The objective's
  // sentence brings its own line end, which is why one stands before the closing tags.
  EXPECT_EQ(victory.FormatHtmlReport(0, CTime(), &line),
            head + "1.  first" + tail + head +
                "2.  Eliminate all enemy vehicles or teams in A&lt;B&amp;C.\r\n" + tail);
  EXPECT_EQ(loss.FormatHtmlReport(1, CTime(), &line), head + "3.  third (loss)" + tail);
  EXPECT_EQ(line, 4);
  EXPECT_EQ(CConditionArray().FormatHtmlReport(0, CTime(), &line), "");
  EXPECT_EQ(line, 4);
  line = 7;
  EXPECT_EQ(loss.FormatStatusHtmlReport(qor::VictoryContext{}, CTime(), &line, 1),
            head + "7.  status third" + tail);
}

TEST(ConditionArray, OrderWalks) {
  FakeApp app;
  CConditionArray list;
  // The list owns the condition from Add on and drops it once it is met, so this pointer must not
  // be used after the first TestForOrder.
  auto* once = new TestCondition(true, "once met", 0x40);
  once->m_deleteWhenMet = 1;
  list.Add(std::unique_ptr<CCondition>(once));
  list.Add(std::make_unique<TestCondition>(false, "waiting", 0x100));
  std::vector<std::string> texts = {"old"};
  // The old texts are replaced. With false as the last argument the met condition's text is
  // collected; with true, below, the unmet one's. The met condition is gone afterwards because of
  // its delete mark.
  EXPECT_EQ(list.TestForOrder(nullptr, nullptr, {}, &texts, false), 0x40);
  EXPECT_EQ(texts, std::vector<std::string>{"once met"});
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.TestForOrder(nullptr, nullptr, {}, &texts, true), 0);
  EXPECT_EQ(texts, std::vector<std::string>{"waiting"});

  EXPECT_EQ(CConditionArray::FormatOrderReport(&texts, false, true, false),
            "Could not execute mission because following condition was not met:\r\n\r\n\twaiting\r\n");

  // Event boxes are found by their exact name.
  auto box = std::make_unique<CConditionEventBox>();
  box->m_name = "North";
  CConditionEventBox* raw = box.get();
  list.Add(std::move(box));
  EXPECT_EQ(list.FindEventBox("North"), raw);
  // The match is case-sensitive, and an empty name finds nothing.
  EXPECT_EQ(list.FindEventBox("north"), nullptr);
  EXPECT_EQ(list.FindEventBox(""), nullptr);
}

TEST(ConditionArray, TheBuildersNameLists) {
  EXPECT_EQ(CConditionArray::VictoryConditionNames(false).size(), 5u);
  EXPECT_EQ(CConditionArray::VictoryConditionNames(true).back(), "Neutral Numbers");
  EXPECT_EQ(CConditionArray::OrderConditionNames().size(), 15u);
  // Positions in this list matter, since the builder's chooser returns an index into it.
  EXPECT_EQ(CConditionArray::OrderConditionNames()[13], "Event Box");
}

}  // namespace
