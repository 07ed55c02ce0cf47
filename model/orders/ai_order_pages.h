#pragma once

#include <string>
#include <vector>

#include "common/object.h"

class CHierarchyPlatoon;

namespace qor {
class UnitsComponent;
}

// The pages an AI order's data sheet asks the player on, one per datum
// flagged for player input. A page holds the values its dialog shows and the
// player changes; the sheet's window exchanges them with its controls. The
// datum makes its page (CreatePage) and takes the values back (ReadPage).
class CUOrdAIOrderDataPage : public CObject {
 public:
  ~CUOrdAIOrderDataPage() override;

  // The dialog kinds the sheet lays out.
  enum class Kind {
    Objective,
    DivideForce,
    ObstacleLine,
    ModeOfTravel,
    Formation,
    ForcePercentage,
    Time,
    SpecifiedForce
  };
  virtual Kind GetKind() const = 0;
  // The page's caption in the sheet.
  virtual std::string GetCaption() const = 0;

  // Moves the page's fields into the values its controls show; the window
  // then shows them. Nothing in the base.
  virtual void RefreshControls() {}
  // The page's OK step: the fields derived from the controls' values.
  virtual void OnOK() {}

  std::string m_dataName;     // the datum the page belongs to
  std::string m_title;        // the tab's text: the data name
  std::string m_explanation;  // what the player is asked, and why
  // Set by the sheet while the page's window exists.
  bool m_hasWindow = false;
};

class CUOrdAIOrderDataObjectivePage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::Objective; }
  std::string GetCaption() const override { return "Objective"; }
  std::string m_objectiveName;
};

class CUOrdAIOrderDataDivideForcePage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::DivideForce; }
  std::string GetCaption() const override { return "Divide Force"; }
  // Each check state from its exclusion, and the boxes' texts from the
  // division word.
  void RefreshControls() override;
  // Each exclusion is the check box not ticked.
  void OnOK() override;

  int m_division = 0;
  int m_noBreachOrRightFlank = 0;
  int m_noSupportOrCenter = 0;
  int m_noAssaultOrLeftFlank = 0;
  int m_noDefendOrReserveOrIF = 0;
  // The check boxes 1443, 1441, 1444, 1442: assault or left flank, breach or
  // right flank, defend or reserve or indirect fire, support or centre.
  bool m_checkAssault = false;
  bool m_checkBreach = false;
  bool m_checkDefend = false;
  bool m_checkSupport = false;
  // The boxes' texts by the division word; an empty text hides the box.
  std::string m_labelAssault = "Assault Or Left Flank";
  std::string m_labelBreach = "Breach Or Right Flank";
  std::string m_labelDefend = "Defend Or Res or IF";
  std::string m_labelSupport = "Support Or Center";
};

class CUOrdAIOrderDataObstacleLinePage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::ObstacleLine; }
  std::string GetCaption() const override { return "Obstacle line"; }
  // The check boxes from the obstacle types.
  void RefreshControls() override;
  // The obstacle types from the check boxes.
  void OnOK() override;

  bool m_mine = false;
  bool m_roadCrater = false;
  bool m_tankDitch = false;
  bool m_wire = false;
  int m_obstacleTypes = 0;  // 0x1 mine, 0x2 tank ditch, 0x4 road crater, 0x8 wire
};

class CUOrdAIOrderDataModeOfTravelPage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::ModeOfTravel; }
  std::string GetCaption() const override { return "Mode Of Travel"; }
  std::string m_checkLabel = "Move Dismounted";
  bool m_checked = false;
};

class CUOrdAIOrderDataFormationPage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::Formation; }
  std::string GetCaption() const override { return "Formation"; }
  // The choices of the platoon (kind 2) and company (kind 4) combo boxes:
  // the node's suitable templates, then ".None.", ".SBF/Defense." and
  // ".Position Area.". Empty without units, node or templates.
  std::vector<std::string> ListChoices(int kind) const;
  // With the echelon-up flag the names chosen are turned back down:
  // "Company" becomes "Platoon", then "Battalion" "Company".
  void TakeChosenNames(const std::string& platoon, const std::string& company);

  qor::UnitsComponent* m_units = nullptr;  // not owned
  CHierarchyPlatoon* m_node = nullptr;     // not owned
  std::string m_companyFormation;
  std::string m_platoonFormation;
  std::string m_platoonLabel = "Platoon";
  std::string m_companyLabel = "Company";
  bool m_echelonUp = false;
};

class CUOrdAIOrderDataForcePercentagePage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::ForcePercentage; }
  std::string GetCaption() const override { return "Force Percentage"; }
  // The highest value the edit takes: 100 for a percentage, 10000 once the
  // first label says otherwise (a number of vehicles).
  int Maximum() const { return m_firstLabel == "Percentage" ? m_maximum : 10000; }

  int m_value = 0;
  std::string m_firstLabel = "Percentage";
  std::string m_secondLabel = "%";
  int m_maximum = 100;
};

class CUOrdAIOrderDataTimePage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::Time; }
  std::string GetCaption() const override { return "Time"; }
  // Hours, minutes and seconds from the time.
  void RefreshControls() override;
  // The time from hours (days past 24), minutes and seconds.
  void OnOK() override;

  int m_time = 0;  // seconds
  int m_hours = 0;
  int m_minutes = 0;
  int m_seconds = 0;
};

class CUOrdAIOrderDataSpecifiedForcePage : public CUOrdAIOrderDataPage {
 public:
  Kind GetKind() const override { return Kind::SpecifiedForce; }
  std::string GetCaption() const override { return "Specified Force"; }
  // The chosen names are those whose bit the two words hold, the others
  // available, in the table's order.
  void RefreshControls() override;
  // With a window, both words from the chosen names.
  void OnOK() override;
  // ">>" and "<<": moves the name between the lists; false when it is not
  // in the list it leaves.
  bool Choose(const std::string& name);
  bool Unchoose(const std::string& name);

  // The names of the table, with the word (0 referenced force, 1 BOS
  // filter) and bit each stands for.
  struct Choice {
    const char* name;
    int word;
    int bit;
  };
  static const std::vector<Choice>& Choices();

  std::vector<std::string> m_available;
  std::vector<std::string> m_chosen;
  int m_referencedForce = 0;
  int m_bosFilter = 0;
};

class CUOrdAIOrder;

namespace qor {

// What the node information sheet's "Mission" page shows of a node's running
// AI order: its description, and the name and description of its current
// (first) phase, each raised one echelon ("Company" reads "Battalion",
// "Platoon" "Company", in either case).
struct AIOrderMissionTexts {
  std::string orderDescription;
  std::string phaseName = "Current Phase";
  std::string phaseDescription = "None.";
};
// False (texts as constructed) without an order.
bool GetAIOrderMissionTexts(const CUOrdAIOrder* order, AIOrderMissionTexts* out);

}  // namespace qor
