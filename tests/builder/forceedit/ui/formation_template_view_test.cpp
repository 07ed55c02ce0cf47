// The formation template editor through its real widgets, offscreen: Back
// and Next across the places, placing by click in the drawing square, the
// direction bounds, and a new template's name check reopening the editor.
// The company template in the editor is kept as a picture.
#include "builder/forceedit/ui/formation_template_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "builder/forceedit/formation_template_dialog.h"
#include "common/testing/fake_app.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"
#include "model/orders/formation_template.h"
#include "tests/builder/widget_test_support.h"

namespace qor {
namespace {

using D = CFormationTemplateDialog;

// The tests step through a template's places with Next and Back and read the "current" label to
// learn where the editor stands. Clicks in the drawing and typed values go to the current place,
// and their effect is read from the controller's Template(). Leaving a place checks its direction
// first, so a bad value keeps the editor where it is. Creating a template through the list runs
// the editor inside the call, so the answers are queued beforehand.
class FormationTemplateViews : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureWidgetsApp();
    RegisterFormationTemplateViews(views);
  }
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    view->Start();
    view->show();
    return view;
  }
  // Finds a button by its caption, so a changed caption fails here. After the failure it returns
  // null, which Click turns into no clicks at all.
  QPushButton* Button(DialogView& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>())
      if (b->text() == text) return b;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
  }
  void Click(DialogView& view, const QString& text, int times = 1) {
    QPushButton* b = Button(view, text);
    for (int i = 0; b && i < times; ++i) QTest::mouseClick(b, Qt::LeftButton);
  }
  std::string Current(DialogView& view) { return Bytes(view.findChild<QLabel*>("current")->text()); }
  // A missing field ends only this helper; the calling test runs on with the failure recorded.
  void Type(DialogView& view, const char* edit, const QString& text) {
    auto* e = view.findChild<QLineEdit*>(edit);
    ASSERT_NE(e, nullptr) << edit;
    e->clear();
    QTest::keyClicks(e, text);
  }

  testing::FakeApp app;
  DialogViews views;
};

// Twenty combat places come first, then twenty admin places. A platoon template wraps after these
// forty, while a company template goes on to its formation lines.
TEST_F(FormationTemplateViews, NextWalksThePlacesOfBothKinds) {
  CFormationPlatoonTemplate platoon;
  D p(platoon, nullptr, {});
  auto view = Show(p);
  EXPECT_EQ(Current(*view), "Combat Element 0");
  EXPECT_FALSE(view->findChild<QLineEdit*>("max length")->isVisible()) << "company controls hidden";
  Click(*view, "Next -->", 20);
  EXPECT_EQ(Current(*view), "Admin Element 0");
  Click(*view, "Next -->", 20);
  EXPECT_EQ(Current(*view), "Combat Element 0") << "forty times: back at the start";

  CFormationCompanyTemplate company;
  D c(company, nullptr, {});
  auto companyView = Show(c);
  EXPECT_TRUE(companyView->findChild<QLineEdit*>("max length")->isVisible());
  // Counting from Combat Element 0, step 20 is Admin Element 0 and step 39 is Admin Element 19,
  // the last place before the lines.
  Click(*companyView, "Next -->", 39);
  EXPECT_EQ(Current(*companyView), "Admin Element 19");
  EXPECT_FALSE(companyView->findChild<QLineEdit*>("max length")->isEnabled());
  Click(*companyView, "Next -->");
  EXPECT_EQ(Current(*companyView), "Combat Formation Line 0");
  // The maximum length belongs to a formation line, so its field is enabled there and disabled on
  // an element; the "formation line" field is disabled on a line.
  EXPECT_TRUE(companyView->findChild<QLineEdit*>("max length")->isEnabled());
  EXPECT_FALSE(companyView->findChild<QLineEdit*>("formation line")->isEnabled());
  Click(*companyView, "<-- Back");
  EXPECT_EQ(Current(*companyView), "Admin Element 19") << "Back retraces Next";
}

TEST_F(FormationTemplateViews, ClicksInTheSquareAndDirectionBounds) {
  CFormationPlatoonTemplate platoon;
  D d(platoon, nullptr, {});
  auto view = Show(d);
  QWidget* drawing = view->findChild<QWidget*>("drawing");
  ASSERT_NE(drawing, nullptr);
  // The click positions below are worked out from this width: 320 pixels at 16 a unit is 20 units,
  // with the origin at pixel 160.
  ASSERT_EQ(drawing->width(), 320);
  // 16 pixels a map unit for a platoon template.
  QTest::mouseClick(drawing, Qt::LeftButton, {}, QPoint(192, 112));
  // x is (192 - 160) / 16 = 2. y grows upwards, against the pixel rows, so it is (160 - 112) / 16
  // = 3.
  EXPECT_EQ(d.Template().m_combatX[0], 2.0f);
  EXPECT_EQ(d.Template().m_combatY[0], 3.0f);
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(drawing->width() + 40, 10));
  QTest::mouseClick(drawing, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_EQ(d.Template().m_combatX[0], 2.0f) << "outside the square or not the left button: unchanged";

  Type(*view, "direction", "6401");
  // Next checks the direction before it moves on, so the refused 6401 leaves the editor on element
  // 0.
  Click(*view, "Next -->");
  EXPECT_EQ(Current(*view), "Combat Element 0");
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, "Please enter an integer between -6400 and 6400.");
  Type(*view, "direction", "6400");
  Click(*view, "Next -->");
  EXPECT_EQ(Current(*view), "Combat Element 1");
  // Typed directions count 6400 to a full turn and are stored in radians, so 6400 becomes about
  // two pi. The tolerance covers float rounding.
  EXPECT_NEAR(d.Template().m_combatDirection[0], 6.2831808f, 1e-5f);
  Click(*view, "<-- Back");
  // The number shown again must be the one typed, so the conversion to radians and back may not
  // lose a unit.
  EXPECT_EQ(Bytes(view->findChild<QLineEdit*>("direction")->text()), "6400");
}

TEST_F(FormationTemplateViews, AUsedNameReopensTheEditorAndCancelDiscards) {
  CFormationTemplateArray list;
  auto used = std::make_unique<CFormationPlatoonTemplate>();
  used->m_name = "Wedge";
  list.Add(std::move(used));
  int opened = 0;
  // Builds one scripted answer. The name is captured by value because the parameter is gone when
  // the script runs; the counter is captured by reference so that all the scripts share it.
  auto typeName = [&](const char* name) {
    return [&, name](DialogController& c) {
      ++opened;
      auto view = Show(c);
      Type(*view, "name", name);
      QTest::mouseClick(view->OkButton(), Qt::LeftButton);
    };
  };
  auto cancel = [&](DialogController& c) {
    ++opened;
    auto view = Show(c);
    // Escape rejects a dialog in Qt, the same way out as Cancel.
    QTest::keyClick(view.get(), Qt::Key_Escape);
  };
  // One script for each opening, in order: the first is refused for its name, the second meets the
  // reopened editor.
  app.AnswerDialogs({typeName("Wedge"), cancel});
  EXPECT_FALSE(list.CreateTemplate(2, nullptr));
  EXPECT_EQ(opened, 2) << "the editor opened again after the used name";
  EXPECT_EQ(app.messages.back().text, "This formation name has been used.");
  EXPECT_EQ(list.GetSize(), 1) << "Cancel discards the new template";

  // A free name needs a single opening, and the new template is added after "Wedge", at index 1.
  app.AnswerDialogs({typeName("Echelon Right")});
  EXPECT_TRUE(list.CreateTemplate(2, nullptr));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.GetAt(1)->m_name, "Echelon Right");
}

TEST_F(FormationTemplateViews, ACompanyTemplateInTheEditor) {
  CFormationCompanyTemplate company;
  company.m_name = "Company Vee";
  // Combat elements get x of -6, -2, 2 and 6 with y alternating between 4 and -2; admin elements
  // stand on x 0 at y 12, 7, 2 and -3.
  for (int i = 0; i < 4; ++i) {
    company.m_combatX[size_t(i)] = -6.0f + 4.0f * float(i);
    company.m_combatY[size_t(i)] = 4.0f - float(i % 2) * 6.0f;
    company.m_adminX[size_t(i)] = 0.0f;
    company.m_adminY[size_t(i)] = 12.0f - 5.0f * float(i);
  }
  // Three lines at x -10, 0 and 10, each turned a quarter circle, which is 1.5707964 radians.
  for (int l = 0; l < 3; ++l) {
    company.m_combatLineX[size_t(l)] = -10.0f + 10.0f * float(l);
    company.m_combatLineY[size_t(l)] = -8.0f;
    company.m_combatLineDirection[size_t(l)] = 1.5707964f;
    company.m_combatLineMaxLength[size_t(l)] = 60.0f;
  }
  D d(company, nullptr, {"Wedge"});
  auto view = Show(d);
  // Forty steps pass the twenty combat and twenty admin places and stop on the first line.
  Click(*view, "Next -->", 40);
  EXPECT_EQ(Current(*view), "Combat Formation Line 0");
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(view->grab().save(QString::fromStdString(
      (testing::ArtefactDir("forceedit") / "formation_template_company.png").string())));
}

}  // namespace
}  // namespace qor
