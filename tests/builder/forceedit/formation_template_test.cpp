// The formation template editor and the template commands, headless: the
// places Back and Next walk through, the field bounds, placing by click,
// the name checks of new and copied templates, and the files they make.
#include "model/orders/formation_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "builder/forceedit/formation_template_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "common/testing/fake_app.h"
#include "model/battlefield/game_map.h"
#include "model/orders/formation_order.h"
#include "model/orders/node_array.h"
#include "model/orders/order_services.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/forces/platoon_fixtures.h"

namespace {

using D = CFormationTemplateDialog;
using Place = D::Place;

std::string Caption(const D& d) { return d.ControlText(D::kCurrent); }

// ASSERT_TRUE inside a helper ends only the helper, so after a refused press the calling test runs
// on and its later checks fail too. The streamed index tells which press was refused. With times
// at 0 nothing is pressed, which the walk cases rely on.
void Press(D& d, int id, int times) {
  for (int i = 0; i < times; ++i) ASSERT_TRUE(d.PressButton(id)) << i;
}

class FormationTemplates : public ::testing::Test {
 protected:
  FormationTemplates() { app.UseTempBase(); }
  // A list of two platoon templates and a company template.
  void Fill() {
    for (const char* name : {"Wedge", "Line"}) {
      auto t = std::make_unique<CFormationPlatoonTemplate>();
      t->m_name = name;
      list.Add(std::move(t));
    }
    auto c = std::make_unique<CFormationCompanyTemplate>();
    c->m_name = "Company Wedge";
    c->m_combatSlotFormation[0] = "Wedge";
    list.Add(std::move(c));
  }
  qor::testing::FakeApp app;
  CFormationTemplateArray list;
};

TEST_F(FormationTemplates, NextAndBackWalkThePlaces) {
  struct Case {
    const char* name;
    bool company;
    int next, back;
    std::string caption;
  };
  // A platoon cycles through 40 places: combat elements 0 to 19, then admin elements 0 to 19. A
  // company adds combat and admin lines of 10 each at 40 to 59, and combat and admin platoons of
  // 20 each at 60 to 99. So 100 presses of Next return to the start, and 41 of Back land on 100 -
  // 41 = 59, the last admin line.
  const Case cases[] = {
      {"platoon, twenty times", false, 20, 0, "Admin Element 0"},
      {"platoon, forty times", false, 40, 0, "Combat Element 0"},
      {"platoon, back from the start", false, 0, 1, "Admin Element 19"},
      {"company, to the last admin element", true, 39, 0, "Admin Element 19"},
      {"company, past the last admin element", true, 40, 0, "Combat Formation Line 0"},
      {"company, through the lines", true, 60, 0, "Combat Platoon 0"},
      {"company, round the cycle", true, 100, 0, "Combat Element 0"},
      {"company, back out of combat", true, 0, 1, "Admin Platoon 19"},
      {"company, next then back", true, 40, 1, "Admin Element 19"},
      {"company, back into the lines", true, 0, 41, "Admin Formation Line 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFormationPlatoonTemplate platoon;
    CFormationCompanyTemplate company;
    // Both arms become a const reference to the platoon base, so nothing is copied here and a
    // company keeps its dynamic type. A sliced company would lose the lines and platoons that the
    // longer walk needs.
    D d(c.company ? static_cast<const CFormationPlatoonTemplate&>(company) : platoon, nullptr, {});
    d.Open();
    EXPECT_EQ(Caption(d), "Combat Element 0");
    Press(d, D::kNext, c.next);
    Press(d, D::kBack, c.back);
    EXPECT_EQ(Caption(d), c.caption);
  }
}

TEST_F(FormationTemplates, DirectionsInMilsWithinTheirBounds) {
  struct Case {
    std::string typed;
    bool accepted;
    float radians;
  };
  // One mil is about 0.000981747 radians, so 1600 becomes 1.5707952 and a full turn of 6400
  // becomes 6.2831808, a little under two pi. Both bounds are inclusive, hence the cases one mil
  // beyond them.
  const Case cases[] = {{"6400", true, 6.2831808f}, {"-6400", true, -6.2831808f}, {"1600", true, 1.5707952f},
                        {"6401", false, 0},         {"-6401", false, 0},          {"north", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CFormationPlatoonTemplate platoon;
    D d(platoon, nullptr, {});
    d.Open();
    d.SetControlText(D::kDirection, c.typed);
    // Typing alone stores nothing: Next reads the field, stores it for the place being left and
    // then moves. The value is therefore looked for at index 0 although the caption already shows
    // element 1.
    EXPECT_EQ(d.PressButton(D::kNext), c.accepted);
    if (c.accepted) {
      EXPECT_NEAR(d.Template().m_combatDirection[0], c.radians, 1e-5f);
      EXPECT_EQ(Caption(d), "Combat Element 1");
    } else {
      EXPECT_EQ(d.FailedControl(), D::kDirection);
      EXPECT_EQ(Caption(d), "Combat Element 0") << "a refused field stops the move";
      // Text that is no integer fails before the range is looked at, so its message leaves out the
      // bounds.
      EXPECT_EQ(app.messages.back().text, c.typed == "north"
                                              ? "Please enter an integer."
                                              : "Please enter an integer between -6400 and 6400.");
    }
  }
  // Shown rounded to the nearest mil, halves away from zero.
  EXPECT_EQ(D::ToMils(1.0f), 1019);
  // 1 / 0.000981747 is about 1018.6, so truncating would give 1018. The negative cases tell
  // rounding away from zero from adding a half and flooring, which would turn -2.5 into -2.
  EXPECT_EQ(D::ToMils(-1.0f), -1019);
  EXPECT_EQ(D::ToMils(static_cast<float>(2.5 / D::kRadiansToMils)), 3);
  EXPECT_EQ(D::ToMils(static_cast<float>(-2.5 / D::kRadiansToMils)), -3);
}

TEST_F(FormationTemplates, ClicksPlaceTheCurrentElementOrLine) {
  CFormationCompanyTemplate company;
  D d(company, nullptr, {"Wedge"});
  // A half width of 160 makes the square 320 pixels wide with its centre at pixel 160. Valid
  // pixels run from 0 to 319, so 320 and -1 are the nearest misses.
  d.m_halfWidth = 160;  // 8 pixels a map unit for a company
  d.Open();
  EXPECT_FALSE(d.Click(320, 10)) << "outside the square";
  EXPECT_FALSE(d.Click(-1, 10));
  EXPECT_EQ(d.Template().m_combatX[0], 0.0f);
  // x is (176 - 160) / 8 = 2. Pixels count downwards and the map upwards, so y is (160 - 136) / 8
  // = 3.
  ASSERT_TRUE(d.Click(176, 136));
  EXPECT_EQ(d.Template().m_combatX[0], 2.0f);
  EXPECT_EQ(d.Template().m_combatY[0], 3.0f) << "y upwards";
  Press(d, D::kNext, 40);
  ASSERT_TRUE(d.Click(152, 160));
  // The reference is bound to the template the dialog is editing, so it also shows what Next and
  // OK store further down.
  const auto& c = dynamic_cast<const CFormationCompanyTemplate&>(d.Template());
  EXPECT_EQ(c.m_combatLineX[0], -1.0f);
  EXPECT_EQ(c.m_combatLineY[0], 0.0f);
  Press(d, D::kNext, 20);
  EXPECT_EQ(d.CurrentPlace(), Place::kPlatoons);
  EXPECT_FALSE(d.Click(100, 100)) << "platoon places are not placed by click";
  EXPECT_FALSE(d.IsControlEnabled(D::kDirection));
  EXPECT_TRUE(d.IsControlEnabled(D::kChooseFormation));
  // The platoon place's line and formation.
  d.SetControlText(D::kLineNumber, "10");
  // Lines are numbered 0 to 9, so 10 is refused and the dialog stays on combat platoon 0. The 3
  // typed next therefore belongs to slot 0.
  EXPECT_FALSE(d.PressButton(D::kNext));
  d.SetControlText(D::kLineNumber, "3");
  // Answers are queued before the press that opens the chooser. Choice 0 is Wedge, the one name
  // handed to the dialog's constructor.
  app.AnswerChoices({0});
  EXPECT_TRUE(d.PressButton(D::kChooseFormation));
  EXPECT_EQ(d.ControlText(D::kPlatoonFormation), "Wedge");
  // OK stores the fields of the current place just as Next does, so the line number needs no
  // further move to reach the template.
  ASSERT_TRUE(d.PressOK());
  EXPECT_EQ(c.m_combatSlotLine[0], 3);
  EXPECT_EQ(c.m_combatSlotFormation[0], "Wedge");
}

TEST_F(FormationTemplates, CreateRefusesAUsedNameAndCancelDiscards) {
  Fill();
  std::vector<std::vector<std::string>> offered;
  auto name = [&](const std::string& typed) {
    // The typed name is captured by value because the returned answer runs after this call has
    // ended, when a reference to the parameter would dangle.
    return [&, typed](qor::DialogController& c) {
      c.SetControlText(D::kName, typed);
      EXPECT_TRUE(c.PressOK());
    };
  };
  // The dialog itself accepts the used name, and its OK succeeds. The list then checks the name,
  // warns and opens the dialog again, which is why a second answer is needed to cancel.
  app.AnswerDialogs({name("Wedge"), [](qor::DialogController& c) { c.PressCancel(); }});
  EXPECT_FALSE(list.CreateTemplate(2, nullptr));
  EXPECT_EQ(list.GetSize(), 3);
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "This formation name has been used.");
  EXPECT_EQ(app.messages[0].caption, "Name Invalid!");
  EXPECT_EQ(app.messages[0].icon, qor::MsgIcon::Warning);

  // An empty name also brings the dialog back, so the second answer supplies the name that is
  // kept.
  app.AnswerDialogs({name(""), name("Column")});
  EXPECT_TRUE(list.CreateTemplate(4, nullptr));
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list.GetAt(3)->m_name, "Column");
  EXPECT_EQ(list.GetAt(3)->GetKind(), 4);
  EXPECT_EQ(list.CountOfKind(4), 2);
  EXPECT_EQ(list.CountOfKind(2), 2);
}

TEST_F(FormationTemplates, EditCopyAndDeleteChooseByKind) {
  Fill();
  // Edit: only the platoon templates are offered.
  app.AnswerChoices({1});
  app.AnswerDialogs({[](qor::DialogController& c) {
    c.SetControlText(D::kName, "Line Abreast");
    EXPECT_TRUE(c.PressOK());
  }});
  EXPECT_TRUE(list.EditTemplate(2, nullptr));
  EXPECT_EQ(app.choiceItems.back(), (std::vector<std::string>{"Wedge", "Line"}));
  EXPECT_EQ(list.GetAt(1)->m_name, "Line Abreast");

  // Copy: a used name asks again.
  app.AnswerChoices({0});
  std::string preset;
  // The first answer leaves the preset, which is the source template's own name and so already in
  // use. That forces the second dialog.
  app.AnswerDialogs({[&](qor::DialogController& c) {
                       preset = c.ControlText(CNewNameDialog::kName);
                       EXPECT_TRUE(c.PressOK());
                     },
                     [](qor::DialogController& c) {
                       c.SetControlText(CNewNameDialog::kName, "Company Wedge 2");
                       EXPECT_TRUE(c.PressOK());
                     }});
  EXPECT_TRUE(list.CopyTemplate(4));
  EXPECT_EQ(preset, "Company Wedge");
  EXPECT_EQ(app.messages.back().text, "This name has been used");
  EXPECT_EQ(app.messages.back().caption, "Error!");
  ASSERT_EQ(list.GetSize(), 4);
  const auto* copy = dynamic_cast<const CFormationCompanyTemplate*>(list.GetAt(3));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_name, "Company Wedge 2");
  EXPECT_EQ(copy->m_combatSlotFormation[0], "Wedge") << "the formation names come along";

  app.AnswerChoices({0});
  app.AnswerDialogs({[](qor::DialogController& c) { c.PressCancel(); }});
  EXPECT_FALSE(list.CopyTemplate(2)) << "the new name cancelled";
  EXPECT_EQ(list.GetSize(), 4);

  // A choice counts within the offered kind, not within the whole list. The companies are Company
  // Wedge and Company Wedge 2, so choice 1 removes list index 3.
  app.AnswerChoices({1});
  EXPECT_TRUE(list.DeleteTemplate(4));
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.FindByName("Company Wedge 2"), nullptr);
  app.AnswerChoices({-1});
  EXPECT_FALSE(list.DeleteTemplate(2));

  CFormationTemplateArray none;
  const size_t asked = app.choiceItems.size();
  EXPECT_FALSE(none.EditTemplate(2, nullptr));
  EXPECT_FALSE(none.CopyTemplate(4));
  EXPECT_FALSE(none.DeleteTemplate(2));
  EXPECT_EQ(app.choiceItems.size(), asked) << "nothing to choose from: no chooser";
}

TEST_F(FormationTemplates, TheFormationNameChooserEndsWithTheAreaFormations) {
  Fill();
  list.GetAt(0)->m_commandAndControl = 2;
  struct Case {
    int kind, filter, answer;
    std::vector<std::string> offered;
    std::string chosen;
  };
  // The filter is compared with m_commandAndControl, and -1 lets every template of the kind
  // through. The answer indexes the joined list: for kind 4, index 0 is Company Wedge and index 3
  // is .Position Area. A chooser answered with -1 gives an empty name.
  const Case cases[] = {
      {2, -1, 1, {"Wedge", "Line", ".None.", ".SBF/Defense.", ".Position Area."}, "Line"},
      {2, 1, 0, {".None.", ".SBF/Defense.", ".Position Area."}, ".None."},
      {4, -1, 3, {"Company Wedge", ".None.", ".SBF/Defense.", ".Position Area."}, ".Position Area."},
      {2, 2, -1, {"Wedge", ".None.", ".SBF/Defense.", ".Position Area."}, ""},
  };
  for (const Case& c : cases) {
    app.AnswerChoices({c.answer});
    EXPECT_EQ(list.ChooseFormationName(c.kind, c.filter), c.chosen);
    EXPECT_EQ(app.choiceItems.back(), c.offered);
  }
}

TEST_F(FormationTemplates, AListCopyCopiesEveryTemplateByKind) {
  Fill();
  list.m_fileName = "mine.frm";
  list.GetAt(0)->m_combatX[5] = 4.5f;
  const CFormationTemplateArray copy(list);
  EXPECT_EQ(copy.m_fileName, "mine.frm");
  ASSERT_EQ(copy.GetSize(), 3);
  // Add takes each template as a unique_ptr, so the two lists must not share objects; a copy needs
  // templates of its own, made by kind so that a company stays a company.
  EXPECT_NE(copy.GetAt(0), list.GetAt(0));
  EXPECT_EQ(copy.GetAt(0)->m_combatX[5], 4.5f);
  EXPECT_EQ(copy.GetAt(2)->GetKind(), 4);
  EXPECT_EQ(dynamic_cast<const CFormationCompanyTemplate*>(copy.GetAt(2))->m_combatSlotFormation[0], "Wedge");
}

// A platoon template made in the editor: combat element k clicked at k
// spacings right and k back (16 pixels a map unit).
bool MakeEchelon(CFormationTemplateArray& list, qor::testing::FakeApp& app) {
  app.AnswerDialogs({[](qor::DialogController& c) {
    auto& d = dynamic_cast<D&>(c);
    for (int k = 0; k < 4; ++k) {
      // x is (160 + 16k - 160) / 16 = k, and y is -k because pixels grow downwards. Element 3,
      // clicked at (208, 208), is stored as (3, -3).
      EXPECT_TRUE(d.Click(160 + 16 * k, 160 + 16 * k));
      // 255 mils is about 0.2503 radians, which the reading test accepts as 0.25 within 0.001. It
      // must be typed before Next, which stores it and moves to the next element.
      d.SetControlText(D::kDirection, "255");
      EXPECT_TRUE(d.PressButton(D::kNext));
    }
    d.SetControlText(D::kName, "Echelon");
    d.SetControlText(D::kSoviet, "1");
    EXPECT_TRUE(d.PressOK());
  }});
  return list.CreateTemplate(2, nullptr);
}

TEST_F(FormationTemplates, AFileWrittenHereStoresBackByteForByte) {
  ASSERT_TRUE(MakeEchelon(list, app));
  app.AnswerDialogs({[](qor::DialogController& c) {
    c.SetControlText(D::kName, "Company Line");
    EXPECT_TRUE(c.PressButton(D::kNext));  // a place of each kind stored
    EXPECT_TRUE(c.PressOK());
  }});
  ASSERT_TRUE(list.CreateTemplate(4, nullptr));
  ASSERT_TRUE(list.SaveAs("made.frm"));
  EXPECT_EQ(list.m_fileName, "made.frm");
  const auto data = app.GetFolders().Data();
  // The first file's bytes are held in memory because the second save overwrites it under the same
  // name. A value lost or altered in reading would then show as a difference.
  const std::vector<uint8_t> written = qor::testing::ReadBytes(data / "made.frm");
  ASSERT_FALSE(written.empty());

  CFormationTemplateArray read;
  ASSERT_EQ(LoadFormationTemplateFile(&read, "made.frm"), 1);
  ASSERT_EQ(read.GetSize(), 2);
  EXPECT_EQ(read.GetAt(0)->m_name, "Echelon");
  EXPECT_EQ(read.GetAt(0)->m_commandAndControl, 2);
  EXPECT_EQ(read.GetAt(0)->m_combatX[3], 3.0f);
  EXPECT_NEAR(read.GetAt(0)->m_combatDirection[2], 0.25f, 1e-3f);
  EXPECT_EQ(read.GetAt(1)->GetKind(), 4);
  ASSERT_TRUE(read.SaveAs("made.frm"));
  EXPECT_EQ(qor::testing::ReadBytes(data / "made.frm"), written);
}

TEST_F(FormationTemplates, TheGameLaysOutAPlatoonAsTheEditorDrewIt) {
  ASSERT_TRUE(MakeEchelon(list, app));
  ASSERT_TRUE(list.SaveAs("echelon.frm"));
  CFormationTemplateArray read;
  ASSERT_EQ(LoadFormationTemplateFile(&read, "echelon.frm"), 1);
  const CFormationPlatoonTemplate* echelon = read.FindByName("Echelon");
  ASSERT_NE(echelon, nullptr);

  // Four units of a platoon with a spacing of 5 on a path north from
  // (10, 10); the dismount (unit 2) takes the last place.
  qor::testing::PlatoonUnits p;
  p.platoon.m_spacing = 5;
  CQorGameMap map;
  qor::OrderServices services;
  services.units = &p.fake;
  services.db = &p.base.db;
  services.map = &map;
  // The path runs due north, so the template's right and forward match the map's x and y and the
  // expected positions need no rotation.
  p.platoon.m_path->Add(std::make_unique<CNode>(10.0f, 10.0f, nullptr));
  p.platoon.m_path->Add(std::make_unique<CNode>(10.0f, 110.0f, nullptr));
  qor::FormationLists lists;
  ASSERT_TRUE(qor::SortFormationLists(&p.platoon, &p.fake, &p.base.db, &lists));
  CUOrdPlatoonFormation* order = p.platoon.m_orders->SetFormationFromTemplate(echelon);
  ASSERT_NE(order, nullptr);
  ASSERT_EQ(order->PlaceFromTemplate(&lists.adminUnits, &lists.combatUnits, lists.adminElements.get(),
                                     lists.combatElements.get(), 0, 0, &p.platoon, echelon, services, false,
                                     -99.0f, -99.0f, -99.0f),
            1);
  // Unit 3 takes place 2 and the dismount, unit 2, takes place 3. The mean depth of places 0 to 3
  // is 1.5 spacings, or 7.5, which moves the platoon forward: unit 0 stands at (10, 17.5), unit 3
  // at (20, 7.5) and unit 2 at (25, 2.5).
  constexpr int kPlaceOf[4] = {0, 1, 3, 2};
  for (int k = 0; k < 4; ++k) {
    const float place = static_cast<float>(kPlaceOf[k]);
    // Centred on the places' mean depth (-1.5 spacings).
    EXPECT_FLOAT_EQ(p.Unit(k).m_x, 10.0f + 5.0f * place) << k;
    EXPECT_FLOAT_EQ(p.Unit(k).m_y, 10.0f + 7.5f - 5.0f * place) << k;
  }
}

}  // namespace
