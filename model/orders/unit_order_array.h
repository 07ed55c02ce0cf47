#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/orders/unit_order.h"

class CQorDatabase;
class CQorDoc;
class CUOrdAIOrder;
class CUOrdConditionalStart;
class CFormationPlatoonTemplate;
class CUOrdPlatoonFormation;

// An owned list of orders in the order they were added: a node's running
// list, its AI order store, the lists inside AI orders and the scenario's
// order SOP list. Adding an order first removes every order of an
// overlapping kind (type masks sharing a bit).
class CUnitOrderArray : public CObject, public qor::ObArray<CUnitOrder> {
  QOR_DECLARE_SERIAL(CUnitOrderArray)
 public:
  CUnitOrderArray();
  // A deep copy: each order re-made by the class its type mask names.
  CUnitOrderArray(const CUnitOrderArray& src);
  CUnitOrderArray& operator=(const CUnitOrderArray&) = delete;
  ~CUnitOrderArray() override;

  // The plain object array; the type names and the file name are not stored.
  void Serialize(CArchive& ar) override { SerializeItems(ar); }
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);

  // The 16 order type names, the same for every list.
  static const std::vector<std::string>& TypeNames();

  // The type masks of all orders ORed.
  int GetCombinedTypeMask() const;

  // --- adding and removing --------------------------------------------------
  // Removes every order whose mask shares a bit with the order's, then
  // appends it. The order added (null for none).
  CUnitOrder* AddOrder(std::unique_ptr<CUnitOrder> order);
  // Appends a default order of the kind the mask names, unless an order
  // present refuses it (see the source); the order added, or null.
  CUnitOrder* AddNewOrder(int typeMask);
  // Deletes every order whose mask shares a bit with `mask`.
  void RemoveOrdersOfType(int mask);
  // The list's side of a standing-order command: finds the order of the
  // standing-order bit and removes it or keeps it (see the source). True
  // when one was found.
  bool ToggleStandingOrder(int standingBit, int* want, bool given);

  // --- look-ups ---------------------------------------------------------------
  // The first order whose mask equals `mask`; null for 0 or none.
  CUnitOrder* FindByMask(int mask) const;
  // The first platoon formation, else the first company formation; null.
  CUOrdPlatoonFormation* FindFormationOrder() const;
  // Deletes the formation orders, then every conditional start.
  bool RemoveFormationOrders();
  bool HasFormationNamed(const std::string& name) const;
  // Replaces the formation by an area formation of that name; any other
  // name only clears the formation. The new order, or null.
  CUOrdPlatoonFormation* SetAreaFormation(const std::string& name);
  // Replaces the formation by an empty one named after the template, of
  // its kind (platoon or company). The new order; null for no template or
  // another kind.
  CUOrdPlatoonFormation* SetFormationFromTemplate(const CFormationPlatoonTemplate* formation);
  // The map piece of the list's formation for a node of that unit size (an
  // area formation's own piece); empty when none is found.
  std::string GetFormationPieceName(qor::UnitsComponent* units, int unitSize) const;

  // --- conditional starts -----------------------------------------------------
  // Deletes the conditional starts of the key (all of them for -99); true
  // when one was deleted.
  bool RemoveConditionalStarts(int key);
  // The first conditional start of the smallest key below 99999, with the
  // key; null and 99999 when none.
  CUOrdConditionalStart* FindEarliestConditionalStart(int* key) const;
  // A unit event: without bit 1 every order hears it (null); with bit 1 the
  // earliest conditional start when its conditions fire, else null.
  CUOrdConditionalStart* NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex, int side,
                                          qor::UnitsComponent* units, int value1, int value2);

  // --- AI orders --------------------------------------------------------------
  // Appends the names of the AI orders a node of these masks may take.
  bool ListAIOrderNames(std::vector<std::string>* out, int c2Mask, int echelon, int bosFlags) const;
  bool HasAIOrderNamed(const std::string& name) const;
  // The first order whose type mask is exactly the AI order's; null when none.
  CUOrdAIOrder* FindAIOrder() const;
  // The first AI order of that name; null when none.
  CUOrdAIOrder* FindNamedAIOrder(const std::string& name) const;
  // Deletes every order with the AI order's bit (lock toggles included).
  void RemoveAIOrders();
  // A copy of `src` in place of the running AI orders; the copy, or null.
  CUOrdAIOrder* ReplaceAIOrder(const CUOrdAIOrder* src);
  // Takes over src's data values into the AI order of its name, or else
  // appends a copy of src.
  void MergeAIOrder(const CUOrdAIOrder* src);

  // --- builder (unit_order_array_builder.cpp) ----------------------------------
  // The index of the first AI order of that name, its echelon mask through
  // `echelon` (may be null); -1 when none, -99 for the empty name.
  int FindAIOrderByName(const std::string& name, int* echelon) const;
  // The Order SOP list's operations; true when the user accepted and the
  // list or an order may have changed.
  bool AddAIOrder(CQorDatabase* database, CQorDoc* document);
  bool EditAIOrder(CQorDatabase* database, CQorDoc* document);
  bool CopyAIOrder();
  bool DeleteAIOrder();
  // The AI order the user picks by name; null on Cancel.
  CUOrdAIOrder* ChooseAIOrder() const;
  // A new hierarchy order edited in its dialog, appended when accepted.
  bool AddHierarchyOrder(CQorDoc* document, CUOrdAIOrderDataArray* data);
  // Deletes the order at the index; an index outside the list is ignored.
  void DeleteOrderAt(int index);
  // One label per order (the list emptied first): hierarchy orders' labels,
  // phase orders' last order texts, phases' names, else the type name.
  void ListOrderLabels(std::vector<std::string>* labels) const;
  void ListPhaseOrderTexts(std::vector<std::string>* labels) const;
  void ListPhaseNames(std::vector<std::string>* labels) const;
  // Every order's text, or the "None" line for an empty list.
  void AppendOrdersText(std::string& text) const;

  // --- running ----------------------------------------------------------------
  // Applies every order in turn. Outside the deployment phase and the start
  // passes a failing order ends the pass (0), or with `removeFailed` is
  // deleted and the pass goes on. 1 when the pass reached the end.
  virtual int ApplyAll(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon, CHierarchyPlatoon* issuer,
                       const qor::OrderServices& services, bool removeFailed);
  // One pass: every order ticks; one that reports 0 is deleted. A node with
  // no live unit loses every order instead.
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services);
  void DrawAll(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale, int value1,
               int skip, int value2, int value3);
  // Appends the orders' status texts; with `renameEchelons` one echelon up.
  virtual void ListStatusTexts(std::vector<std::string>* out, int value1, int value2,
                               bool renameEchelons) const;

  std::string m_sopFileName;  // the ".sop" last loaded into the list

 private:
  int IndexOf(const CUnitOrder* order) const;
};

// Loads an order SOP list (".sop") into `list` by the list loaders' shared
// open-or-ask rule; the list changes only when the file was read. False when
// the user gave up or the file did not read.
bool LoadOrderSOPFile(CUnitOrderArray* list, const std::string& fileName);

// The first AI order of the list with that order name; null when none.
CUOrdAIOrder* FindNamedOrder0x80000(const CUnitOrderArray* list, const std::string& name);
