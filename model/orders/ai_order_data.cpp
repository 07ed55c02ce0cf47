/*
 * Holds the named data of an AI order and works out the values they draw from one another. The
 * array looks data up by name or kind bit and passes map input, drawing, pages and calculation on
 * to them, while a datum's virtual methods do what its kind needs. CalculateAll calls Calculate on
 * a datum, which first calculates the data it names and then takes from them through UseReference;
 * m_calculated and m_calculating steer that walk. The free functions at the end translate between
 * target codes and force bits and build the filtered hierarchy that an order goes to.
 */
#include "model/orders/ai_order_data.h"

#include "common/app_services.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CUOrdAIOrderData, CObject, 1)
QOR_IMPLEMENT_SERIAL(CUOrdAIOrderDataArray, CObject, 1)

CUOrdAIOrderData::~CUOrdAIOrderData() = default;

// The order of these calls is the stored layout, and it differs from the order in which the fields
// are declared. Changing it makes existing archives unreadable. m_calculating is left out because
// it has meaning only while Calculate runs.
void CUOrdAIOrderData::Serialize(CArchive& ar) {
  ar.StringArray(m_dataReferences);
  ar.Flag(m_playerInput);
  ar.Flag(m_initialCalculate);
  ar.Flag(m_mouseInput);
  ar.Flag(m_calculated);
  ar.String(m_dataName);
  ar.String(m_playerEditPageText);
  ar.String(m_mouseInputText);
}

std::unique_ptr<CUOrdAIOrderData> CUOrdAIOrderData::Clone() const {
  // This makes a plain base object, so a kind with fields of its own must override Clone or a
  // copied array loses them.
  return std::make_unique<CUOrdAIOrderData>(*this);
}

int CUOrdAIOrderData::BeginMouseInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float) {
  qor::App().EndMapInput();
  qor::App().FinishDataInput(m_dataName);
  return 1;
}

int CUOrdAIOrderData::TakeMapInput(const qor::OrderServices&, CHierarchyPlatoon*, float, float, int* more,
                                   int* second) {
  if (more) *more = 0;
  if (second) *second = 0;
  return 1;
}

int CUOrdAIOrderData::Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                                const qor::OrderServices& services, int extra) {
  if (!data) return 0;
  m_calculating = true;
  for (const std::string& name : m_dataReferences) {
    // An empty name is skipped here because FindByName would match it to a datum whose own name is
    // empty.
    if (name.empty()) continue;
    CUOrdAIOrderData* found = data->FindByName(name);
    // Another datum still walking its own references is one that (through
    // others) refers back to this one: it is left alone, so that data
    // referring to each other end.
    if (!found || (found != this && found->m_calculating)) continue;
    // The referenced datum runs its own kind's Calculate, with extra 0 whatever was passed in
    // here. Its result is not looked at, so UseReference follows even when that calculation
    // returned 0. Example: A names B and B names A. A starts B, B finds A still walking and passes
    // it over, B is marked calculated, and then A uses B.
    if (!found->m_calculated && found->m_dataName != m_dataName) found->Calculate(data, node, services, 0);
    UseReference(found, data, node, services, extra);
  }
  m_calculating = false;
  // Overrides call this method before their own steps, so a datum counts as calculated even if its
  // kind's later work returns 0. CalculateAll then takes it up again only with recalc.
  m_calculated = 1;
  return 1;
}

int CUOrdAIOrderData::AssignFrom(CUOrdAIOrderDataArray*, const CUOrdAIOrderData* source, CHierarchyPlatoon*,
                                 int, const qor::OrderServices&, int*) {
  return source && source->GetKindBit() == GetKindBit();
}

// The pair -99, -99 stands for "no point"; kinds with a position override this.
void CUOrdAIOrderData::GetCentre(float* x, float* y) const {
  *x = -99.0f;
  *y = -99.0f;
}

int CUOrdAIOrderData::UseReference(CUOrdAIOrderData*, CUOrdAIOrderDataArray*, CHierarchyPlatoon*,
                                   const qor::OrderServices&, int) {
  return 1;
}

CObject* CUOrdAIOrderData::CreatePage(void*, CHierarchyPlatoon*) { return nullptr; }

int CUOrdAIOrderData::CopyValues(const CUOrdAIOrderData*) { return 1; }

CUOrdAIOrderDataArray::CUOrdAIOrderDataArray(const CUOrdAIOrderDataArray& src) : CObject(src) {
  for (const auto& d : src) {
    // Null entries are dropped, so an index into the copy can differ from the index into the
    // source.
    if (d) Add(d->Clone());
  }
}

CUOrdAIOrderDataArray::~CUOrdAIOrderDataArray() = default;

const std::vector<std::string>& CUOrdAIOrderDataArray::KindNames() {
  // The position in this list carries meaning: "Route" is entry 4 and so belongs to bit 0x10,
  // "Common Weapon Range" is entry 14 and belongs to 0x4000. A name put in the middle would shift
  // all those after it.
  static const std::vector<std::string> names = {"Objective",
                                                 "Divide Force",
                                                 "Obstacle Line",
                                                 "Mode Of Travel",
                                                 "Route",
                                                 "Formation",
                                                 "ORP",
                                                 "Force Percentage",
                                                 "Time",
                                                 "IF Position Area",
                                                 "SBF Location",
                                                 "Number Of Vehicles",
                                                 "Breach Lane",
                                                 "Specified Force",
                                                 "Common Weapon Range"};
  return names;
}

CUOrdAIOrderData* CUOrdAIOrderDataArray::FindByName(const std::string& name) const {
  for (const auto& d : *this) {
    if (d && d->m_dataName == name) return d.get();
  }
  return nullptr;
}

CUOrdAIOrderData* CUOrdAIOrderDataArray::FindByKind(int kindBit) const {
  for (const auto& d : *this) {
    if (d && d->GetKindBit() == kindBit) return d.get();
  }
  return nullptr;
}

int CUOrdAIOrderDataArray::CopyValuesByName(const CUOrdAIOrderDataArray* other) {
  if (!other) return 0;
  for (const auto& src : *other) {
    if (!src) continue;
    CUOrdAIOrderData* mine = FindByName(src->m_dataName);
    // Data without a partner here, or with one of another kind, are passed over and do not count
    // as failure. A refusing copy stops the loop, and values already taken from earlier data stay.
    if (mine && mine->GetKindBit() == src->GetKindBit() && !mine->CopyValues(src.get())) return 0;
  }
  return 1;
}

void CUOrdAIOrderDataArray::ListMouseInputNames(std::vector<std::string>* out) const {
  if (!out) return;
  for (const auto& d : *this) {
    if (d && d->m_mouseInput) out->push_back(d->m_dataName);
  }
}

int CUOrdAIOrderDataArray::BeginMouseInput(const std::string& name, const qor::OrderServices& services,
                                           CHierarchyPlatoon* node, float pendingA, float pendingB) {
  CUOrdAIOrderData* datum = FindByName(name);
  return datum ? datum->BeginMouseInput(services, node, pendingA, pendingB) : 0;
}

int CUOrdAIOrderDataArray::TakeMapInput(const std::string& name, const qor::OrderServices& services,
                                        CHierarchyPlatoon* node, float pendingA, float pendingB, int* more,
                                        int* second) {
  CUOrdAIOrderData* datum = FindByName(name);
  return datum ? datum->TakeMapInput(services, node, pendingA, pendingB, more, second) : 0;
}

void CUOrdAIOrderDataArray::PrepareNextInput(const std::string& name) {
  if (CUOrdAIOrderData* datum = FindByName(name)) datum->PrepareNextInput();
}

void CUOrdAIOrderDataArray::DrawMouseInputData(CHierarchyPlatoon* node, const qor::OrderServices& services) {
  for (const auto& d : *this) {
    if (d && d->m_mouseInput) d->Draw(node, services);
  }
}

int CUOrdAIOrderDataArray::CalculateAll(CHierarchyPlatoon* node, const qor::OrderServices& services,
                                        int recalc) {
  for (int i = 0; i < GetSize(); ++i) {
    CUOrdAIOrderData* d = GetAt(i);
    if (!d) continue;
    // A datum that is neither flagged nor calculated is left alone, though it may still be
    // calculated when another datum refers to it. From then on recalc includes it.
    if ((d->m_initialCalculate && !d->m_calculated) || (d->m_calculated && recalc)) {
      d->Calculate(this, node, services, 0);
    }
  }
  return 1;
}

bool CUOrdAIOrderDataArray::CreatePages(std::vector<CObject*>* pages, void* value, CHierarchyPlatoon* node) {
  if (!pages) return false;
  for (const auto& d : *this) {
    if (!d) continue;
    if (CObject* page = d->CreatePage(value, node)) pages->push_back(page);
  }
  // The test covers the whole list, so the caller must pass it in empty for the result to speak of
  // the pages made here.
  return !pages->empty();
}

namespace {

// Hierarchy order target bits and the force-selection bits they stand for.
struct FlagPair {
  int target;
  int force;
};
// No bit occurs twice in either column, so the table can be read both ways. Target 0x24 is 0x4 and
// 0x20, which gives force bits 0x8 and 0x400, together 0x408; the way back gives 0x24 again.
// Target bits without a row, such as 0x800, are dropped.
constexpr FlagPair kHierarchyNameFlags[] = {
    {0x4, 0x8},    {0x8, 0x4},    {0x10, 0x10},   {0x20, 0x400}, {0x40, 0x20},  {0x80, 0x100},
    {0x100, 0x40}, {0x200, 0x80}, {0x400, 0x200}, {0x1000, 0x1}, {0x2000, 0x2},
};

// Drops the elements whose vehicles serve none of the filter's functions, at
// every level below the node.
void RemoveWithoutBos(CHierarchyPlatoon& node, int filter, qor::UnitsComponent* units, CQorDatabase* db) {
  node.RemoveElementsWithoutBos(filter, units, db);
  for (int i = 0; i < node.GetChildCount(); ++i) {
    if (auto* sub = dynamic_cast<CHierarchyPlatoon*>(node.GetChildObject(i))) {
      RemoveWithoutBos(*sub, filter, units, db);
    }
  }
}

}  // namespace

void CollectElements(CHierarchyPlatoon& node, qor::HierarchyChildren* out) {
  // Detaching shrinks the child list, so index 0 is the next child until none is left. An emptied
  // unit is destroyed when its pointer leaves the loop body. A company holding a and a platoon
  // with b, followed by c, comes out as a, b, c.
  while (node.GetChildCount() > 0) {
    std::unique_ptr<CObject> child = node.DetachChild(0);
    if (auto* sub = dynamic_cast<CHierarchyPlatoon*>(child.get())) {
      CollectElements(*sub, out);
    } else {
      out->Add(std::move(child));
    }
  }
}

void CollectChildren(CHierarchyPlatoon& node) {
  // The elements wait in a separate list because CollectElements runs until the node has no
  // children; adding them straight back would keep it from ending.
  qor::HierarchyChildren elements;
  CollectElements(node, &elements);
  for (auto& e : elements.Elements()) node.AddChild(std::move(e));
}

int ConvertHierarchyNameFlags(int targetCode) {
  int bits = 0;
  for (const FlagPair& p : kHierarchyNameFlags) {
    if (targetCode & p.target) bits |= p.force;
  }
  return bits;
}

int ForceSelectionToTargetCode(int forceBits) {
  int code = 0;
  for (const FlagPair& p : kHierarchyNameFlags) {
    if (forceBits & p.force) code |= p.target;
  }
  return code;
}

std::unique_ptr<CHierarchyArray> SelectOrderRecipients(CUOrdAIOrderDataDivideForce* divide,
                                                       qor::UnitsComponent* units, CQorDatabase* db,
                                                       CHierarchyPlatoon* fallback, int bits, int bosFilter,
                                                       const std::string& name, int side) {
  std::unique_ptr<CHierarchyArray> result;
  // The sources are tried in a fixed order: the divided force, the named unit, the side's whole
  // hierarchy, then the fallback. Negative bits skip the first, and units is needed once that step
  // gives nothing.
  if (divide && bits >= 0) result = divide->GetDividedForce(bits);
  if (!result) {
    if (!units) return nullptr;
    CHierarchyPlatoon* found = nullptr;
    if (!name.empty()) {
      found = units->FindPlatoonByName(name);
      // A name that is not found ends the search with null, so an order for a missing unit does
      // not spread to the whole side.
      if (!found) return nullptr;
    } else if (CHierarchyArray* whole = units->GetHierarchy(side)) {
      result = std::make_unique<CHierarchyArray>(*whole, false);
    } else if (fallback) {
      found = fallback;
    } else {
      return nullptr;
    }
    if (found) {
      result = std::make_unique<CHierarchyArray>();
      result->m_side = found->m_side;
      // The unit is rebuilt as the class that fits its size, and other sizes than a platoon become
      // a company. The array around it gives callers the same shape as the other sources.
      if (found->GetUnitSize() == qor::echelon::kPlatoon) {
        result->AddChild(std::make_unique<CHierarchyPlatoon>(*found, false));
      } else {
        result->AddChild(std::make_unique<CHierarchyCompany>(*found, false));
      }
    }
  }
  if (bosFilter > 0) {
    RemoveWithoutBos(*result, bosFilter, units, db);
    // The remaining elements move up into the array itself; the emptied
    // companies and platoons go.
    CollectChildren(*result);
  }
  return result;
}
