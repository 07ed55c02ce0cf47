// The document's file-name commands of the obstacles, holes and OPORD: what
// the side file-set and Edit OPORD dialogs give back is loaded or dropped.
#include <gtest/gtest.h>

#include <filesystem>

#include "builder/app/qorsmith_doc.h"
#include "common/dialogs/file_set_dialogs.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole_array.h"
#include "model/battlefield/obstacle_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_opord.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

using qor::DialogController;
using qor::testing::BuilderOnDemo;

class DocFileSets : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = std::make_unique<CQorsmithDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(demo.Scenario()));
    demo.app.messages.clear();
  }
  BuilderOnDemo demo;
  std::unique_ptr<CQorsmithDoc> doc;
};

TEST_F(DocFileSets, ObstacleNamesLoadChangedSidesAndDropEmptiedOnes) {
  std::filesystem::copy_file(demo.Data() / "Demo_enemy.eob", demo.Data() / "Other_enemy.eob");
  CQorObstacles* obstacles = doc->GetObstacles();
  ASSERT_NE(obstacles, nullptr);
  const std::string friendly = *obstacles->SideFileName(0);
  ASSERT_FALSE(friendly.empty());

  // Cancel changes nothing.
  demo.app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(doc->EditObstacleFileNames());
  EXPECT_EQ(*obstacles->SideFileName(0), friendly);

  std::string prompt;
  demo.app.AnswerDialogs({[&](DialogController& d) {
    prompt = d.ControlText(CEditObstacleListDialog::kPrompt);
    EXPECT_EQ(d.ControlText(1083), friendly);
    d.SetControlText(1083, "");                 // friendly emptied
    d.SetControlText(1098, "other_ENEMY.eob");  // enemy changed, in another case
    d.PressOK();
  }});
  ASSERT_TRUE(doc->EditObstacleFileNames());
  EXPECT_EQ(prompt, "Specify file names for the Obstacle Arrays which make up this Obstacle List.");
  EXPECT_EQ(obstacles->GetSideArray(0), nullptr);
  EXPECT_EQ(*obstacles->SideFileName(0), "");
  ASSERT_NE(obstacles->GetSideArray(1), nullptr);
  EXPECT_EQ(*obstacles->SideFileName(1), obstacles->GetSideArray(1)->m_name);
  // The loaded enemy side was asked about before it was replaced.
  ASSERT_FALSE(demo.app.messages.empty());
  EXPECT_NE(demo.app.messages[0].text.find("Enemy Obstacle Array"), std::string::npos);
}

TEST_F(DocFileSets, HoleNamesUseTheHolePromptAndAFailedLoadFails) {
  CQorHoles* holes = doc->GetHoles();
  ASSERT_NE(holes, nullptr);
  const std::string enemy = *holes->SideFileName(1);
  demo.app.AnswerDialogs({[&](DialogController& d) {
    EXPECT_EQ(d.ControlText(CEditObstacleListDialog::kPrompt),
              "Specify file names for the Hole Arrays which make up this Hole List.");
    d.SetControlText(1098, "missing.hoa");
    d.PressOK();
  }});
  // The missing file's own dialog is cancelled: the step fails, the side kept.
  EXPECT_FALSE(doc->EditHoleFileNames());
  EXPECT_EQ(*holes->SideFileName(1), enemy);
  EXPECT_NE(holes->GetSideArray(1), nullptr);
}

TEST_F(DocFileSets, OpordNamesLoadChangedGraphicsAndIgnoreEmptiedOnes) {
  CQorOpord* opord = doc->GetOpord();
  ASSERT_NE(opord, nullptr);
  const std::string order = opord->m_orderFile;
  const std::string situation = opord->m_overlayFile[1];
  demo.app.AnswerDialogs({[&](DialogController& d) {
    EXPECT_EQ(d.ControlText(1000), order);
    d.SetControlText(1000, "");         // emptied: ignored
    d.SetControlText(1124, situation);  // the manoeuvre slot takes the situation file
    d.PressOK();
  }});
  ASSERT_TRUE(doc->EditOpordFileNames());
  EXPECT_EQ(opord->m_orderFile, order);
  EXPECT_EQ(opord->m_overlayFile[0], situation);
  ASSERT_NE(opord->GetOverlay(0), nullptr);
  EXPECT_EQ(opord->GetOverlay(0)->m_name, situation);
}

}  // namespace
