/*
 * Runs the editing of one vehicle on a private copy of its data. EditVehicleInDialog loads the
 * copy with SetFrom, runs the dialog and calls WriteTo only when it was accepted, so a cancelled
 * dialog leaves the vehicle as it was. In between, DoDataExchange moves values between members and
 * controls, and PressButton handles the lists, the choosers and the nested dialogs. The flags live
 * in two forms: OnInitDialog spreads m_bosFlags over the m_bos boxes and OnOK gathers them again.
 */
#include "builder/equipedit/vehicle_data_dialog.h"

#include <filesystem>

#include "builder/equipedit/capability_dialog.h"
#include "builder/equipedit/vehicle_weapon_dialog.h"
#include "builder/equipedit/weapon_kill_percentages_dialog.h"
#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/weapon_dialogs.h"

// Control id, flag bit and label of each box. The index is shared with m_bos, and the view lays
// the boxes out in this order, so moving a row moves its box on screen but does not change the
// stored flags. A new row also needs kBosCount raised.
const CVehicleDataDialog::BosBox CVehicleDataDialog::kBosBoxes[kBosCount] = {
    {1302, qor::bos::kAttack, "Attack"},
    {1310, qor::bos::kArtillery, "Artillery"},
    {1304, qor::bos::kAntiTank, "AT"},
    {1102, qor::bos::kDismount, "Dismount"},
    {1306, qor::bos::kIntelCollection, "Intel"},
    {1307, qor::bos::kRecon, "Recon"},
    {1312, qor::bos::kAirDefense, "Air Defense"},
    {1308, qor::bos::kFixedWing, "Fixed Wing"},
    {1309, qor::bos::kRotaryWing, "Rotary Wing"},
    {1303, qor::bos::kTroopCarriers, "Troop Carry"},
    {1311, qor::bos::kEngineer, "Engineer"},
    {1313, qor::bos::kServiceSupport, "CSS"},
    {1314, qor::bos::kC2, "C2"},
    {1316, qor::bos::kObserver, "Observer"},
};

namespace qor {

bool EditVehicleInDialog(CVehicle& vehicle, const std::vector<std::string>& weaponNames, CQorDatabase* db) {
  // Stands in for a vehicle without a table of its own. The constructor copies whichever it is
  // given, so the dialog does not depend on this local or on the vehicle's table.
  const CKillPercentageArray none;
  CVehicleDataDialog dialog(weaponNames, db, vehicle.m_killPercentages ? *vehicle.m_killPercentages : none);
  dialog.SetFrom(vehicle);
  if (!App().RunDialog(dialog)) return false;
  dialog.WriteTo(vehicle);
  return true;
}

}  // namespace qor

CVehicleDataDialog::CVehicleDataDialog(std::vector<std::string> weaponNames, CQorDatabase* database,
                                       const CKillPercentageArray& kills)
    : m_weaponNames(std::move(weaponNames)),
      m_database(database),
      m_weapons(std::make_unique<CVehicleWeaponArray>()),
      m_capabilities(std::make_unique<CVehicleCapArray>()),
      m_kills(std::make_unique<CKillPercentageArray>(kills)) {
  // Without a database or loaded pieces both name lists stay empty, and IsButtonEnabled then turns
  // the piece choosers off.
  if (database && database->ArePiecesLoaded()) {
    m_singlePieces = qor::SinglePieceNames(database->GetPieceList());
    m_bitmapNames = qor::PieceListCellNames(database->GetPieceList());
  }
}

// Defined here because the unique_ptr members need their array types to be complete when they are
// destroyed.
CVehicleDataDialog::~CVehicleDataDialog() = default;

// An array the vehicle lacks leaves the constructor's empty one in place, so the pointers used by
// FillRows and PressButton are never null. The kill percentages are not loaded here; they came in
// through the constructor. Call this before the dialog runs, as OnInitDialog builds the boxes and
// rows from these members.
void CVehicleDataDialog::SetFrom(const CVehicle& v) {
  if (v.m_weapons) m_weapons = std::make_unique<CVehicleWeaponArray>(*v.m_weapons);
  if (v.m_capabilities) m_capabilities = std::make_unique<CVehicleCapArray>(*v.m_capabilities);
  m_name = v.m_name;
  m_speed = v.m_speed;
  m_sprintSpeed = v.m_sprintSpeed;
  m_reverseSpeed = v.m_reverseSpeed;
  m_turnSpeed = v.m_turnSpeed;
  m_turnRadius = v.m_turnRadius;
  m_viewRange = v.m_viewRange;
  m_timeToMove = v.m_timeToMove;
  m_height = v.m_height;
  m_width = v.m_width;
  m_length = v.m_length;
  m_weight = v.m_weight;
  m_towed = v.m_towed;
  m_timeToEnterDefilade = v.m_timeToEnterDefilade;
  m_natoPiece = v.m_natoPiece;
  m_pieceGraphic = v.m_pieceGraphic;
  m_hitGraphic = v.m_hitGraphic;
  m_destroyedGraphic = v.m_destroyedGraphic;
  m_vehicleSound = v.m_vehicleSound;
  m_destroyedSound = v.m_destroyedSound;
  m_targetValue = v.m_targetValue;
  m_threatValue = v.m_threatValue;
  m_protectionValue = v.m_protectionValue;
  // The five effect values have no control in this dialog; EditEffects passes them to a dialog of
  // their own.
  m_pgmEffect = v.m_pgmEffect;
  m_dpicmEffect = v.m_dpicmEffect;
  m_heEffect = v.m_heEffect;
  m_nuclearEffect = v.m_nuclearEffect;
  m_chemicalEffect = v.m_chemicalEffect;
  m_helpPicture = v.m_helpPicture;
  m_nbcDetectFactor = v.m_nbcDetectFactor;
  m_bosFlags = v.m_bosFlags;
  // Has no control at all and is carried through unchanged, so that WriteTo does not lose it.
  m_reserved = v.m_reserved;
}

// Replaces the vehicle's three arrays with new copies, so pointers into the old ones are invalid
// afterwards, and a vehicle that had none now owns empty ones. The flags are right only once OnOK
// has gathered them from the boxes.
void CVehicleDataDialog::WriteTo(CVehicle& v) const {
  v.m_killPercentages = std::make_unique<CKillPercentageArray>(*m_kills);
  v.m_weapons = std::make_unique<CVehicleWeaponArray>(*m_weapons);
  v.m_capabilities = std::make_unique<CVehicleCapArray>(*m_capabilities);
  v.m_name = m_name;
  v.m_speed = m_speed;
  v.m_sprintSpeed = m_sprintSpeed;
  v.m_reverseSpeed = m_reverseSpeed;
  v.m_turnSpeed = m_turnSpeed;
  v.m_turnRadius = m_turnRadius;
  v.m_viewRange = m_viewRange;
  v.m_timeToMove = m_timeToMove;
  v.m_height = m_height;
  v.m_width = m_width;
  v.m_length = m_length;
  v.m_weight = m_weight;
  v.m_towed = m_towed;
  v.m_timeToEnterDefilade = m_timeToEnterDefilade;
  v.m_natoPiece = m_natoPiece;
  v.m_pieceGraphic = m_pieceGraphic;
  v.m_hitGraphic = m_hitGraphic;
  v.m_destroyedGraphic = m_destroyedGraphic;
  v.m_vehicleSound = m_vehicleSound;
  v.m_destroyedSound = m_destroyedSound;
  v.m_targetValue = m_targetValue;
  v.m_threatValue = m_threatValue;
  v.m_protectionValue = m_protectionValue;
  v.m_pgmEffect = m_pgmEffect;
  v.m_dpicmEffect = m_dpicmEffect;
  v.m_heEffect = m_heEffect;
  v.m_nuclearEffect = m_nuclearEffect;
  v.m_chemicalEffect = m_chemicalEffect;
  v.m_helpPicture = m_helpPicture;
  v.m_nbcDetectFactor = m_nbcDetectFactor;
  v.m_bosFlags = m_bosFlags;
  v.m_reserved = m_reserved;
}

// Serves both directions: UpdateData(true) reads and checks the controls, UpdateData(false) fills
// them. The limits apply to what is entered, for example -5 is within range as a turn speed but
// not as a weight.
void CVehicleDataDialog::DoDataExchange(qor::DataExchange& dx) {
  dx.Text(kName, m_name, 30);
  qor::AnyFloat(dx, kSpeed, m_speed);
  qor::AnyFloat(dx, kSprintSpeed, m_sprintSpeed);
  qor::AnyFloat(dx, kReverseSpeed, m_reverseSpeed);
  dx.Int(kTurnSpeed, m_turnSpeed, -32767, 32767);
  dx.Int(kTurnRadius, m_turnRadius, -32767, 32767);
  dx.Int(kTargetValue, m_targetValue, 0, 200);
  dx.Int(kThreatValue, m_threatValue, 0, 200);
  dx.Int(kWeight, m_weight, 0, 32767);
  qor::AnyFloat(dx, kHeight, m_height);
  qor::AnyFloat(dx, kLength, m_length);
  qor::AnyFloat(dx, kWidth, m_width);
  dx.Int(kTimeToMove, m_timeToMove, 0, 32767);
  dx.Int(kTimeToEnterDefilade, m_timeToEnterDefilade, 0, 32767);
  dx.Int(kViewRange, m_viewRange, 0, 32767);
  dx.Int(kProtectionValue, m_protectionValue, 0, 200);
  dx.FloatTruncated(kNbcDetectFactor, m_nbcDetectFactor, 0, 200);
  dx.Check(kTowed, m_towed);
  dx.Text(kNatoPiece, m_natoPiece);
  dx.Text(kGraphicPiece, m_pieceGraphic);
  dx.Text(kHitGraphic, m_hitGraphic);
  dx.Text(kDestroyedGraphic, m_destroyedGraphic);
  dx.Text(kVehicleSound, m_vehicleSound);
  dx.Text(kDestroySound, m_destroyedSound);
  dx.Text(kHelpPicture, m_helpPicture);
  // The boxes exchange with m_bos, not with m_bosFlags, which stays as loaded until OnOK.
  for (int i = 0; i < kBosCount; ++i) dx.Check(kBosBoxes[i].id, m_bos[i]);
}

void CVehicleDataDialog::OnInitDialog() {
  // Boxes and rows must be ready before UpdateData(false) below shows them.
  for (int i = 0; i < kBosCount; ++i) m_bos[i] = (m_bosFlags & kBosBoxes[i].bit) != 0;
  FillRows();
  UpdateData(false);
}

bool CVehicleDataDialog::OnOK() {
  // A failed check keeps the dialog open with m_bosFlags untouched.
  if (!UpdateData(true)) return false;
  // Only the table's bits survive: the others have no box to keep them.
  m_bosFlags = 0;
  for (int i = 0; i < kBosCount; ++i) {
    if (m_bos[i]) m_bosFlags |= kBosBoxes[i].bit;
  }
  return true;
}

// Asked by the view for each button and by PressButton before it acts. A chooser is off when it
// has no names to offer. The attribute buttons count as enabled even with nothing selected;
// PressButton tests the selection itself.
bool CVehicleDataDialog::IsButtonEnabled(int id) const {
  switch (id) {
    case kAddWeapon:
    case kEditWeapon:
    case kDeleteWeapon: return !m_weaponNames.empty();
    case kChooseGraphicPiece:
    case kChooseHitGraphic:
    case kChooseDestroyedGraphic: return !m_singlePieces.empty();
    case kChooseNatoPiece: return !m_bitmapNames.empty();
    case kChooseVehicleSound:
    case kChooseDestroySound: return !qor::VehicleSoundNames().empty();
    default: return true;
  }
}

// Must follow every change to either array, since the rows are copies of text.
void CVehicleDataDialog::FillRows() {
  m_weaponRows = qor::MountRows(m_weapons.get(), m_weaponNames);
  std::vector<std::string> names;
  m_capabilities->GetAttributeNames(&names);
  // Sorted, so a row number says nothing about the position in the array; attributes are therefore
  // edited and deleted by their text, weapons by row number.
  m_attributeRows = qor::SortedRows(std::move(names));
  // Selecting the old row again checks it against the new count: with row 2 of three selected, a
  // deletion leaves rows 0 and 1, and the selection becomes -1.
  SelectWeapon(m_selectedWeapon);
  SelectAttribute(m_selectedAttribute);
}

void CVehicleDataDialog::SelectWeapon(int row) {
  m_selectedWeapon = row >= 0 && row < static_cast<int>(m_weaponRows.size()) ? row : -1;
}

void CVehicleDataDialog::SelectAttribute(int row) {
  m_selectedAttribute = row >= 0 && row < static_cast<int>(m_attributeRows.size()) ? row : -1;
}

// Takes the first row with exactly this text; if there is none, the earlier selection stays.
bool CVehicleDataDialog::SelectAttributeText(const std::string& text) {
  for (size_t i = 0; i < m_attributeRows.size(); ++i) {
    if (m_attributeRows[i] == text) {
      m_selectedAttribute = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool CVehicleDataDialog::ChooseName(const std::vector<std::string>& names, const char* prompt,
                                    std::string& member) {
  if (names.empty()) return false;
  const int chosen = qor::App().Choose(prompt, names, -1);
  // Any answer outside the list counts as no choice and leaves the member alone.
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return false;
  member = names[static_cast<size_t>(chosen)];
  // Refills all controls, not just this one. Typed values survive because PressButton has already
  // read them into the members.
  UpdateData(false);
  return true;
}

void CVehicleDataDialog::ChooseHelpPicture() {
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  qor::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "jpg";
  request.filter = "JPEG (*.jpg)|*.jpg|GIF (*.gif)|*.gif|All Files (*.*)|*.*||";
  // Starts at the present picture in the data folder, or with no name if none is set.
  request.initialName = m_helpPicture.empty() ? std::string() : (folders.Data() / m_helpPicture).string();
  std::string path;
  if (!qor::App().FileDialog(request, path)) return;
  // The vehicle keeps the bare name: the picture is looked for in the data
  // folder wherever the list is used.
  m_helpPicture = std::filesystem::path(path).filename().string();
  UpdateData(false);
}

void CVehicleDataDialog::AutoFill() {
  // Starts from nothing, so boxes ticked by hand are lost, and those without a rule below, such as
  // Recon, end up clear.
  for (bool& box : m_bos) box = false;
  const int bits = m_capabilities->GetAllTypeBits();
  // Finds the box by its flag bit, so the rules below do not depend on the order of the table.
  auto check = [this](int bosBit) {
    for (int i = 0; i < kBosCount; ++i) {
      if (kBosBoxes[i].bit == bosBit) m_bos[i] = true;
    }
  };
  namespace vcap = qor::vcap;
  if (bits & vcap::kTurret) check(qor::bos::kAttack);
  if (bits & vcap::kDismount) check(qor::bos::kDismount);
  if (bits & (vcap::kPersonnelCarrier | vcap::kVehicleCarrier)) check(qor::bos::kTroopCarriers);
  if (bits & (vcap::kBreacher | vcap::kEngineer)) check(qor::bos::kEngineer);
  if (bits & (vcap::kIndirectFire | vcap::kMovingIndirectFire)) check(qor::bos::kArtillery);
  if (bits & vcap::kObserver) check(qor::bos::kObserver);
  // Ticks two boxes: a vehicle with just kTurret and kFDC ends up with Attack, Artillery and C2.
  if (bits & vcap::kFDC) {
    check(qor::bos::kArtillery);
    check(qor::bos::kC2);
  }
  UpdateData(false);
}

void CVehicleDataDialog::EditEffects() {
  CIFEffectsDialog effects;
  effects.m_pgm = m_pgmEffect;
  effects.m_dpicm = m_dpicmEffect;
  effects.m_he = m_heEffect;
  effects.m_nuclear = m_nuclearEffect;
  effects.m_chemical = m_chemicalEffect;
  // The values are copied back only on acceptance, so cancelling keeps all five.
  if (!qor::App().RunDialog(effects)) return;
  m_pgmEffect = effects.m_pgm;
  m_dpicmEffect = effects.m_dpicm;
  m_heEffect = effects.m_he;
  m_nuclearEffect = effects.m_nuclear;
  m_chemicalEffect = effects.m_chemical;
}

bool CVehicleDataDialog::PressButton(int id) {
  // Delete in both lists acts on the selection at once; every other button
  // first reads the controls and stops at a failed check.
  if (id == kDeleteWeapon) {
    if (m_weaponNames.empty()) return false;
    // The selection is passed on as it is, -1 included, and the array's answer is returned after
    // the rows have been rebuilt.
    const bool deleted = m_weapons->DeleteVehicleWeapon(m_selectedWeapon);
    FillRows();
    return deleted;
  }
  if (id == kDeleteAttribute) {
    if (m_selectedAttribute < 0) return false;
    const bool deleted =
        m_capabilities->DeleteAttribute(m_attributeRows[static_cast<size_t>(m_selectedAttribute)]);
    FillRows();
    return deleted;
  }
  // The enabled test comes first, so a disabled button does not set off a check of the controls.
  if (!IsButtonEnabled(id) || !UpdateData(true)) return false;
  switch (id) {
    case kAddWeapon:
      if (!m_weapons->AddVehicleWeapon(m_weaponNames)) return false;
      FillRows();
      return true;
    case kEditWeapon:
      if (!m_weapons->EditVehicleWeapon(m_selectedWeapon, m_weaponNames)) return false;
      FillRows();
      return true;
    case kAddAttribute:
      if (!m_capabilities->AddAttribute(&m_weaponNames, m_database, m_kills->GetSize())) return false;
      FillRows();
      return true;
    case kEditAttribute:
      // The selection is tested first because -1 cast to size_t would be a huge index.
      if (m_selectedAttribute < 0 ||
          !m_capabilities->EditAttribute(m_attributeRows[static_cast<size_t>(m_selectedAttribute)],
                                         &m_weaponNames, m_database)) {
        return false;
      }
      FillRows();
      return true;
    case kChooseNatoPiece: return ChooseName(m_bitmapNames, "Choose a Piece from the List", m_natoPiece);
    case kChooseGraphicPiece:
      return ChooseName(m_singlePieces, "Choose a Piece from the List", m_pieceGraphic);
    case kChooseHitGraphic: return ChooseName(m_singlePieces, "Choose a Piece from the List", m_hitGraphic);
    case kChooseDestroyedGraphic:
      return ChooseName(m_singlePieces, "Choose a Piece from the List", m_destroyedGraphic);
    case kChooseVehicleSound:
      return ChooseName(qor::VehicleSoundNames(), "Choose a sound from the List", m_vehicleSound);
    case kChooseDestroySound:
      return ChooseName(qor::VehicleSoundNames(), "Choose a sound from the List", m_destroyedSound);
    case kChooseHelpPicture: ChooseHelpPicture(); return true;
    case kAutoFill: AutoFill(); return true;
    case kKillOdds: {
      // Works on this dialog's copy of the table, so changes made through the pointer reach the
      // vehicle only with WriteTo.
      CWeaponKillPercentagesDialog kills(m_kills.get(), m_weaponNames);
      qor::App().RunDialog(kills);
      return true;
    }
    case kIFEffects: EditEffects(); return true;
    default: return false;
  }
}
