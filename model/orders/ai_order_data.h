#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/order_services.h"

class CHierarchyArray;
class CQorDoc;
class CHierarchyPlatoon;
class CUOrdAIOrderDataArray;
class CUOrdAIOrderDataDivideForce;

// Kind bits of the AI order data.
namespace qor::data_kind {
constexpr int kObjective = 0x1;
constexpr int kDivideForce = 0x2;
constexpr int kObstacleLine = 0x4;
constexpr int kModeOfTravel = 0x8;
constexpr int kRoute = 0x10;
constexpr int kFormation = 0x20;
constexpr int kORP = 0x40;
constexpr int kForcePercentage = 0x80;
constexpr int kTime = 0x100;
constexpr int kIFPositionArea = 0x200;
constexpr int kSBFLocation = 0x400;
constexpr int kNumberOfVehicles = 0x800;
constexpr int kBreachLane = 0x1000;
constexpr int kSpecifiedForce = 0x2000;
constexpr int kCommonWeaponRange = 0x4000;
}  // namespace qor::data_kind

// A named datum of an AI order: entered by the player, marked on the map or
// worked out when the order starts. A plain datum (kind 0) is valid: it
// stores its base fields and calculates only its references.
class CUOrdAIOrderData : public CObject {
  QOR_DECLARE_SERIAL(CUOrdAIOrderData)
 public:
  CUOrdAIOrderData() = default;
  // The base fields, `calculated` included.
  CUOrdAIOrderData(const CUOrdAIOrderData& src) = default;
  ~CUOrdAIOrderData() override;

  // References, four flags as 16 bits, then the three texts.
  void Serialize(CArchive& ar) override;
  // A copy made by the copy constructor of this datum's kind.
  virtual std::unique_ptr<CUOrdAIOrderData> Clone() const;

  // Starts the map-input tool for the datum; 0 when refused. A datum that
  // takes no map input ends the map input and has the next datum follow.
  virtual int BeginMouseInput(const qor::OrderServices& services, CHierarchyPlatoon* node, float pendingA,
                              float pendingB);
  // Takes the map input tool's points; *more says whether the same datum
  // asks for a further input. The base takes nothing.
  virtual int TakeMapInput(const qor::OrderServices& services, CHierarchyPlatoon* node, float pendingA,
                           float pendingB, int* more, int* second);
  // Calculates the referenced data not yet calculated, lets this datum use
  // each, and marks it calculated. 0 without a data list.
  virtual int Calculate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                        const qor::OrderServices& services, int extra);
  // Takes a superior order's datum for a node it hands the order to; true
  // when the source is of this kind. `out` may report a value.
  virtual int AssignFrom(CUOrdAIOrderDataArray* data, const CUOrdAIOrderData* source, CHierarchyPlatoon* node,
                         int recipientIndex, const qor::OrderServices& services, int* out);
  // The datum's map-input graphic, while it takes map input.
  virtual void Draw(CHierarchyPlatoon* node, const qor::OrderServices& services) {}
  virtual void GetCentre(float* x, float* y) const;
  // Takes what this datum needs from a referenced one.
  virtual int UseReference(CUOrdAIOrderData* referenced, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* node,
                           const qor::OrderServices& services, int extra);
  virtual int GetKindBit() const { return 0; }
  // The page the player enters the datum on (a CUOrdAIOrderDataPage the
  // caller owns), made only when the datum is flagged for player input;
  // null for a kind without a page. `value` is the units component.
  virtual CObject* CreatePage(void* value, CHierarchyPlatoon* node);
  // Takes back what the player entered on the datum's page, after the
  // page's OK step; a page of another kind changes nothing.
  virtual void ReadPage(CObject* page) {}
  // Takes the values of a datum of the same name and kind.
  virtual int CopyValues(const CUOrdAIOrderData* source);
  // Before a further map input of the same datum; nothing to do in any kind.
  virtual void PrepareNextInput() {}
  virtual std::string GetKindName() const { return {}; }
  // The builder's edit: the references chosen from `data` (the AI order's
  // own list), the Order Data Edit values, then the kind's own steps. True
  // when the datum was accepted; fields written by accepted steps stay.
  virtual bool Edit(CQorDoc* document, CUOrdAIOrderDataArray* data);
  // Appends the datum's lines of the text list (ai_order_data_builder_text.cpp).
  virtual void AppendText(std::string& text) const;
  // The lines every kind writes after its heading.
  void AppendCommonText(std::string& text) const;

  int m_playerInput = 0;
  int m_mouseInput = 0;
  int m_initialCalculate = 0;
  std::string m_dataName;
  std::string m_playerEditPageText;
  std::string m_mouseInputText;
  std::vector<std::string> m_dataReferences;
  int m_calculated = 0;

 protected:
  // Set while the datum walks its references, so that data referring to
  // each other are each calculated once.
  bool m_calculating = false;
};

// An AI order's data, owned, in script order.
class CUOrdAIOrderDataArray : public CObject, public qor::ObArray<CUOrdAIOrderData> {
  QOR_DECLARE_SERIAL(CUOrdAIOrderDataArray)
 public:
  CUOrdAIOrderDataArray() = default;
  // Each datum copied by its kind's copy constructor.
  CUOrdAIOrderDataArray(const CUOrdAIOrderDataArray& src);
  CUOrdAIOrderDataArray& operator=(const CUOrdAIOrderDataArray&) = delete;
  ~CUOrdAIOrderDataArray() override;

  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // The list names of the fifteen kinds; entry i names kind bit 1 << i.
  static const std::vector<std::string>& KindNames();

  // --- builder -----------------------------------------------------------
  // The user chooses a type and edits a new datum of it, appended once its
  // edit is accepted; false otherwise, nothing kept.
  bool AddDatum(CQorDoc* document, CUOrdAIOrderDataArray* data);
  // The kind bit of a chooser type name; 0 for an unknown name.
  static int KindBitFromTypeName(const std::string& typeName);
  // A new datum of the kind with its class's defaults; null for no kind.
  static std::unique_ptr<CUOrdAIOrderData> CreateDatumOfKind(int kindBit);
  // Appends every datum's name.
  void ListNames(std::vector<std::string>* names) const;
  // Replaces the list by one label per datum: name + " (" + kind name + ")".
  void ListLabels(std::vector<std::string>* labels) const;
  // The datum the user chooses by name; null on Cancel.
  CUOrdAIOrderData* ChooseDatum() const;
  // Every datum's text, or the "None" line for an empty list.
  void AppendText(std::string& text) const;

  // The first datum of that name; null when none.
  CUOrdAIOrderData* FindByName(const std::string& name) const;
  // The first datum of that kind bit; null when none.
  CUOrdAIOrderData* FindByKind(int kindBit) const;
  // Every datum of `other` gives its values to the datum of the same name
  // and kind here; 0 for a null list or a failing copy.
  int CopyValuesByName(const CUOrdAIOrderDataArray* other);
  void ListMouseInputNames(std::vector<std::string>* out) const;
  // Calculates the data flagged initial-calculate not yet calculated, and
  // with `recalc` those already calculated; always 1.
  int CalculateAll(CHierarchyPlatoon* node, const qor::OrderServices& services, int recalc);
  // Asks every datum for its page; true when some page was made.
  bool CreatePages(std::vector<CObject*>* pages, void* value, CHierarchyPlatoon* node);

  // --- map input of the datum being pointed out ------------------------------
  // The datum of that name starts its map input; 0 when there is none.
  int BeginMouseInput(const std::string& name, const qor::OrderServices& services, CHierarchyPlatoon* node,
                      float pendingA, float pendingB);
  // The datum of that name takes the map input; 0 (outs untouched) when
  // there is none.
  int TakeMapInput(const std::string& name, const qor::OrderServices& services, CHierarchyPlatoon* node,
                   float pendingA, float pendingB, int* more, int* second);
  // Before a further input of the datum of that name.
  void PrepareNextInput(const std::string& name);
  // Every datum flagged for map input draws its graphic.
  void DrawMouseInputData(CHierarchyPlatoon* node, const qor::OrderServices& services);
};

// Moves every element below the node's companies and platoons into `out`,
// in child order; the emptied companies and platoons go.
void CollectElements(CHierarchyPlatoon& node, qor::HierarchyChildren* out);
// The same with the node itself as the target.
void CollectChildren(CHierarchyPlatoon& node);

// The force-selection bits of a hierarchy order's target code.
int ConvertHierarchyNameFlags(int targetCode);
// The hierarchy order target code of force-selection bits (the inverse of
// ConvertHierarchyNameFlags; bits it does not map are dropped).
int ForceSelectionToTargetCode(int forceBits);

// The sub-force that the values select, as a new hierarchy array the caller
// owns; null when none (see the source).
std::unique_ptr<CHierarchyArray> SelectOrderRecipients(CUOrdAIOrderDataDivideForce* divide,
                                                       qor::UnitsComponent* units, CQorDatabase* db,
                                                       CHierarchyPlatoon* fallback, int bits, int bosFilter,
                                                       const std::string& name, int side);
