// The wizard menu's File > Import over the demo: the loaded component takes
// the scenario's names, also when the import was cancelled, and the imports
// that need the map wait for a named one.
#include "builder/wizard/wizard_imports.h"

#include <gtest/gtest.h>

#include "model/battlefield/environment.h"
#include "model/scenario/qor_missions.h"
#include "model/scenario/qor_opord.h"
#include "tests/builder/wizard/wizard_fixture.h"

namespace {

using qor::WizardImport;
using qor::testing::WizardOnDemo;

TEST(WizardImports, AMissionImportedAsNeutralFillsItsSlotAndNamesTheWholeComponent) {
  WizardOnDemo demo;
  CQorsmithDoc& doc = demo.Doc();
  demo.app.AnswerFileDialogs({(demo.Data() / "Demo_enemy.msn").string()});
  EXPECT_TRUE(qor::RunDocumentImport(doc, WizardImport::kMissionNeutral, "Ridge", "The Ridge"));
  CQorMissions* missions = doc.GetMissions();
  ASSERT_TRUE(missions);
  EXPECT_TRUE(missions->GetMission(2));
  EXPECT_EQ(missions->m_neutralPresent, 1);
  EXPECT_EQ(missions->m_fileName, "Ridge.ams");
  EXPECT_EQ(missions->m_neutralFile, "Ridge_neutral.msn");
}

TEST(WizardImports, ACancelledImportStillNamesTheComponentThatWasThere) {
  WizardOnDemo demo;
  CQorsmithDoc& doc = demo.Doc();
  ASSERT_TRUE(doc.OnOpenDocument((demo.Data() / "Demo.kzn").string()));
  const struct {
    WizardImport kind;
    std::function<std::string()> name;
    const char* expected;
  } cases[] = {
      {WizardImport::kOrder, [&] { return doc.GetOpord()->m_fileName; }, "Ridge.opd"},
      {WizardImport::kMissionFriendly, [&] { return doc.GetMissions()->m_friendlyFile; },
       "Ridge_friendly.msn"},
      {WizardImport::kEnvironment, [&] { return doc.GetEnvironmentComponent()->m_name; }, "Ridge.env"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Cancel at the replace question, or in the file dialog after it.
    EXPECT_FALSE(qor::RunDocumentImport(doc, c.kind, "Ridge", "The Ridge"));
    EXPECT_EQ(c.name(), c.expected);
  }
  // Before the wizard named the scenario nothing is renamed.
  EXPECT_FALSE(qor::RunDocumentImport(doc, WizardImport::kOrder, "", ""));
  EXPECT_EQ(doc.GetOpord()->m_fileName, "Ridge.opd");
}

TEST(WizardImports, TheMapsImportsWaitForANamedMap) {
  WizardOnDemo demo;
  CQorsmithDoc& doc = demo.Doc();
  const WizardImport all[] = {WizardImport::kObstacles,    WizardImport::kHoles,
                              WizardImport::kEnvironment,  WizardImport::kMissionFriendly,
                              WizardImport::kMissionEnemy, WizardImport::kMissionNeutral,
                              WizardImport::kOrder,        WizardImport::kManeuverGraphics,
                              WizardImport::kEnemySittemp};
  for (bool withMap : {false, true}) {
    if (withMap) {
      ASSERT_TRUE(doc.OpenMap("Demo.gmp"));
    }
    for (WizardImport kind : all) {
      SCOPED_TRACE(qor::WizardImportCommand(kind));
      EXPECT_EQ(qor::IsWizardImportEnabled(doc, kind), withMap || qor::IsDocumentImport(kind));
    }
  }
}

}  // namespace
