// Unit > Formations Add, Edit, Copy and Delete through the document: the
// units component made for Add and dropped again when nothing was added.
#include <gtest/gtest.h>

#include "builder/app/qorsmith_doc.h"
#include "builder/forceedit/formation_template_dialog.h"
#include "model/orders/formation_template.h"
#include "model/scenario/qor_units.h"
#include "tests/builder/app/builder_fixture.h"

namespace qor {
namespace {

using F = CQorsmithDoc::FormationCommand;

// Runs the formation template commands on a new document that has no units component, so Add has
// to create one. A cancelled Add must take it away again, while an accepted one keeps it with the
// new template. Copy and Delete then work on that list, and the modified flag is checked around
// the commands.
TEST(DocFormations, AddMakesWhatItNeedsAndCancelLeavesNothing) {
  testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  doc.OnNewDocument();
  ASSERT_EQ(doc.GetUnits(), nullptr);
  EXPECT_FALSE(doc.OnFormationTemplate(F::kEdit, 2)) << "no units component";
  demo.app.AnswerDialogs({[](DialogController& c) { c.PressCancel(); }});
  EXPECT_FALSE(doc.OnFormationTemplate(F::kAdd, 2));
  EXPECT_EQ(doc.GetUnits(), nullptr) << "the component made for the command goes again";
  EXPECT_FALSE(doc.IsModified());

  demo.app.AnswerDialogs({[](DialogController& c) {
    c.SetControlText(CFormationTemplateDialog::kName, "Wedge");
    EXPECT_TRUE(c.PressOK());
  }});
  ASSERT_TRUE(doc.OnFormationTemplate(F::kAdd, 2));
  ASSERT_NE(doc.GetUnits(), nullptr);
  ASSERT_TRUE(doc.GetUnits()->HasFormationTemplates());
  // This pointer is read again after the delete, so the list object must outlive its last
  // template.
  const CFormationTemplateArray* list = doc.GetUnits()->GetFormationTemplates();
  EXPECT_EQ(list->CountOfKind(2), 1);
  EXPECT_TRUE(doc.IsModified());

  doc.SetModifiedFlag(false);
  // The only template is of kind 2, so kind 4 has nothing to offer and the command fails without a
  // queued answer.
  EXPECT_FALSE(doc.OnFormationTemplate(F::kCopy, 4)) << "no company template to copy";
  // Picks the first entry, here the Wedge added above.
  demo.app.AnswerChoices({0});
  EXPECT_TRUE(doc.OnFormationTemplate(F::kDelete, 2));
  EXPECT_EQ(list->GetSize(), 0);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace qor
