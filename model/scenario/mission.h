#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"
#include "common/object.h"

class CEventArray;
class CQorDatabase;
class CQorDoc;
class CQorUnits;

namespace qor {
struct VictoryContext;
}  // namespace qor

// What one side is asked to do: name, description, the messages of winning
// and losing, the victory and loss events, the mission's direction and, for
// the computer sides, the battle plans chosen from when a scenario opens.
// Read from a ".msn" file.
class CMission : public CObject {
  QOR_DECLARE_SERIAL(CMission)
 public:
  // A record of the three pair lists: read, kept and written back.
  struct Pair {
    int first = 0;
    int second = 0;
    bool operator==(const Pair&) const = default;
  };

  // Empty texts and lists, direction 0, and an event list holding a victory
  // and then a loss event.
  CMission();
  ~CMission() override;
  CMission(const CMission&) = delete;
  CMission& operator=(const CMission&) = delete;

  // The mission file: the eight plan lists, the events, the five texts, the
  // three list flags and the direction as 16 bits, then the three pair
  // lists, each a 16-bit count and 16-bit pairs.
  void Serialize(CArchive& ar) override;
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);

  // Chooses a battle plan for side 1 (enemy) or 2 (neutral): with c plans,
  // no plan and each plan alike 1 in c + 1. All four names are emptied
  // first and stay empty when no plan was chosen.
  void PickBattlePlan(int side, std::string* unitFile, std::string* holeFile, std::string* obstacleFile,
                      std::string* hierarchyFile);

  // --- the builder's operations (mission_builder*.cpp) ------------------------
  // The Mission Edit dialog over working copies of the texts, the direction,
  // the plans and the events; the mission takes them back on OK (true).
  bool Edit(CQorDoc* doc);
  // SaveAs under `name`; an empty name asks.
  bool SaveFile(const std::string& name) { return SaveAs(name); }
  // Whether side 1 or 2 lists a plan; false for any other side.
  bool HasPlans(int side) const;
  // The four names of the side's plan `index` (each emptied first, and left
  // empty where its list is shorter); with `remove` the entries leave the
  // lists. False for a negative index or another side.
  bool GetPlanFiles(int side, int index, std::string* unit, std::string* hierarchy, std::string* obstacle,
                    std::string* hole, bool remove);
  // The list chooser over the side's plans; the index chosen or -99.
  int ChoosePlan(int side);
  // A chosen plan, after the warning, leaves the lists and its files are
  // deleted from the data folder, then the mission is saved. Only bare file
  // names are deleted: a name with a folder part, "..", or an absolute one
  // (plans come from ".msn" files of anywhere) is skipped and listed in a
  // message. `unit` receives the plan's unit file name.
  bool DeletePlan(int side, std::string* unit);
  // Every plan file copied to the scenario's standard name: title +
  // "_enemy_" or "_neutral_" + the plan's number + its extension. The title
  // is made one file-name component first. An entry takes the new name only
  // when its copy succeeded or it already names that file; the copies that
  // failed (a file of the new name already there) are listed in one
  // message, an entry whose file does not exist yet keeps its name quietly.
  void RenamePlanFiles(const std::string& title);

  // The end-of-mission test of the event list; 0 without one.
  int CheckGameEnd(int* won, const qor::VictoryContext& context);

  CEventArray* GetEvents() const { return m_events.get(); }
  void SetEvents(std::unique_ptr<CEventArray> events);
  // Takes every field of `from`, which is left without events.
  void TakeContents(CMission& from);

  std::string m_fileName;
  std::string m_name;
  std::string m_description;
  std::string m_victoryMessage;
  std::string m_lossMessage;
  // Per plan, the unit, hole, obstacle and hierarchy file of the enemy (0)
  // and neutral (1) side.
  std::vector<std::string> m_unitPlans[2];
  std::vector<std::string> m_holePlans[2];
  std::vector<std::string> m_obstaclePlans[2];
  std::vector<std::string> m_hierarchyPlans[2];
  int m_listFlag[3] = {0, 0, 0};
  std::vector<Pair> m_pairs[3];
  int m_direction = 0;  // mils

 private:
  std::unique_ptr<CEventArray> m_events;
};

namespace qor {
// A mission's event list copied: a victory event, a loss event or a plain
// event by each object's kind, each with a deep copy of its conditions;
// anything that is not an event is left out.
std::unique_ptr<CEventArray> CopyMissionEvents(const CEventArray& source);
// A scenario title as one file-name component: "/" and "\" and ".." taken
// out.
std::string PlanFileTitle(const std::string& title);
}  // namespace qor

// Loads a mission file of the data folder into the mission; when it does
// not open, the file dialog asks for another until one opens or the user
// cancels (FALSE). A damaged file is reported unless `quiet`, and leaves the
// mission as it was; FALSE. On TRUE the mission's file name is the name the
// file was read from.
bool ReadMissionFile(CMission& mission, const std::string& fileName, bool quiet = false);

// The results page of the mission: built from the data folder's
// "results.htm", written into the save folder, shown in the Mission
// Results window and deleted when it closes.
void ExportMissionResults(CMission& mission, CQorUnits* units, CQorDatabase* db, const int startingForces[6],
                          const std::vector<int>* opponentTable, const std::vector<int>* ownTable,
                          const std::vector<int>* neutralTable, CTimeSpan elapsed, CTime baseTime);
