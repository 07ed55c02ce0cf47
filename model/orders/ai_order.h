#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/orders/ai_order_data.h"
#include "model/orders/unit_order.h"
#include "model/orders/unit_order_array.h"

class CQorDatabase;
class CSprite;

// The angle of the builder's direction dialog and text: 6400 mils to the circle.
constexpr double kMilsPerRadian = 1018.5916;

// An AI order script: prerequisites, named data, phases run one after the
// other, abort conditions and abort orders. Templates sit in SOP lists and
// node stores; a running copy sits in a node's order list.
class CUOrdAIOrder : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdAIOrder)
 public:
  CUOrdAIOrder();
  // Everything stored and the no-report flag; data, phases and lists deep.
  // A borrowed data list is not copied; the marker and started flag neither.
  CUOrdAIOrder(const CUOrdAIOrder& src);
  ~CUOrdAIOrder() override;

  // Prerequisites, data, phases, abort conditions, abort orders, name,
  // description, graphic, three masks, spare text, no-report, exclude-BOS.
  void Serialize(CArchive& ar) override;

  int NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units,
                       int value1, int value2) override;
  // The marker of the graphic piece at the node.
  void Draw(CHierarchyPlatoon* platoon, const qor::OrderServices& services, float scale, int value1, int skip,
            int value2, int value3) override;
  // Runs the order on its node (see the source); 0 when it has ended.
  int Tick(CHierarchyPlatoon* platoon, const qor::OrderServices& services) override;
  // Hands a copy of this order's template to every node of the recipients;
  // `data` is the superior order's data list.
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* recipients, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  // Borrows a superior order's datum for handing it down.
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;
  std::string StatusText(int value1, int value2) const override { return m_orderName; }
  int TypeMask() const override { return qor::order_type::kAIOrder; }
  std::string TypeName() const override { return "AI Order"; }

  // --- builder (ai_order_builder.cpp) ------------------------------------------
  // As a unit order: the name of an AI order chosen from the document's
  // Order SOP list.
  bool Edit(CQorDoc* document) override;
  // The whole script's text.
  void AppendText(std::string& text) const override;
  // Edits a copy in the AI Order Edit dialog (the reduced one in the
  // Scenario Builder mode); OK replaces this order's contents by the copy's.
  bool EditWithDialog(CQorDatabase* database, CQorDoc* document);
  // Deletes the lists' contents.
  void ClearContents();
  // Deep copies of the other order's lists and its values.
  void AssignFrom(const CUOrdAIOrder& other);
  // Asks for a text file in the data folder and writes the script's text in
  // one write; Cancel writes nothing.
  void WriteTextList() const;

  // Calculates the data; 0 without a data list.
  virtual int Initiate(CHierarchyPlatoon* platoon, const qor::OrderServices& services, int recalc);
  // Starts a copy just put into the node's list: data, prerequisites, first
  // phase. False (with "Mission Failed!" for the player) when it cannot run.
  bool Start(CHierarchyPlatoon* platoon, const qor::OrderServices& services);
  // Takes over the values of `other`'s data of the same name and kind.
  int CopyDataValuesFrom(const CUOrdAIOrder* other);
  void ListMouseInputData(std::vector<std::string>* out) const;
  // The pages of the data the player enters; false when there is none.
  bool CreateDataPages(std::vector<CObject*>* pages, void* value, CHierarchyPlatoon* node) {
    return m_data->CreatePages(pages, value, node);
  }
  // Map input of the order's data, by datum name (the data list's forms).
  int BeginDataMouseInput(const std::string& name, const qor::OrderServices& services,
                          CHierarchyPlatoon* node, float x, float y) {
    return m_data->BeginMouseInput(name, services, node, x, y);
  }
  int TakeDataMapInput(const std::string& name, const qor::OrderServices& services, CHierarchyPlatoon* node,
                       float x, float y, int* again, int* abandon) {
    return m_data->TakeMapInput(name, services, node, x, y, again, abandon);
  }
  void PrepareNextDataInput(const std::string& name) { m_data->PrepareNextInput(name); }
  void DrawInputData(CHierarchyPlatoon* node, const qor::OrderServices& services) {
    m_data->DrawMouseInputData(node, services);
  }
  // Opens the order's data sheet for the node beside the map point (save
  // mode: the sheet's OK keeps the order for later instead of starting it).
  // Where no sheet opens (no page, or no window to show it) the order is
  // given to the node at once. 0 without node or map.
  int ShowDataSheet(const qor::OrderServices& services, CHierarchyPlatoon* node, float x, float y,
                    bool saveMode);

  CUOrdAIOrderDataArray* Data() const { return m_data.get(); }
  CUnitOrderArray& Phases() const { return *m_phases; }
  CConditionArray& AbortConditions() const { return *m_abortConditions; }
  CUnitOrderArray& AbortOrders() const { return *m_abortOrders; }

  std::string m_orderName;
  std::string m_longDescription;
  std::string m_graphicPiece;
  int m_echelonMask = 0;
  int m_c2Mask = 0;
  int m_bosMask = 0;
  std::string m_spareText;
  int m_noReport = 0;
  int m_excludeBosMask = 0;
  int m_startedAtStart = 0;  // not stored or copied
  // Set on a node's own order when the player opens it for editing; not
  // stored or copied.
  int m_inUse = 0;

 private:
  // Posts a message about the order to the player of a friendly node.
  void Report(CHierarchyPlatoon* platoon, const qor::OrderServices& services, const std::string& title,
              const std::string& body) const;
  // Initiates the first phase (removing a null first entry): 1 when it ran,
  // 0 when it failed, -1 when there was none to initiate.
  int InitiateFirstPhase(CHierarchyPlatoon* platoon, const qor::OrderServices& services);
  // Hands the order down to one node; true when the node took it.
  bool HandDownTo(CHierarchyPlatoon* node, CHierarchyPlatoon* recipients, CHierarchyPlatoon* issuer,
                  int handedCount, const qor::OrderServices& services);

  std::unique_ptr<CUOrdAIOrderDataArray> m_data;  // never null
  // Data a superior order handed over for handing down; not owned.
  std::vector<CUOrdAIOrderData*> m_borrowed;
  std::unique_ptr<CUnitOrderArray> m_phases;           // never null
  std::unique_ptr<CConditionArray> m_abortConditions;  // never null
  std::unique_ptr<CUnitOrderArray> m_abortOrders;      // never null
  std::unique_ptr<CSprite> m_marker;                   // run time only
};

// One step of an AI order: initiate orders run once when it starts, sustain
// orders on every tick until its end conditions are met.
class CUOrdAIOrderPhase : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdAIOrderPhase)
 public:
  CUOrdAIOrderPhase();
  CUOrdAIOrderPhase(const CUOrdAIOrderPhase& src);
  ~CUOrdAIOrderPhase() override;

  // End conditions, initiate orders, sustain orders, name, description.
  void Serialize(CArchive& ar) override;

  int NotifyConditions(int eventBits, int unitIndex, int unitArrayIndex, int side, qor::UnitsComponent* units,
                       int value1, int value2) override;
  int Prepare(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
              const qor::OrderServices& services) override;
  // The sustain orders, then the end test: 0 once the phase has ended.
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int TypeMask() const override { return qor::order_type::kPhase; }
  std::string TypeName() const override { return "AI Order Phase"; }
  void AppendText(std::string& text) const override;
  // Edits a copy in the AI Order Phase Edit dialog; OK replaces the
  // contents by the copy's. `data` is the AI order's data list.
  bool EditWithDialog(CQorDoc* document, CUOrdAIOrderDataArray* data);
  void ClearContents();
  void AssignFrom(const CUOrdAIOrderPhase& other);

  virtual int Initiate(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                       const qor::OrderServices& services);

  CUnitOrderArray& InitiateOrders() const { return *m_initiateOrders; }
  CUnitOrderArray& SustainOrders() const { return *m_sustainOrders; }

  std::string m_phaseName;
  std::string m_longDescription;

 private:
  std::unique_ptr<CUnitOrderArray> m_initiateOrders;  // never null
  std::unique_ptr<CUnitOrderArray> m_sustainOrders;   // never null
};

// A sustain order: applies its hierarchy orders whenever its execute
// conditions are all met.
class CUOrdAIOrderPhaseOrder : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdAIOrderPhaseOrder)
 public:
  CUOrdAIOrderPhaseOrder();
  CUOrdAIOrderPhaseOrder(const CUOrdAIOrderPhaseOrder& src);
  ~CUOrdAIOrderPhaseOrder() override;

  // Execute conditions, hierarchy orders, u16 delete flag, last order text.
  void Serialize(CArchive& ar) override;

  int Prepare(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
              const qor::OrderServices& services) override;
  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int TypeMask() const override { return qor::order_type::kPhaseOrder; }
  std::string TypeName() const override { return "AI Order Phase Order"; }
  void AppendText(std::string& text) const override;
  // Edits a copy in the AI Phase Order Edit dialog; `data` may be null (a
  // phase order outside an AI order).
  bool EditWithDialog(CQorDoc* document, CUOrdAIOrderDataArray* data);
  void ClearContents();
  void AssignFrom(const CUOrdAIOrderPhaseOrder& other);

  CUnitOrderArray& HierarchyOrders() const { return *m_hierarchyOrders; }

  int m_deleteAfterExecution = 0;
  std::string m_lastOrderText;

 private:
  std::unique_ptr<CUnitOrderArray> m_hierarchyOrders;  // never null
};

// Carries one order of any class to the sub-units that its hierarchy name
// and target code select, with named data of the AI order.
class CUOrdAIHierarchyOrder : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdAIHierarchyOrder)
 public:
  CUOrdAIHierarchyOrder();
  // Conditions, name, target code, references and the carried order; the
  // recipients are chosen again.
  CUOrdAIHierarchyOrder(const CUOrdAIHierarchyOrder& src);
  ~CUOrdAIHierarchyOrder() override;

  // Conditions, references, name, u32 carried mask, u16 target code, then the
  // carried order's own fields: its class is the one its mask names.
  void Serialize(CArchive& ar) override;

  int Apply(CUOrdAIOrderDataArray* data, CHierarchyPlatoon* target, CHierarchyPlatoon* issuer,
            const qor::OrderServices& services) override;
  int ReceiveData(CUOrdAIOrderData* datum, CUOrdAIOrderDataArray* data, CHierarchyPlatoon* platoon,
                  const qor::OrderServices& services) override;
  int TypeMask() const override { return qor::order_type::kHierarchyOrder; }
  std::string TypeName() const override { return "AI Hierarchy Order"; }
  void AppendText(std::string& text) const override;
  // Edits a copy in the Hierarchy Order dialog; OK replaces the contents,
  // then with a data list its references are chosen (Cancel there reports
  // false, the dialog's changes kept).
  bool EditWithDialog(CQorDoc* document, CUOrdAIOrderDataArray* data);
  // Lets go of the carried order and conditions and empties the references.
  void Clear();
  void AssignFrom(const CUOrdAIHierarchyOrder& other);
  // The carried order's summary or type name, then its receiver in brackets.
  std::string GetLabel() const;
  // The words of the target code's bits, group after group.
  static std::string DescribeTargetCode(int targetCode);
  // Lets go of the carried order, conditions and references.
  virtual int Initiate();

  CUnitOrder* GetOrder() const { return m_order.get(); }
  void SetOrder(std::unique_ptr<CUnitOrder> order);
  CHierarchyArray* Recipients() const { return m_recipients.get(); }

  std::string m_hierarchyName;  // empty: the whole side
  int m_orderMask = 0;          // the carried order's type mask
  int m_targetCode = 0;
  std::vector<std::string> m_dataReferences;

 private:
  std::unique_ptr<CUnitOrder> m_order;  // null only after Initiate
  std::unique_ptr<CHierarchyArray> m_recipients;
};

// Holds a node at a path node until its units report they have arrived.
class CUOrdConditionalStart : public CUnitOrder {
  QOR_DECLARE_SERIAL(CUOrdConditionalStart)
 public:
  CUOrdConditionalStart() = default;
  CUOrdConditionalStart(int key, int formation) : m_formation(formation), m_key(key) {}
  // Waits for every present unit of the platoon to stop at the end of its
  // current leg.
  CUOrdConditionalStart(int key, int formation, CHierarchyPlatoon* platoon, qor::UnitsComponent* units);
  CUOrdConditionalStart(const CUOrdConditionalStart& src) = default;
  ~CUOrdConditionalStart() override;

  // Conditions, u16 formation flag, u16 key.
  void Serialize(CArchive& ar) override;
  int TypeMask() const override { return qor::order_type::kConditionalStart; }
  std::string TypeName() const override { return "ConditionalStart"; }

  int m_formation = 0;  // the node had a formation order when it was made
  int m_key = -1;       // the path node it waits at
};
