#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CFormationPlatoonTemplate;
class CFormationCompanyTemplate;
class CPieceArray;

// Dialog 156, the formation template editor: one place of a template at a
// time (an element place; in a company template also a formation line or a
// platoon place), in its Admin or Combat variant, over a copy of the
// template, which the caller takes back after OK. The view paints the
// drawing square from the copy and passes clicks in it to Click.
class CFormationTemplateDialog : public qor::DialogController {
 public:
  enum : int {
    kBack = 1055,
    kNext = 1071,
    kCurrent = 1293,
    kDirection = 1108,
    kMaxLength = 1109,
    kStackOpposite = 1316,
    kLineSpin = 1295,
    kLineNumber = 1296,
    kPlatoonFormation = 1301,
    kChooseFormation = 1300,
    kName = 1087,
    kGraphic = 1037,
    kChooseGraphic = 1294,
    kNato = 1080,
    kSoviet = 1081,
    kInsurgent = 1082,
  };
  enum class Place { kElements, kLines, kPlatoons };
  // Radians to the mils shown and back.
  static constexpr double kRadiansToMils = 1018.5923;
  static constexpr double kMilsToRadians = 0.000981747;

  // A copy of the template; a company template gets the company places.
  CFormationTemplateDialog(const CFormationPlatoonTemplate& source, const CPieceArray* pieces,
                           std::vector<std::string> platoonFormations);
  ~CFormationTemplateDialog() override;

  std::string Caption() const override { return std::string(); }
  // Back, Next and the two choosers.
  bool PressButton(int id) override;
  // A left click at a pixel of the drawing: places the current element or
  // line there. False (nothing changed) outside the square, on a platoon
  // place or with no current place.
  bool Click(int x, int y);

  // The edited copy, which OK leaves with every value taken in.
  const CFormationPlatoonTemplate& Template() const { return *m_template; }
  bool IsCompany() const { return m_company != nullptr; }
  Place CurrentPlace() const { return m_place; }
  bool IsCombat() const { return m_combat; }
  int CurrentIndex() const { return m_index; }
  // "Combat Element 3" and the like.
  std::string PlaceCaption() const;
  // Which controls the current place uses (the others are disabled).
  bool IsControlEnabled(int id) const;

  // --- the drawing square ----------------------------------------------------
  // Half the square's side in pixels; the view sets it before it opens.
  int m_halfWidth = 160;
  // Map units from the centre to the square's edge: 10 platoon, 20 company.
  float HalfExtent() const { return IsCompany() ? 20.0f : 10.0f; }
  float PixelsPerUnit() const { return static_cast<float>(m_halfWidth) / HalfExtent(); }
  // A template point (map units, y upwards) as a pixel of the square.
  void ToPixel(float x, float y, float* px, float* py) const;

  // Shown rounded, halves away from zero.
  static int ToMils(float radians);

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  int LastIndex(Place place) const { return place == Place::kLines ? 9 : 19; }
  // The current place's values into the members and back into the copy.
  void LoadPlace();
  void StorePlace();
  void Move(bool forward);

  std::unique_ptr<CFormationPlatoonTemplate> m_template;
  CFormationCompanyTemplate* m_company = nullptr;  // m_template, when a company's
  std::vector<std::string> m_platoonFormations;
  std::vector<std::string> m_pieceNames;
  const CPieceArray* m_pieces = nullptr;

  Place m_place = Place::kElements;
  bool m_combat = true;
  int m_index = 0;

  // The current place's fields as the controls show them.
  int m_directionMils = 0;
  float m_maxLength = 0.0f;
  bool m_stackOpposite = false;
  int m_lineNumber = 0;
  std::string m_platoonFormation;
  bool m_nato = false, m_soviet = false, m_insurgent = false;
};
