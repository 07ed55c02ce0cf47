#pragma once

#include <memory>
#include <string>

#include "common/archive.h"
#include "common/object.h"

class CGraphicArray;
class COrder;

// The scenario's operations order: the order document and two overlays of
// map graphics, slot 0 the maneuver graphics and slot 1 the enemy situation
// template. Its record names the files; opening the scenario loads them.
class CQorOpord : public CObject {
  QOR_DECLARE_SERIAL(CQorOpord)
 public:
  CQorOpord();
  ~CQorOpord() override;
  CQorOpord(const CQorOpord&) = delete;
  CQorOpord& operator=(const CQorOpord&) = delete;

  // The record: own file name, order file, overlay 0 file, overlay 1 file.
  void Serialize(CArchive& ar) override;

  // Loads the order, then overlay 0, then overlay 1, each that is named;
  // 0 at the first failure or refusal.
  int ResolveOpord();
  // Reads a new order; replacing a loaded one is asked first. 1 loaded, 0
  // failed or refused.
  int LoadOrder(const std::string& name);
  // Reads overlay graphics into slot 0 or 1; replacing a loaded one is
  // asked first, except when slot 1 is still empty. 1 loaded, 0 failed or
  // refused.
  int LoadOverlay(int slot, const std::string& name);
  void ShowOrder();
  // Closes the order's open window.
  void HideOrder();
  // For a player of the enemy side the two overlays change slots (the file
  // names stay). Non-zero when overlay 1 was present before; 0 when nothing
  // was done.
  int SwapOverlaysForEnemy();

  // --- the builder's file set (qor_opord_file_set.cpp) -----------------------
  // Names the list title + ".opd", the order title + ".ord" (taking the
  // display name) and the graphics title + "_friendly.gra" (slot 0) and
  // title + "_enemy.gra" (slot 1).
  void NameFileSet(const std::string& title, const std::string& displayName);
  // An empty order and two empty graphics arrays, all present.
  void CreateEmptySet();
  // A list picked in an open dialog, then as LoadList; false on Cancel.
  bool OpenList();
  // Reads the ".opd" record (a dialog asking while the name does not open)
  // and the files it names; false on Cancel, for a damaged record
  // (reported; nothing changes) and at the first file not loaded.
  bool LoadList(const std::string& name);
  // The builder's Open Order and Open Graphics: a file picked in an open
  // dialog, asking before it replaces a loaded one. False on Cancel, for a
  // damaged file (reported) and when the replacement is refused.
  bool OpenOrder();
  bool OpenGraphics(int slot);
  // The order or a graphics slot under its own name (asking with
  // `askName`); the stored name follows.
  bool SaveOrder(bool askName);
  bool SaveGraphics(int slot, bool askName);
  // The order, graphics 0 and graphics 1 (each present), then the list
  // record; false at the first not written.
  bool SaveAll(const std::string& listName);
  // The Edit OPORD names applied (qor_opord_file_names.cpp): each changed,
  // non-empty name is loaded into its place without asking (the order by
  // name, the graphics into their slot); an emptied name is ignored. False
  // at the first file not loaded (a damaged one reported), the places
  // before it loaded.
  bool ApplyFileNames(const std::string& order, const std::string& maneuver, const std::string& sitTemp);
  bool HasContent() const { return m_orderPresent || m_overlayPresent[0] || m_overlayPresent[1]; }

  COrder* GetOrder() const { return m_orderPresent ? m_order.get() : nullptr; }
  CGraphicArray* GetOverlay(int slot) const;

  std::string m_fileName = "*.opd";
  std::string m_orderFile;
  std::string m_overlayFile[2];
  int m_orderPresent = 0;
  int m_overlayPresent[2] = {0, 0};

 private:
  std::unique_ptr<COrder> m_order;
  std::unique_ptr<CGraphicArray> m_overlay[2];
};
