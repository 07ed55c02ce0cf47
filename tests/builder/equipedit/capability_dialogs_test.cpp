/*
 * These tests drive the capability dialogs without widgets. Most of them queue a script on the
 * fake app and call a capability's Edit, which opens the dialog, runs the script against its
 * controller and reports whether it was confirmed. The answers for choosers and message boxes must
 * be queued before the call that consumes them. The assertions then compare the fields written
 * back to the capability with what the script typed, and check the messages the app recorded. The
 * piece chooser test opens its dialogs directly instead, and the last test goes through the
 * capability list.
 */
#include "builder/equipedit/capability_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "builder/equipedit/capability_editing.h"
#include "builder/equipedit/radar_dialogs.h"
#include "common/testing/fake_app.h"
#include "model/equipment/piece.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/vcap_carriers.h"
#include "model/equipment/vcap_engineering.h"
#include "model/equipment/vcap_fire_support.h"
#include "model/equipment/vcap_radar.h"
#include "model/equipment/vehicle_capability.h"

namespace {

using qor::DialogController;

// The builder's side of the services: capability edits run the dialogs,
// which the script answers.
class BuilderApp : public qor::testing::FakeApp {
 public:
  // Edit on a capability ends up here, so the tests below run the real dialog for each kind. The
  // returned bool is what Edit hands back: true only when the dialog was confirmed.
  bool EditVehicleCapability(CVehicleCapability& cap, const std::vector<std::string>* weaponNames,
                             CQorDatabase* db) override {
    return qor::EditCapabilityInDialog(cap, weaponNames, db);
  }
  bool HasVehicleCapabilityEditor(int typeBit) override { return qor::HasCapabilityDialog(typeBit); }
};

template <class Dialog>
Dialog& As(DialogController& c) {
  return dynamic_cast<Dialog&>(c);
}

// A fresh breacher has no obstacle type set, yet the dialog opens with Mine ticked. Clearing it
// without choosing another type must be refused, and the same open dialog must then accept a
// corrected choice.
TEST(CapabilityDialogs, NewBreacherStartsWithMineAndRefusesNoObstacleType) {
  BuilderApp app;
  CVCapBreacher breacher;
  breacher.m_breachWidth = 4;
  // The script captures by reference because it reads the messages recorded while the dialog is
  // still open. It runs inside Edit, so the locals are alive for the whole time it can be called.
  app.AnswerDialogs({[&](DialogController& c) {
    EXPECT_EQ(c.Caption(), "Breacher Attribute");
    EXPECT_EQ(c.ControlText(CBreacherDialog::kMine), "1");
    EXPECT_EQ(c.ControlText(CBreacherDialog::kTankDitch), "0");
    EXPECT_EQ(c.ControlText(CBreacherDialog::kBreachWidth), "4");
    c.SetControlText(CBreacherDialog::kMine, "0");
    c.SetControlText(CBreacherDialog::kBreachWidth, "9");
    EXPECT_FALSE(c.PressOK());
    EXPECT_EQ(c.GetResult(), DialogController::Result::Open) << "the dialog stays open";
    // This guards the back() calls below, which are undefined on an empty container. A failing
    // ASSERT in a lambda leaves only the lambda; the test body carries on after Edit.
    ASSERT_FALSE(app.messages.empty());
    EXPECT_EQ(app.messages.back().text, "This attribute must specify at least one obstacle type");
    EXPECT_EQ(app.messages.back().caption, "Error!");
    EXPECT_EQ(app.messages.back().icon, qor::MsgIcon::Error);
    c.SetControlText(CBreacherDialog::kRoadCrater, "1");
    c.SetControlText(CBreacherDialog::kWire, "1");
    EXPECT_TRUE(c.PressOK());
  }});
  ASSERT_TRUE(breacher.Edit(nullptr, nullptr));
  // Road crater is 0x4 and wire is 0x8, giving 0xC. The bit for Mine must be absent, since the
  // refused attempt had already cleared that box.
  EXPECT_EQ(breacher.m_obstacleTypes, 0x4 | 0x8);
  EXPECT_EQ(breacher.m_breachWidth, 9);

  app.AnswerDialogs({[](DialogController& c) {
    c.SetControlText(CBreacherDialog::kBreachWidth, "77");
    c.PressCancel();
  }});
  // The width was 9 after the first edit. The typed 77 lives only in the dialog's control, so
  // Cancel must drop it.
  EXPECT_FALSE(breacher.Edit(nullptr, nullptr));
  EXPECT_EQ(breacher.m_breachWidth, 9) << "Cancel leaves the capability unchanged";
}

// Both ends of the range are inclusive: 0 and 1000 pass, -1 and 1001 do not. Text that is no
// number at all is refused too, but with a different message.
TEST(CapabilityDialogs, EngineerBoundsItsBreachCount) {
  BuilderApp app;
  CVCapEngineer engineer;
  struct Case {
    const char* typed;
    bool accepted;
  };
  for (const Case c :
       {Case{"1001", false}, Case{"-1", false}, Case{"x", false}, Case{"1000", true}, Case{"0", true}}) {
    // The size check in the script expects exactly one message, so those left by the previous case
    // have to go first.
    app.messages.clear();
    app.AnswerDialogs({[&](DialogController& d) {
      // In a refused case the script ends with the dialog still open. Edit then returns false,
      // just as it does for a cancelled dialog.
      d.SetControlText(CEngineerDialog::kNumberBreaches, c.typed);
      EXPECT_EQ(d.PressOK(), c.accepted) << c.typed;
      if (!c.accepted) {
        EXPECT_EQ(d.FailedControl(), CEngineerDialog::kNumberBreaches);
        ASSERT_EQ(app.messages.size(), 1u);
        // "x" fails while being read as a number, so the range is never mentioned. "-1" and "1001"
        // are read correctly and fail against the bounds.
        EXPECT_EQ(app.messages[0].text, std::string(c.typed) == "x"
                                            ? "Please enter an integer."
                                            : "Please enter an integer between 0 and 1000.");
      }
    }});
    EXPECT_EQ(engineer.Edit(nullptr, nullptr), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(engineer.m_numberBreaches, std::stoi(c.typed));
    }
  }
}

TEST(CapabilityDialogs, EngineerBreachSoundComesFromTheVehicleSounds) {
  BuilderApp app;
  app.State().builder = true;  // the builder opens no sound device
  auto sounds = std::make_unique<CSoundManager>();
  for (const char* name : {"dozer.wav", "plough.wav"}) {
    // The sound is named before it is moved into the collection, because the local pointer is
    // empty afterwards.
    auto s = std::make_unique<CSound>();
    s->SetName(name);
    sounds->GetVehicleSounds().Add(std::move(s));
  }
  qor::SetSoundManager(std::move(sounds));
  CVCapEngineer engineer;
  // The choice is a zero-based position in the list offered, so 1 picks "plough.wav", the second
  // sound added above. It is queued ahead of Edit because the chooser opens while the dialog
  // script is running.
  app.AnswerChoices({1});
  app.AnswerDialogs({[](DialogController& d) {
    EXPECT_TRUE(d.PressButton(CEngineerDialog::kBreachSoundButton));
    EXPECT_EQ(d.ControlText(CEngineerDialog::kBreachSound), "plough.wav");
    d.PressOK();
  }});
  ASSERT_TRUE(engineer.Edit(nullptr, nullptr));
  EXPECT_EQ(engineer.m_breachSoundName, "plough.wav");
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, "Choose a sound from the List");
  // The sound manager is shared by the whole process, so it is removed to keep these two sounds
  // out of later tests.
  qor::SetSoundManager(nullptr);
}

// Each case starts from a stored flag word, changes some controls, presses OK and compares the
// rebuilt word. The word is put together from the controls alone, so a bit that no control
// represents does not survive.
TEST(CapabilityDialogs, VehicleCarrierBuildsItsFlagWordFromTheControls) {
  BuilderApp app;
  struct Case {
    const char* what;
    int before;
    std::vector<std::pair<int, const char*>> set;
    int after;
  };
  using D = CVehicleCarrierDialog;
  // The bits 0x1/0x2 and 0x4/0x8 act as two either-or choices, with the lower bit as default. A
  // word of 0 therefore becomes 0x5. In the third case 0x8 is already set, so only 0x1 is added,
  // while 0x2000 is lost. The limit boxes add 0x10 for weight, 0x20 for area and 0x40 for number:
  // 0x5 + 0x70 = 0x75.
  const Case cases[] = {
      {"a new carrier confirmed unchanged", 0, {}, 0x5},
      {"external, dismounts only, protected, weight limit",
       0,
       {{D::kContainer, "1"}, {D::kDismounts, "2"}, {D::kProtection, "1"}, {D::kWeightLimitBox, "1"}},
       0x11A},
      {"bits the dialog does not show are dropped", 0x8 | 0x80 | 0x40 | 0x2000, {}, 0x8 | 0x80 | 0x40 | 0x1},
      {"every limit",
       0x1,
       {{D::kAreaLimitBox, "1"}, {D::kNumberLimitBox, "1"}, {D::kWeightLimitBox, "1"}},
       0x75},
  };
  for (const Case& c : cases) {
    CVCapVehicleCarrier carrier;
    carrier.m_carrierFlags = c.before;
    app.AnswerDialogs({[&](DialogController& d) {
      for (const auto& [id, text] : c.set) d.SetControlText(id, text);
      d.PressOK();
    }});
    ASSERT_TRUE(carrier.Edit(nullptr, nullptr)) << c.what;
    EXPECT_EQ(carrier.m_carrierFlags, c.after) << c.what;
  }
  CVCapVehicleCarrier shown;
  // The opposite direction: a stored word must tick the matching controls. 0x20 is the area limit,
  // so that box is on, while the weight box stays off because 0x10 is missing.
  shown.m_carrierFlags = 0x8 | 0x100 | 0x2 | 0x20;
  app.AnswerDialogs({[](DialogController& d) {
    EXPECT_EQ(d.ControlText(D::kContainer), "1");
    EXPECT_EQ(d.ControlText(D::kDismounts), "2");
    EXPECT_EQ(d.ControlText(D::kProtection), "1");
    EXPECT_EQ(d.ControlText(D::kAreaLimitBox), "1");
    EXPECT_EQ(d.ControlText(D::kWeightLimitBox), "0");
    EXPECT_EQ(d.ControlText(D::kLeftLimit), "-99");
  }});
  // The script only reads and presses neither button, and Edit reports that as not confirmed.
  EXPECT_FALSE(shown.Edit(nullptr, nullptr));
}

TEST(CapabilityDialogs, RadarCaptionsAndGroupsFollowTheKind) {
  BuilderApp app;
  // The case owns its capability through a unique_ptr and cannot be copied. That is why the cases
  // sit in a plain array and the loop takes them by non-const reference.
  struct Case {
    std::unique_ptr<CVehicleCapability> cap;
    const char* caption;
    const char* first;
    const char* second;
  };
  Case cases[] = {
      {std::make_unique<CVCapRadar>(), "Radar Attribute", "", ""},
      {std::make_unique<CVCapDismountRadar>(), "Dismount Radar Attribute", "", ""},
      {std::make_unique<CVCapWaterRadar>(), "Water Radar Attribute", "Shallow Water Vehicles",
       "Deep Water Vehicles"},
      {std::make_unique<CVCapCounterfireRadar>(), "Counterfire Radar Attribute", "High Angle Firers",
       "Low Angle Firers"},
      {std::make_unique<CVCapAirRadar>(), "Air Radar Attribute", "Rotary-Wing Aircraft",
       "Fixed-Wing Aircraft"},
      {std::make_unique<CVCapRadarDetector>(), "Radar Detector Attribute", "", ""},
  };
  for (Case& c : cases) {
    app.AnswerDialogs({[&](DialogController& d) {
      EXPECT_EQ(d.Caption(), c.caption);
      // Dialogs without these two groups return an empty string for the ids, so the same checks
      // serve all six kinds.
      EXPECT_EQ(d.ControlText(CWaterRadarDialog::kFirstGroup), c.first) << c.caption;
      EXPECT_EQ(d.ControlText(CWaterRadarDialog::kSecondGroup), c.second) << c.caption;
      d.SetControlText(CRadarDialog::kRange, "250.5");
      EXPECT_TRUE(d.PressOK());
    }});
    ASSERT_TRUE(c.cap->Edit(nullptr, nullptr)) << c.caption;
    // Every kind here derives from CVCapRadar, which holds the range. The reference cast would
    // throw if one of them did not.
    EXPECT_FLOAT_EQ(dynamic_cast<CVCapRadar&>(*c.cap).m_range, 250.5f);
  }
}

TEST(CapabilityDialogs, RadarDetectorRebuildsItsWordAndPassesHiddenFieldsThrough) {
  BuilderApp app;
  CVCapRadarDetector detector;
  // 0x80000 stands for vehicle radar and 0x800000 for air radar. Unticking the first and ticking
  // counterfire, 0x400000, must give 0x400000 | 0x800000 after OK.
  detector.m_detectedKinds = 0x80000 | 0x800000;
  detector.m_signatureStrength = 0.25f;
  detector.m_isAlwaysOn = 1;
  app.AnswerDialogs({[](DialogController& d) {
    EXPECT_EQ(d.ControlText(CRadarDetectorDialog::kVehicleRadar), "1");
    EXPECT_EQ(d.ControlText(CRadarDetectorDialog::kAirRadar), "1");
    // The hidden control has no text to read back. Pressing OK must still keep the stored 0.25
    // instead of replacing it with an empty or zero value.
    EXPECT_EQ(d.ControlText(CRadarDetectorDialog::kSignatureStrength), "") << "hidden";
    d.SetControlText(CRadarDetectorDialog::kVehicleRadar, "0");
    d.SetControlText(CRadarDetectorDialog::kCounterfireRadar, "1");
    d.PressOK();
  }});
  ASSERT_TRUE(detector.Edit(nullptr, nullptr));
  EXPECT_EQ(detector.m_detectedKinds, 0x400000 | 0x800000);
  EXPECT_FLOAT_EQ(detector.m_signatureStrength, 0.25f);
  EXPECT_EQ(detector.m_isAlwaysOn, 1);
}

// Two single pieces around a piece list of two named cells.
std::unique_ptr<CPieceArray> Pieces() {
  auto pieces = std::make_unique<CPieceArray>();
  auto single = [](const char* name) {
    auto p = std::make_unique<CPiece>();
    p->SetPieceName(name);
    return p;
  };
  pieces->Add(single("Tank"));
  auto list = std::make_unique<CPieceList>();
  list->SetPieceName("Spots");
  list->CellNames() = {"Red Spot", "Green Spot"};
  pieces->Add(std::move(list));
  pieces->Add(single("Truck"));
  return pieces;
}

TEST(CapabilityDialogs, PieceChoosersOfferSinglePiecesAndTheObserverTheListsCells) {
  BuilderApp app;
  const auto pieces = Pieces();
  // The piece list's own name, "Spots", appears in neither result. Single pieces and list cells
  // are kept apart, each in the order of the array.
  EXPECT_EQ(qor::SinglePieceNames(pieces.get()), (std::vector<std::string>{"Tank", "Truck"}));
  EXPECT_EQ(qor::PieceListCellNames(pieces.get()), (std::vector<std::string>{"Red Spot", "Green Spot"}));
  EXPECT_TRUE(qor::SinglePieceNames(nullptr).empty());

  CObserverDialog observer;
  observer.m_pieces = pieces.get();
  // Opened directly instead of through Edit, so the test can press buttons between its own checks.
  // The pieces must be assigned first because the chooser's names come from them.
  observer.Open();
  EXPECT_EQ(observer.PieceNames(), (std::vector<std::string>{"Red Spot", "Green Spot"}));
  app.AnswerChoices({1});
  observer.PressButton(CObserverDialog::kLaserSpotPieceButton);
  EXPECT_EQ(observer.ControlText(CObserverDialog::kLaserSpotPiece), "Green Spot");
  EXPECT_EQ(app.messages.back().text, "Choose a Piece from the List");

  CEmplaceDialog emplace;
  emplace.m_pieces = pieces.get();
  emplace.Open();
  EXPECT_EQ(emplace.PieceNames(), (std::vector<std::string>{"Tank", "Truck"}));
  // A field that fails its check stops the chooser before it opens.
  emplace.SetControlText(CEmplaceDialog::kTimeToEmplace, "soon");
  app.messages.clear();
  // This answer outlives the refused press below. The chooser never opens there, so the 0 is still
  // waiting when the corrected field lets the second press through, and it picks "Tank".
  app.AnswerChoices({0});
  emplace.PressButton(CEmplaceDialog::kEmplacePieceButton);
  EXPECT_EQ(emplace.ControlText(CEmplaceDialog::kEmplacePiece), "");
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Please enter an integer.");
  emplace.SetControlText(CEmplaceDialog::kTimeToEmplace, "12");
  emplace.PressButton(CEmplaceDialog::kEmplacePieceButton);
  EXPECT_EQ(emplace.ControlText(CEmplaceDialog::kEmplacePiece), "Tank");
}

TEST(CapabilityDialogs, FireDirectionCenterAnsweredWithCancelIsStillAdded) {
  BuilderApp app;
  CVehicleCapArray list;
  const auto offered = list.GetMissingKindNames();
  // Every kind has its editor now, the list-holding ones included.
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Turret"), 1);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "Indirect Fire"), 1);
  EXPECT_EQ(offered.size(), 25u);
  // The chooser is answered by position, so the index is looked up by name instead of being fixed
  // to the order of the kinds.
  const int fdc =
      static_cast<int>(std::find(offered.begin(), offered.end(), "Fire Direction Center") - offered.begin());
  app.AnswerChoices({fdc});
  app.AnswerMessages({qor::MsgResult::Cancel});
  ASSERT_TRUE(list.AddAttribute(nullptr, nullptr, 0));
  // Cancelling the message box does not stop the addition. It leaves the high angle at -1.
  EXPECT_EQ(dynamic_cast<CVCapFDC&>(*list.GetAt(0)).m_highAngle, -1);

  // A smoker added through its dialog; one whose dialog is cancelled is not.
  const auto now = list.GetMissingKindNames();
  // The index is worked out again because the list now holds a capability, and the names on offer
  // are those of the missing kinds. One index serves both attempts, since the cancelled one adds
  // nothing.
  const int smoker = static_cast<int>(std::find(now.begin(), now.end(), "Smoker") - now.begin());
  app.AnswerChoices({smoker, smoker});
  // Each script serves one opened dialog, in order: the first AddAttribute meets the cancel and
  // the second meets the OK.
  app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); },
                     [](DialogController& d) {
                       d.SetControlText(CSmokerDialog::kNumberOfSmoke, "3");
                       d.PressOK();
                     }});
  EXPECT_FALSE(list.AddAttribute(nullptr, nullptr, 0));
  EXPECT_EQ(list.GetSize(), 1);
  ASSERT_TRUE(list.AddAttribute(nullptr, nullptr, 0));
  EXPECT_EQ(dynamic_cast<CVCapSmoker&>(*list.GetAt(1)).m_numberOfSmoke, 3);
}

}  // namespace
