// The builder's operations on an AI order's data list: adding a datum of a
// chosen type, listing and choosing data, and the edit every datum shares.

#include <utility>

#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_dialog_members.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/scenario/condition_dialog_members.h"

namespace dk = qor::data_kind;

// Adds data to an AI order's list through dialogs, lists and picks the data already there, and
// holds the edit step that the single kinds build on. In AddDatum the chosen type name becomes a
// kind bit, the bit a new object of the matching class, and that object's own Edit fills it before
// the list takes it over. The shared Edit fills dialog members from the fields and copies them
// back only after the dialog is accepted.
int CUOrdAIOrderDataArray::KindBitFromTypeName(const std::string& typeName) {
  const std::vector<std::string>& names = KindNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // The type names stand in the order of the kind bits.
    if (names[i] == typeName) return 1 << i;
  }
  // Zero means no match. It can't be confused with a found name, since index 0 gives 1 and index 3
  // gives 8.
  return 0;
}

// A new kind needs a case here as well as its name in KindNames. Without the case it could be
// chosen, but the null result would make AddDatum return false with no message.
std::unique_ptr<CUOrdAIOrderData> CUOrdAIOrderDataArray::CreateDatumOfKind(int kindBit) {
  switch (kindBit) {
    case dk::kObjective: return std::make_unique<CUOrdAIOrderDataObjective>();
    case dk::kDivideForce: return std::make_unique<CUOrdAIOrderDataDivideForce>();
    case dk::kObstacleLine: return std::make_unique<CUOrdAIOrderDataObstacleLine>();
    case dk::kModeOfTravel: return std::make_unique<CUOrdAIOrderDataModeOfTravel>();
    case dk::kRoute: return std::make_unique<CUOrdAIOrderDataRoute>();
    case dk::kFormation: return std::make_unique<CUOrdAIOrderDataFormation>();
    case dk::kORP: return std::make_unique<CUOrdAIOrderDataORP>();
    case dk::kForcePercentage: return std::make_unique<CUOrdAIOrderDataForcePercentage>();
    case dk::kTime: return std::make_unique<CUOrdAIOrderDataTime>();
    case dk::kIFPositionArea: return std::make_unique<CUOrdAIOrderDataIFPositionArea>();
    case dk::kSBFLocation: return std::make_unique<CUOrdAIOrderDataSBFLocation>();
    case dk::kNumberOfVehicles: return std::make_unique<CUOrdAIOrderDataNumberOfVehicles>();
    case dk::kBreachLane: return std::make_unique<CUOrdAIOrderDataBreachLane>();
    case dk::kSpecifiedForce: return std::make_unique<CUOrdAIOrderDataSpecifiedForce>();
    case dk::kCommonWeaponRange: return std::make_unique<CUOrdAIOrderDataCommonWeaponRange>();
    default: return nullptr;
  }
}

// The new datum goes into this list, while data is the list its edit offers for references; the
// two are separate arguments.
bool CUOrdAIOrderDataArray::AddDatum(CQorDoc* document, CUOrdAIOrderDataArray* data) {
  const std::vector<std::string>& names = KindNames();
  const int chosen = qor::App().Choose("Select a data type to add to this Condition List", names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return false;
  std::unique_ptr<CUOrdAIOrderData> datum = CreateDatumOfKind(KindBitFromTypeName(names[chosen]));
  if (!datum) return false;
  // Editing comes before Add, so a cancelled datum is destroyed with the local pointer and never
  // enters the list.
  if (!datum->Edit(document, data)) return false;
  Add(std::move(datum));
  return true;
}

// Appends without clearing, unlike ListLabels, so positions match the list only if the caller
// passes an empty vector.
void CUOrdAIOrderDataArray::ListNames(std::vector<std::string>* names) const {
  for (const auto& d : Elements()) names->push_back(d->m_dataName);
}

void CUOrdAIOrderDataArray::ListLabels(std::vector<std::string>* labels) const {
  labels->clear();
  for (const auto& d : Elements()) labels->push_back(d->m_dataName + " (" + d->GetKindName() + ")");
}

// The choice is used as an index, so two data with the same name stay distinct. The list keeps the
// datum; null means nothing was chosen.
CUOrdAIOrderData* CUOrdAIOrderDataArray::ChooseDatum() const {
  std::vector<std::string> names;
  ListNames(&names);
  const int chosen = qor::App().Choose("Select Order Data object", names, -1);
  if (chosen < 0 || chosen >= GetSize()) return nullptr;
  return GetAt(chosen);
}

bool CUOrdAIOrderData::Edit(CQorDoc*, CUOrdAIOrderDataArray* data) {
  qor::DataReferencesMembers references;
  references.names = m_dataReferences;
  references.dataSource = data;
  if (!qor::App().RunMembersDialog(references)) return false;
  // The references are stored before the second dialog opens, so they stay changed even if a
  // derived Edit later returns false.
  m_dataReferences = references.names;

  qor::OrderDataEditMembers members;
  members.dataName = m_dataName;
  members.playerEditPageText = m_playerEditPageText;
  members.mouseInputText = m_mouseInputText;
  members.userInput = m_playerInput;
  members.mouseInput = m_mouseInput;
  members.initialCalculate = m_initialCalculate;
  // A Cancel here keeps the values; the datum is still accepted.
  if (qor::App().RunMembersDialog(members)) {
    m_dataName = members.dataName;
    m_playerEditPageText = members.playerEditPageText;
    m_mouseInputText = members.mouseInputText;
    m_playerInput = members.userInput;
    m_mouseInput = members.mouseInput;
    m_initialCalculate = members.initialCalculate;
  }
  return true;
}
