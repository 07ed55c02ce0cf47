// The pages the AI order data kinds ask the player on, and what each kind
// takes back from its page. A datum makes a page only when it is flagged for
// player input; the caller owns the page.

#include <memory>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ai_order_pages.h"

namespace {

// Fills in what all pages share. The data name serves as both identifier and title. The result
// stays in a unique_ptr until the caller releases it, so the page is freed if a later step throws.
template <class Page>
std::unique_ptr<Page> NewPage(const CUOrdAIOrderData& datum) {
  auto page = std::make_unique<Page>();
  page->m_dataName = datum.m_dataName;
  page->m_title = datum.m_dataName;
  page->m_explanation = datum.m_playerEditPageText;
  return page;
}

// The page of the two formation names (Formation, ORP, IF Position Area):
// only for a node; shown one echelon up when the node's side says so.
CObject* MakeFormationPage(const CUOrdAIOrderData& datum, void* value, CHierarchyPlatoon* node,
                           const std::string& platoon, const std::string& company) {
  // The node is required because its side is read below to choose the echelon.
  if (!datum.m_playerInput || !node) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataFormationPage>(datum);
  // The cast is unchecked: whoever calls CreatePage on a formation kind must pass a
  // qor::UnitsComponent* as the value.
  page->m_units = static_cast<qor::UnitsComponent*>(value);
  page->m_node = node;
  page->m_platoonFormation = platoon;
  page->m_companyFormation = company;
  // HasApp is tested first because App is needed for the setting; without an application the names
  // are shown unshifted.
  if (qor::HasApp() && qor::App().GetForceEchelonSetting(node->m_side) > 0) {
    for (std::string* name : {&page->m_platoonFormation, &page->m_companyFormation}) {
      // The order matters. "Platoon Wedge" passes this line unchanged and becomes "Company Wedge"
      // on the next, while "Company Wedge" becomes "Battalion Wedge" here. With the lines swapped,
      // the first would turn into "Company Wedge" and then "Battalion Wedge", and the two echelons
      // could no longer be told apart.
      qor::ReplaceAll(*name, "Company", "Battalion");
      qor::ReplaceAll(*name, "Platoon", "Company");
    }
    // Tells the page that its names are shifted. ReadPage copies the names as OnOK leaves them and
    // does no mapping back of its own.
    page->m_echelonUp = true;
  }
  return page.release();
}

// The page as the kind's own page class after its OK step; null for another
// class.
template <class Page>
Page* Confirmed(CObject* object) {
  // A null object or another page class gives null, which makes ReadPage leave the datum
  // unchanged. OnOK has to run before the callers read the page's fields. Only the page class is
  // checked, not the kind: Mode Of Travel and Route share one class, so the caller must return
  // each page to the datum that made it.
  auto* page = dynamic_cast<Page*>(object);
  if (page) page->OnOK();
  return page;
}

}  // namespace

// --- Objective -----------------------------------------------------------------------------------

CObject* CUOrdAIOrderDataObjective::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataObjectivePage>(*this);
  page->m_objectiveName = m_objectiveName;
  return page.release();
}

void CUOrdAIOrderDataObjective::ReadPage(CObject* object) {
  if (auto* page = Confirmed<CUOrdAIOrderDataObjectivePage>(object)) m_objectiveName = page->m_objectiveName;
}

// --- Divide Force --------------------------------------------------------------------------------

CObject* CUOrdAIOrderDataDivideForce::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataDivideForcePage>(*this);
  page->m_division = m_division;
  page->m_noBreachOrRightFlank = m_noBreachOrRightFlank;
  page->m_noSupportOrCenter = m_noSupportOrCenter;
  page->m_noAssaultOrLeftFlank = m_noAssaultOrLeftFlank;
  page->m_noDefendOrReserveOrIF = m_noDefendOrReserveOrIF;
  // Comes after the assignments because a field set later would not be seen by this call.
  page->RefreshControls();
  return page.release();
}

// m_division goes out to the page but is not taken back, so the player's answer can change the
// four flags but not the division itself.
void CUOrdAIOrderDataDivideForce::ReadPage(CObject* object) {
  auto* page = Confirmed<CUOrdAIOrderDataDivideForcePage>(object);
  if (!page) return;
  m_noBreachOrRightFlank = page->m_noBreachOrRightFlank;
  m_noSupportOrCenter = page->m_noSupportOrCenter;
  m_noAssaultOrLeftFlank = page->m_noAssaultOrLeftFlank;
  m_noDefendOrReserveOrIF = page->m_noDefendOrReserveOrIF;
}

// --- Obstacle Line -------------------------------------------------------------------------------

CObject* CUOrdAIOrderDataObstacleLine::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataObstacleLinePage>(*this);
  page->m_obstacleTypes = m_obstacleTypes;
  page->RefreshControls();
  return page.release();
}

void CUOrdAIOrderDataObstacleLine::ReadPage(CObject* object) {
  if (auto* page = Confirmed<CUOrdAIOrderDataObstacleLinePage>(object))
    m_obstacleTypes = page->m_obstacleTypes;
}

// --- Mode Of Travel and Route ----------------------------------------------------------------------

CObject* CUOrdAIOrderDataModeOfTravel::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataModeOfTravelPage>(*this);
  page->m_checked = m_forceDismounted != 0;
  return page.release();
}

void CUOrdAIOrderDataModeOfTravel::ReadPage(CObject* object) {
  if (auto* page = Confirmed<CUOrdAIOrderDataModeOfTravelPage>(object)) m_forceDismounted = page->m_checked;
}

CObject* CUOrdAIOrderDataRoute::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  // Borrows the Mode Of Travel page for its single check box; the label is replaced and the box
  // stands for m_useCurrentPath. Any nonzero value shows as checked.
  auto page = NewPage<CUOrdAIOrderDataModeOfTravelPage>(*this);
  page->m_checkLabel = "Use Current Path";
  page->m_checked = m_useCurrentPath != 0;
  return page.release();
}

void CUOrdAIOrderDataRoute::ReadPage(CObject* object) {
  if (auto* page = Confirmed<CUOrdAIOrderDataModeOfTravelPage>(object)) m_useCurrentPath = page->m_checked;
}

// --- Formation, ORP and IF Position Area --------------------------------------------------------

CObject* CUOrdAIOrderDataFormation::CreatePage(void* value, CHierarchyPlatoon* node) {
  // Also serves ORP, which inherits this method. The title and explanation still come from the
  // ORP, as they are read from the datum passed in.
  return MakeFormationPage(*this, value, node, m_platoonFormation, m_companyFormation);
}

void CUOrdAIOrderDataFormation::ReadPage(CObject* object) {
  auto* page = Confirmed<CUOrdAIOrderDataFormationPage>(object);
  if (!page) return;
  m_platoonFormation = page->m_platoonFormation;
  m_companyFormation = page->m_companyFormation;
}

CObject* CUOrdAIOrderDataIFPositionArea::CreatePage(void* value, CHierarchyPlatoon* node) {
  return MakeFormationPage(*this, value, node, m_platoonFormation, m_companyFormation);
}

// Repeats the Formation version because the two names here are separate members of a class outside
// that branch.
void CUOrdAIOrderDataIFPositionArea::ReadPage(CObject* object) {
  auto* page = Confirmed<CUOrdAIOrderDataFormationPage>(object);
  if (!page) return;
  m_platoonFormation = page->m_platoonFormation;
  m_companyFormation = page->m_companyFormation;
}

// --- Force Percentage and Number Of Vehicles -------------------------------------------------------

CObject* CUOrdAIOrderDataForcePercentage::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataForcePercentagePage>(*this);
  page->m_value = m_percentage;
  return page.release();
}

void CUOrdAIOrderDataForcePercentage::ReadPage(CObject* object) {
  if (auto* page = Confirmed<CUOrdAIOrderDataForcePercentagePage>(object)) m_percentage = page->m_value;
}

CObject* CUOrdAIOrderDataNumberOfVehicles::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataForcePercentagePage>(*this);
  page->m_value = m_numberOfVehicles;
  // The page class was made for percentages, so its labels are changed to suit a count.
  page->m_firstLabel = "Number Of Vehicles";
  page->m_secondLabel = "";
  return page.release();
}

void CUOrdAIOrderDataNumberOfVehicles::ReadPage(CObject* object) {
  if (auto* page = Confirmed<CUOrdAIOrderDataForcePercentagePage>(object)) m_numberOfVehicles = page->m_value;
}

// --- Time ----------------------------------------------------------------------------------------

CObject* CUOrdAIOrderDataTime::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataTimePage>(*this);
  const int64_t seconds = m_executionTime.GetTotalSeconds();
  // The page holds an int, so a span that is negative or above 2147483647 seconds is shown as 0.
  // For example 5400 passes as it is, while -5 becomes 0.
  page->m_time = seconds < 0 || seconds > 0x7FFFFFFF ? 0 : static_cast<int>(seconds);
  page->RefreshControls();
  return page.release();
}

void CUOrdAIOrderDataTime::ReadPage(CObject* object) {
  // Builds the span from whole seconds. A span that was shown as 0 for being out of range is
  // therefore replaced, if confirmed unchanged, by 0, which means at once.
  if (auto* page = Confirmed<CUOrdAIOrderDataTimePage>(object)) m_executionTime = CTimeSpan(page->m_time);
}

// --- Specified Force -----------------------------------------------------------------------------

CObject* CUOrdAIOrderDataSpecifiedForce::CreatePage(void*, CHierarchyPlatoon*) {
  if (!m_playerInput) return nullptr;
  auto page = NewPage<CUOrdAIOrderDataSpecifiedForcePage>(*this);
  page->m_referencedForce = m_referencedForce;
  page->m_bosFilter = m_bosFilter;
  page->RefreshControls();
  return page.release();
}

// Takes back only the two selectors. m_hierarchyName and the force in m_force stay as they were,
// so the force must be selected again before it matches the answer.
void CUOrdAIOrderDataSpecifiedForce::ReadPage(CObject* object) {
  auto* page = Confirmed<CUOrdAIOrderDataSpecifiedForcePage>(object);
  if (!page) return;
  m_referencedForce = page->m_referencedForce;
  m_bosFilter = page->m_bosFilter;
}
