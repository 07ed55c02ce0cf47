#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"

class CPieceArray;

// A named platoon layout: where each of up to 20 elements stands around the
// formation's reference point, in units of the formation's spacing (x to
// the right, y ahead), and which way it faces (radians), given once for the
// combat and once for the admin elements.
class CFormationPlatoonTemplate : public CObject {
  QOR_DECLARE_SERIAL(CFormationPlatoonTemplate)
 public:
  static constexpr int kPlaces = 20;
  // The kinds are the hierarchy's unit sizes of platoon and company.
  static constexpr int kPlatoonKind = 2;
  static constexpr int kCompanyKind = 4;

  CFormationPlatoonTemplate() = default;
  // Every field of the source (its platoon fields for a company source).
  CFormationPlatoonTemplate(const CFormationPlatoonTemplate& src);
  CFormationPlatoonTemplate& operator=(const CFormationPlatoonTemplate&) = default;
  ~CFormationPlatoonTemplate() override;

  // Per place the admin x, y, direction and combat x, y, direction; the
  // name; the doctrine bits as 16 bits; the marker piece name.
  void Serialize(CArchive& ar) override;

  virtual int GetKind() const { return kPlatoonKind; }
  // The places, name, doctrines and marker of `src`.
  virtual void CopyFrom(const CFormationPlatoonTemplate* src);
  // The builder's template editor over a copy of this template (of either
  // kind); OK takes every value of the copy. `platoonFormations` are the
  // names a company's platoon places may choose.
  bool Edit(const CPieceArray* pieces, const std::vector<std::string>& platoonFormations);

  std::array<float, kPlaces> m_adminX{};
  std::array<float, kPlaces> m_adminY{};
  std::array<float, kPlaces> m_adminDirection{};
  std::array<float, kPlaces> m_combatX{};
  std::array<float, kPlaces> m_combatY{};
  std::array<float, kPlaces> m_combatDirection{};
  std::string m_name;
  int m_commandAndControl = 0;  // 1 NATO, 2 Soviet, 4 Insurgent; 0 none
  std::string m_markerPieceName;
};

// A company layout: the platoon places for the company's own elements, up
// to 10 formation lines and 20 platoon slots, for admin and for combat.
class CFormationCompanyTemplate : public CFormationPlatoonTemplate {
  QOR_DECLARE_SERIAL(CFormationCompanyTemplate)
 public:
  static constexpr int kLines = 10;
  static constexpr int kSlots = 20;

  CFormationCompanyTemplate() = default;
  // Every field of the source, the formation names included.
  CFormationCompanyTemplate(const CFormationCompanyTemplate& src);
  CFormationCompanyTemplate& operator=(const CFormationCompanyTemplate&) = default;
  ~CFormationCompanyTemplate() override;

  // The platoon fields, then per line the admin and combat line values,
  // then per slot the admin and combat line and formation.
  void Serialize(CArchive& ar) override;
  int GetKind() const override { return kCompanyKind; }
  // A company source also gives its lines and slots.
  void CopyFrom(const CFormationPlatoonTemplate* src) override;

  std::array<float, kLines> m_adminLineX{};
  std::array<float, kLines> m_adminLineY{};
  std::array<float, kLines> m_adminLineDirection{};
  std::array<float, kLines> m_adminLineMaxLength{};  // metres
  std::array<int, kLines> m_adminLineStackOpposite{};
  std::array<float, kLines> m_combatLineX{};
  std::array<float, kLines> m_combatLineY{};
  std::array<float, kLines> m_combatLineDirection{};
  std::array<float, kLines> m_combatLineMaxLength{};
  std::array<int, kLines> m_combatLineStackOpposite{};
  std::array<int, kSlots> m_adminSlotLine{};
  std::array<std::string, kSlots> m_adminSlotFormation;
  std::array<int, kSlots> m_combatSlotLine{};
  std::array<std::string, kSlots> m_combatSlotFormation;
};

// The scenario's templates, platoon and company mixed in file order. Every
// look-up takes the first match in that order.
class CFormationTemplateArray : public CObject, public qor::ObArray<CFormationPlatoonTemplate> {
  QOR_DECLARE_SERIAL(CFormationTemplateArray)
 public:
  CFormationTemplateArray() = default;
  // The file name and a copy of every template by its kind.
  CFormationTemplateArray(const CFormationTemplateArray& src);
  CFormationTemplateArray& operator=(const CFormationTemplateArray&) = delete;
  ~CFormationTemplateArray() override;

  // The templates as an object array, then the file name.
  void Serialize(CArchive& ar) override { SerializeItemsAndName(ar, m_fileName); }
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);

  // The list index of the first template of that name with its kind in
  // *kind; -1 when none, -99 (kind untouched) for the empty name.
  int FindIndexByName(const std::string& name, int* kind) const;
  // The first template of that name (the empty name included), or null.
  CFormationPlatoonTemplate* FindByName(const std::string& name) const;
  // Appends the names of the templates of one kind whose doctrines suit
  // the filter (0: only those without; positive: sharing a bit; negative:
  // sharing a bit or without). With `rename`, "Company" reads "Battalion"
  // and then "Platoon" reads "Company". Always 1.
  int ListNames(int kind, std::vector<std::string>* out, int commandAndControl, bool rename) const;
  // The position of the name in the list ListNames makes; -1 for the empty
  // or an unlisted name, -99 for "Support By Fire" (the support-by-fire
  // area formation).
  int GetListIndex(const std::string& name, int kind, int commandAndControl) const;

  // --- the builder's template commands ---------------------------------------
  // The templates of a kind (2 platoon, 4 company).
  int CountOfKind(int kind) const;
  // The list chooser over the names of the kind (filtered as ListNames)
  // and the three area formations; the chosen name, empty on Cancel.
  std::string ChooseFormationName(int kind, int commandAndControl) const;
  // A new template of the kind through the editor, appended on OK under a
  // name no other template has (a used name reopens the editor).
  bool CreateTemplate(int kind, const CPieceArray* pieces);
  // A template of the kind, chosen from the list, through the editor.
  bool EditTemplate(int kind, const CPieceArray* pieces);
  // A copy of a chosen template under a new unused name, appended.
  bool CopyTemplate(int kind);
  // A chosen template of the kind removed.
  bool DeleteTemplate(int kind);

  std::string m_fileName;

 private:
  // The names of the kind in list order and the chooser over them; the
  // template chosen when it has the kind, else null.
  CFormationPlatoonTemplate* ChooseTemplate(int kind, const std::string& prompt) const;
  std::vector<std::string> PlatoonFormationNames() const;
};

// The formation names offered after the templates: no formation, and the
// two area formations.
const std::vector<std::string>& FixedFormationNames();

// Reads a fresh list from a ".frm" file of the data folder, asking for
// another file while the name does not open. 1 when read (the list's file
// name is the one opened), 0 when the user gave up. A damaged file throws
// qor::ArchiveError; the list is then left as it was.
int LoadFormationTemplateFile(CFormationTemplateArray* list, const std::string& fileName);
