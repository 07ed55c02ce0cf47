/*
 * Gives the combat code its dice, its weapon attribute look-ups and its way to the spot report log
 * and the sounds. A sighting is scored first, and its report is made only if the open document
 * takes that score. It is either posted at once or held in a caller's list and posted later
 * through the same helper. The functions that reach for the document do nothing without an
 * application or a document.
 */
#include "model/units/combat_support.h"

#include "common/app_services.h"
#include "model/battlefield/spot_report.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_capability.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/document_services.h"

namespace qor {

namespace {

// Returns the first capability of type T in list order. The weapon keeps ownership, so the pointer
// must not outlive it.
template <class T>
const T* WeaponCap(const CWeapon* weapon) {
  if (!weapon) return nullptr;
  for (const auto& c : weapon->m_capabilities) {
    if (const auto* found = dynamic_cast<const T*>(c.get())) return found;
  }
  return nullptr;
}

}  // namespace

const CWCapBurstRadius* BurstOf(const CWeapon* weapon) { return WeaponCap<CWCapBurstRadius>(weapon); }
const CWCapADA* AirDefenseOf(const CWeapon* weapon) { return WeaponCap<CWCapADA>(weapon); }

int CombatRoll() {
  const int r = App().GetRandom().Rand();
  // Rounds to the nearest percent: draws of 0 to 163 give 0, 164 gives 1 and 32767 gives 100. The
  // two end values come up about half as often as the others.
  return static_cast<int>(r / 32767.0 * 100.0 + 0.5);
}

float SkillFactor(int unitIndex, int arrayIndex, int side, int skillBit) {
  return UnitTrainingFactor(unitIndex, arrayIndex, side, skillBit);
}

bool InMultiplayerGame() { return HasApp() && App().State().multiplayerSession; }

void PostSpotReport(std::unique_ptr<CSpotReport> report) {
  if (!report || !HasApp()) return;
  if (DocumentServices* doc = App().GetDocumentServices()) doc->AddSpotReport(std::move(report));
}

namespace {

// Adds the report of that score when the document takes one of it.
void PostTo(DocumentServices& doc, bool unidentified, const CUnit* observer, const CUnit* target,
            const CVehicle* targetVehicle, int score) {
  // A score of -99 means that there is nothing to report.
  if (score == -99 || !doc.TakesSpotReport(score)) return;
  // The game time is read here, so a held report carries the time of posting.
  doc.AddSpotReport(
      MakeSightingReport(unidentified, observer, target, targetVehicle, App().GetElapsedGameTime()));
}

}  // namespace

void PostSightingReport(bool unidentified, const CUnit* observer, const CUnit* target,
                        const CVehicle* targetVehicle) {
  if (!HasApp()) return;
  if (DocumentServices* doc = App().GetDocumentServices())
    PostTo(*doc, unidentified, observer, target, targetVehicle,
           SightingReportScore(unidentified, observer, target, targetVehicle));
}

void PostSightingReport(bool unidentified, const CUnit* observer, const CUnit* target,
                        const CVehicle* targetVehicle, std::vector<HeldSightingReport>* held) {
  if (held) {
    // The score is fixed now, but the observer, target and vehicle are kept as bare pointers: they
    // must stay alive until PostSightingReports has run.
    const int score = SightingReportScore(unidentified, observer, target, targetVehicle);
    if (score != -99) held->push_back({unidentified, observer, target, targetVehicle, score});
  } else {
    PostSightingReport(unidentified, observer, target, targetVehicle);
  }
}

void PostSightingReports(const std::vector<HeldSightingReport>& held) {
  // The document is looked up once: posting a report does not change it.
  if (held.empty() || !HasApp()) return;
  DocumentServices* doc = App().GetDocumentServices();
  if (!doc) return;
  // The document is asked again about each score at posting, so a held report can still be
  // refused.
  for (const HeldSightingReport& r : held)
    PostTo(*doc, r.unidentified, r.observer, r.target, r.targetVehicle, r.score);
}

void PlayWeaponSoundNamed(const std::string& name) {
  if (CSoundManager* sounds = GetSoundManager()) sounds->PlayWeaponSound(name);
}

}  // namespace qor
