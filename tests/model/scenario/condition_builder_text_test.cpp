/*
 * Sets fields on condition objects directly and compares the report text each one appends with
 * exact strings, tabs and CRLF line ends included. Describe runs a single condition, and the last
 * test runs a whole list through AppendDescriptions. Most kinds share one layout: a titled header,
 * an optional delete line, data references, the fields of that kind and a closing blank line.
 * Sections shared by several kinds are held in common strings, so a change to the wording or order
 * of one section shows up in several tests at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_callback.h"
#include "model/scenario/condition_force_count.h"
#include "model/scenario/condition_victory.h"

namespace {

// Each expected string starts with "<" because of this seed: an AppendDescription that assigned
// instead of appending would lose it. The condition is taken by const reference, so tests can
// describe one object, change a field and describe it again.
std::string Describe(const CCondition& c) {
  std::string text = "<";  // what the caller had stays in front
  c.AppendDescription(text);
  return text;
}

const char kRefsAB[] = "\t\t\tData References:\r\n\t\t\t\tA\r\n\t\t\t\tB\r\n\r\n";
// An empty reference list still prints its heading, with None as the entry. The block ends with
// its own blank line, so a condition that prints nothing after it closes with two blank lines, as
// the path and AI time limit reports do.
const char kRefsNone[] = "\t\t\tData References:\r\n\t\t\t\tNone\r\n\r\n";
const char kDelete[] = "\t\t+ Delete When Met: TRUE\r\n\r\n";

TEST(ConditionReport, EventKindsPrintOnlyTheirDeleteLine) {
  // These kinds have no header and no reference block, so with the delete flag clear they append
  // nothing and only the seed "<" remains.
  for (int code : {0x1, 0x2, 0x4, 0x8, 0x10, 0x100000, 0x200000}) {
    std::unique_ptr<CCondition> c = CreateConditionOfType(code);
    // Stops the test before the pointer is dereferenced if the factory returns null for a code.
    ASSERT_TRUE(c);
    EXPECT_EQ(Describe(*c), "<") << code;
    c->m_deleteWhenMet = 1;
    EXPECT_EQ(Describe(*c), std::string("<") + kDelete) << code;
  }
}

TEST(ConditionReport, CallBackFamilyCarriesOneHeader) {
  CConditionCallBack callBack;
  callBack.m_dataReferences = {"A", "B"};
  // Bits of one mask feed two sections: 0x4 and 0x400 are listed under Mission Type, while 0x1
  // goes under Unit Size, which prints second even though its bit is the lowest.
  callBack.m_forceSelection = 0x1 | 0x4 | 0x400;  // platoon, breach, indirect fire
  callBack.m_filter = 0x1 | 0x2000;               // attack, observer
  callBack.m_hierarchyName = "1st PLT";
  callBack.m_percentage = 50;
  // 0x100 is bit 8, Breach Complete, and 0x200 is bit 9, Move Complete Stopped. Only the first
  // appears in the expected text.
  callBack.m_eventMask = 0x100 | 0x200;  // the lowest bit names it
  // Leaves out the header and the closing blank line, so the count variant below can reuse it and
  // put its Vehicle Count line between the body and the end.
  const std::string body = std::string(kRefsAB) +
                           "\t\t\tMission Type:\r\n\t\t\t\tBreach\r\n\t\t\t\tIndirect Fire\r\n"
                           "\t\t\tUnit Size:\r\n\t\t\t\tPlatoon\r\n"
                           "\t\t\tBOS Flags:\r\n\t\t\t\tAttack\r\n\t\t\t\tObserver\r\n"
                           "\t\t\tHierarchy Name: 1st PLT \r\n"
                           "\t\t\tForce Percentage: 50 %\r\n"
                           "\t\t\tCall Back Type: Breach Complete\r\n";
  EXPECT_EQ(Describe(callBack), "<\t\tCall Back Condition:\r\n\r\n" + body + "\r\n");

  CConditionCallBackCount count;
  count.m_dataReferences = callBack.m_dataReferences;
  count.m_forceSelection = callBack.m_forceSelection;
  count.m_filter = callBack.m_filter;
  count.m_hierarchyName = callBack.m_hierarchyName;
  count.m_percentage = 50;
  count.m_eventMask = 0x300;
  count.m_count = 7;
  EXPECT_EQ(Describe(count),
            "<\t\tCall Back Count Condition:\r\n\r\n" + body + "\t\t\tVehicle Count: 7\r\n\r\n");

  CConditionCallBackSnapShot snap;
  snap.m_deleteWhenMet = 1;
  // An empty mask still prints the Call Back Type line, with None as its value. The percentage
  // line is likewise printed at 0, whereas the mission, unit size, BOS and hierarchy sections are
  // left out.
  snap.m_eventMask = 0;
  snap.m_count = 3;
  EXPECT_EQ(Describe(snap), std::string("<\t\tCall Back Snap Shot Condition:\r\n\r\n") + kDelete + kRefsNone +
                                "\t\t\tForce Percentage: 0 %\r\n\t\t\tCall Back Type: None\r\n"
                                "\t\t\tVehicle Count: 3\r\n\r\n");
}

TEST(ConditionReport, CallBackLabelsOfEveryCode) {
  // The position in this array is the bit number, so the order matters: entry 0 belongs to 0x1 and
  // entry 14, Breaching, to 0x4000.
  const char* labels[] = {"End Of Leg Stopped",
                          "Destroyed",
                          "Mounted",
                          "Detached",
                          "Left Hierarchy",
                          "Joined Hierarchy",
                          "Dismounted",
                          "Through Breach",
                          "Breach Complete",
                          "Move Complete Stopped",
                          "Blocked By Terrain",
                          "Blocked By Obstacle",
                          "AI Order Complete",
                          "Dismounting",
                          "Breaching"};
  for (int i = 0; i < 15; ++i) {
    CConditionCallBack c;
    c.m_eventMask = 1 << i;
    // The search text includes the line prefix and the CRLF, so a label that is only part of a
    // longer one, such as Mounted within Dismounted, cannot match by accident.
    EXPECT_NE(Describe(c).find(std::string("\t\t\tCall Back Type: ") + labels[i] + "\r\n"), std::string::npos)
        << i;
  }
}

TEST(ConditionReport, VehicleCountFamily) {
  CConditionVehicleCount vc;
  vc.m_threshold = 4;
  // These bits add up to 0x3FA. With the 0x405 used in the call back test they cover all eleven
  // bits of 0x7FF.
  vc.m_forceSelection = 0x2 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200;
  const std::string vcBody =
      std::string(kRefsNone) +
      "\t\t\tMission Type:\r\n\t\t\t\tSupport\r\n\t\t\t\tAssault\r\n\t\t\t\tDefend\r\n"
      "\t\t\t\tRight Flank\r\n\t\t\t\tLeft Flank\r\n\t\t\t\tCenter\r\n\t\t\t\tReserve\r\n"
      "\t\t\tUnit Size:\r\n\t\t\t\tCompany\r\n"
      "\t\t\tVehicle Count: 4\r\n";
  EXPECT_EQ(Describe(vc), "<\t\tVehicle Count Condition:\r\n\r\n" + vcBody + "\r\n");

  CConditionForcePercentage fp;
  fp.m_threshold = 4;
  fp.m_forceSelection = vc.m_forceSelection;
  // Printed here as a bare 30, while the call back kinds write a percent sign after the number.
  fp.m_percentage = 30;
  EXPECT_EQ(Describe(fp),
            "<\t\tForce Percentage Condition:\r\n\r\n" + vcBody + "\t\t\tForce Percentage: 30\r\n\r\n");

  CConditionNumberOfTargets targets;
  // Sets bits 0 to 13, one for each of the fourteen BOS names expected below, listed from the
  // lowest bit up.
  targets.m_bosFilter = 0x3FFF;
  // The four comparisons contradict each other as a rule, but the report just lists the set bits:
  // 0x1 Less Than, 0x2 Equal To, 0x4 Greater Than, 0x8 Not Equal To.
  targets.m_compare = 0xF;
  targets.m_threshold = 2;
  const std::string targetsBody =
      std::string(kRefsNone) +
      "\t\t\tBOS Flags:\r\n\t\t\t\tAttack\r\n\t\t\t\tArtillery\r\n\t\t\t\tAT\r\n\t\t\t\tDismount\r\n"
      "\t\t\t\tIntel\r\n\t\t\t\tRecon\r\n\t\t\t\tAir Defense\r\n\t\t\t\tFixed Wing\r\n\t\t\t\tRotary Wing\r\n"
      "\t\t\t\tTroop Carry\r\n\t\t\t\tEngineer\r\n\t\t\t\tCSS\r\n\t\t\t\tC2\r\n\t\t\t\tObserver\r\n"
      "\t\t\tVehicle Count: 2\r\n"
      "\t\t\tComparison Flags:\r\n\t\t\t\tLess Than\r\n\t\t\t\tEqual To\r\n\t\t\t\tGreater Than\r\n"
      "\t\t\t\tNot Equal To\r\n";
  EXPECT_EQ(Describe(targets), "<\t\tNumber Of Targets Condition:\r\n\r\n" + targetsBody + "\r\n");

  CConditionNumberOfBreachers breachers;
  breachers.m_bosFilter = 0x3FFF;
  breachers.m_compare = 0xF;
  breachers.m_threshold = 2;
  breachers.m_obstacleMask = 0xF;
  EXPECT_EQ(Describe(breachers),
            "<\t\tNumber Of Breachers Condition:\r\n\r\n" + targetsBody +
                "\t\t\tObstacle Types: \r\n\t\t\t\tMines\r\n\t\t\t\tWire\r\n\t\t\t\tTank Ditches\r\n"
                "\t\t\t\tRoad Craters\r\n\r\n");
  // With no obstacle bits the whole section goes, heading included, unlike data references, which
  // fall back to None.
  breachers.m_obstacleMask = 0;
  EXPECT_EQ(Describe(breachers), "<\t\tNumber Of Breachers Condition:\r\n\r\n" + targetsBody + "\r\n");
}

TEST(ConditionReport, HierarchyCountAndUnitStatus) {
  CConditionHierarchyCount hc;
  hc.m_dataReferences = {"A", "B"};
  hc.m_hierarchyName = "Team";
  hc.m_count = 3;
  EXPECT_EQ(Describe(hc), std::string("<\t\tHierarchy Count Condition:\r\n\r\n") + kRefsAB +
                              "\t\t\tHierarchy Name: Team \r\n\t\t\tHierarchy Count: 3\r\n\r\n");

  CConditionUnitStatus us;
  // Two bits are set, yet the report gives a single capability line.
  us.m_statusKind = 0x20 | 0x40;
  us.m_targetState = 1;
  EXPECT_EQ(Describe(us), std::string("<\t\tUnit Status Condition:\r\n\r\n") + kRefsNone +
                              "\t\t\tUnit Capability: Breacher\r\n"
                              "\t\t\tCheck Is Full Or Complete: TRUE\r\n\r\n");
  // No capability chosen: an empty line stands where the capability would.
  us.m_statusKind = 0;
  us.m_targetState = 0;
  // The name line comes after the TRUE or FALSE line here, whereas the hierarchy count report puts
  // it before the count. It is absent from the first unit status report, where no name was set.
  us.m_hierarchyName = "X";
  EXPECT_EQ(Describe(us),
            std::string("<\t\tUnit Status Condition:\r\n\r\n") + kRefsNone +
                "\r\n\t\t\tCheck Is Full Or Complete: FALSE\r\n\t\t\tHierarchy Name: X \r\n\r\n");
}

TEST(ConditionReport, DistanceInTheThreeNumberForms) {
  const struct {
    float distance;
    const char* text;
  } cases[] = {{12.5f, "12.50"}, {0.5f, ".50"}, {-3.0f, "-3.00"}};
  for (const auto& k : cases) {
    CConditionDistance d;
    d.m_threshold = k.distance;
    d.m_compare = 0x4;
    // A non-zero mask brings out both headings, so Mission Type appears with nothing under it when
    // only the platoon bit is set.
    d.m_forceSelection = 0x1;
    EXPECT_EQ(Describe(d), std::string("<\t\tDistance Condition:\r\n\r\n") + kRefsNone +
                               "\t\t\tMission Type:\r\n\t\t\tUnit Size:\r\n\t\t\t\tPlatoon\r\n"
                               "\t\t\tComparison Flags:\r\n\t\t\t\tGreater Than\r\n"
                               "\t\t\tComparison Distance (m/10): " +
                               k.text + "\r\n\r\n");
  }
}

TEST(ConditionReport, BreachesPathAndTimeLimit) {
  CConditionBreachesComplete bc;
  bc.m_dataReferences = {"A", "B"};
  bc.m_compare = 0x2;
  bc.m_breaches = 2;
  EXPECT_EQ(Describe(bc),
            std::string("<\t\tBreaches Complete Condition:\r\n\r\n") + kRefsAB +
                "\t\t\tComparison Flags:\r\n\t\t\t\tEqual To\r\n\t\t\tNumber Of Breaches: 2\r\n\r\n");

  CConditionPathIntersectsLine path;
  path.m_deleteWhenMet = 1;
  EXPECT_EQ(Describe(path),
            std::string("<\t\tPath Interects Line Condition:\r\n\r\n") + kDelete + kRefsNone + "\r\n");

  CConditionAITimeLimit zero;
  EXPECT_EQ(Describe(zero),
            std::string("<\t\tAI Time Limit Condition:\r\n\r\n\t\t\tTime: Zero\r\n") + kRefsNone + "\r\n");
  CConditionAITimeLimit day;
  // One each of days, hours, minutes and seconds, 90061 seconds in total. Days print unpadded and
  // the other parts with two digits, while a zero span prints the word Zero. The time line comes
  // before the references in this kind.
  day.m_limit = CTimeSpan(1, 1, 1, 1);
  day.m_dataReferences = {"A", "B"};
  EXPECT_EQ(Describe(day), std::string("<\t\tAI Time Limit Condition:\r\n\r\n"
                                       "\t\t\tTime: 1 Days, 01 Hours, 01 Minutes, 01 Seconds\r\n") +
                               kRefsAB + "\r\n");
}

TEST(ConditionReport, EventBoxFactionsAndShape) {
  CConditionEventBox friendly;
  friendly.m_threshold = 5;
  EXPECT_EQ(Describe(friendly), std::string("<\t\tEvent Box Condition:\r\n\r\n") + kRefsNone +
                                    "\t\t\tVehicle Count: 5 \r\n"
                                    "\t\t\tFaction Counted (from specified force perspective): FRIENDLY \r\n"
                                    "\t\t\tSpecified Rectangle Describes...  RECTANGLE \r\n\r\n");
  CConditionEventBox enemy;
  // Switches the faction text from FRIENDLY to ENEMY. The line about unidentified vehicles appears
  // only in the enemy reports, with m_option choosing YES or NO.
  enemy.m_detects = 1;
  enemy.m_option = 1;
  enemy.m_ellipse = 1;
  enemy.m_name = "North";
  enemy.m_compare = 0x1;
  enemy.m_bosFilter = 0x4;
  enemy.m_hierarchyName = "H";
  EXPECT_EQ(Describe(enemy), std::string("<\t\tEvent Box Condition:\r\n\r\n") + kRefsNone +
                                 "\t\t\tBOS Flags:\r\n\t\t\t\tAT\r\n\t\t\tHierarchy Name: H \r\n"
                                 "\t\t\tVehicle Count: 0 \r\n"
                                 "\t\t\tFaction Counted (from specified force perspective): ENEMY \r\n"
                                 "\t\t\tCount Unidentified vehicles: YES \r\n"
                                 "\t\t\tSpecified Rectangle Describes...  ELLIPSE \r\n"
                                 "\t\t\tBox Name:  North \r\n"
                                 "\t\t\tComparison Flags:\r\n\t\t\t\tLess Than\r\n\r\n");
  enemy.m_option = 0;
  EXPECT_NE(Describe(enemy).find("ENEMY \r\n\t\t\tCount Unidentified vehicles: NO \r\n"), std::string::npos);
}

TEST(ConditionReport, CompareEventBoxes) {
  CConditionCompareEventBoxes c;
  EXPECT_EQ(Describe(c),
            "<\t\tCompare Event Boxes Condition:\r\n\r\n"
            "\t\t\tCondition References:\r\n\t\t\t\tNone\r\n\r\n\r\n");
  // Box names fill the Condition References list, while m_referenceName gets a line of its own
  // that is missing when the name is empty, as in the first case.
  c.m_boxNames = {"A", "B"};
  c.m_referenceName = "C";
  c.m_compare = 0x8;
  EXPECT_EQ(Describe(c),
            "<\t\tCompare Event Boxes Condition:\r\n\r\n"
            "\t\t\tCondition References:\r\n\t\t\t\tA\r\n\t\t\t\tB\r\n\r\n"
            "\t\t\tSpecified Comparison Box Name:  C \r\n"
            "\t\t\tComparison Flags:\r\n\t\t\t\tNot Equal To\r\n\r\n");
}

TEST(ConditionReport, ListsDescribeEachConditionOrTheNoneLine) {
  CConditionArray list;
  std::string text;
  list.AppendDescriptions(text);
  EXPECT_EQ(text, "\t\tNone\r\n");

  list.Add(std::make_unique<CConditionPathIntersectsLine>());
  list.Add(std::make_unique<CConditionTimeLimit>());
  list.Add(std::make_unique<CConditionHierarchyCount>());
  // AppendDescriptions adds to what is already there, so the None line from the empty list has to
  // be cleared first.
  text.clear();
  list.AppendDescriptions(text);
  // The list report must equal the conditions' own reports joined in list order, with no heading
  // or separator added.
  std::string expected;
  for (const auto& c : list) c->AppendDescription(expected);
  EXPECT_EQ(text, expected);
  // Searching backwards from position 0 can only match at the very start. This pins the first
  // condition added as the first one printed, which the comparison above cannot show because it
  // walks the same list.
  EXPECT_EQ(text.rfind("\t\tPath Interects Line Condition:", 0), 0u);
}

}  // namespace
