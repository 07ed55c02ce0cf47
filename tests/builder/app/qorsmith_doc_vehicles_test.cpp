// The document's services over the vehicle types, on the bundled demo.
#include <gtest/gtest.h>

#include "builder/app/qorsmith_doc.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/vehicle_editors.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

// The fixture opens the demo in a real document and swaps the vehicle editor for a counter, so the
// tests can tell that an edit was asked for without a dialog.
class DocVehiclesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
    vehicles = doc.GetDatabase() ? doc.GetDatabase()->GetVehicleList() : nullptr;
    ASSERT_NE(vehicles, nullptr);
    ASSERT_GE(vehicles->GetSize(), 2);
    // Cleared last, so a set flag later comes from the call under test and not from opening the
    // demo.
    doc.SetModifiedFlag(false);
  }
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  CVehicleArray* vehicles = nullptr;
  int edits = 0;
  // Returning false stands for a cancelled dialog. Declared after the counter it captures, so it
  // is destroyed before it.
  qor::ScopedVehicleEditors editors{{[this](CVehicle&, const std::vector<std::string>&, CQorDatabase*) {
                                       ++edits;
                                       return false;
                                     },
                                     nullptr}};
};

TEST_F(DocVehiclesTest, CopySpecsCopiesOntoTheSecondVehicleAndMarksTheDocument) {
  const std::string name = vehicles->GetAt(1)->m_name;
  vehicles->GetAt(0)->m_speed = 31.5f;
  // The source is chosen first, then the destination: vehicle 0 is copied onto vehicle 1.
  demo.app.AnswerChoices({0, 1});
  ASSERT_TRUE(doc.CopyVehicleSpecs());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(edits, 1) << "the destination opened in its editor";
  EXPECT_EQ(vehicles->GetAt(1)->m_speed, 31.5f);
  EXPECT_EQ(vehicles->GetAt(1)->m_name, name);
  // A cancelled chooser changes nothing.
  doc.SetModifiedFlag(false);
  EXPECT_FALSE(doc.CopyVehicleSpecs());
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocVehiclesTest, EditUnitVehicleOpensTheVehicleAtTheIndex) {
  EXPECT_FALSE(doc.EditUnitVehicle(0)) << "cancelled";
  EXPECT_EQ(edits, 1);
  // The size is one past the last valid index.
  EXPECT_FALSE(doc.EditUnitVehicle(vehicles->GetSize()));
  EXPECT_EQ(edits, 1) << "no vehicle there";
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
