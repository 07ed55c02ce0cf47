#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "common/dialogs/dialog_controller.h"

class CQorDoc;

// The control groups the condition and AI order data dialogs share: the
// mission code and echelon boxes, the BOS boxes, the comparison and the
// obstacle-type boxes, each box standing for one bit of a mask member; the
// radio groups holding one code bit; the hierarchy-name chooser.
namespace qor {

struct MaskBox {
  int id;
  int bit;
  const char* text;
};

// In template order.
extern const std::array<MaskBox, 11> kMissionBoxes;
extern const std::array<MaskBox, 14> kBosBoxes;
extern const std::array<MaskBox, 4> kComparisonBoxes;
extern const std::array<MaskBox, 4> kObstacleBoxes;

constexpr int kFillAllButton = 1321;
constexpr int kHierarchyNameEdit = 1333;
constexpr int kHierarchyNameButton = 1334;

// The check boxes of one group: each box is checked from its bit of the
// mask as the dialog opens, and the mask is rebuilt from the boxes alone.
template <size_t N>
class MaskBoxes {
 public:
  explicit MaskBoxes(const std::array<MaskBox, N>& boxes) : m_boxes(boxes) {}

  void FromMask(int mask) {
    for (size_t i = 0; i < N; ++i) m_checked[i] = (mask & m_boxes[i].bit) != 0;
  }
  int ToMask() const {
    int mask = 0;
    for (size_t i = 0; i < N; ++i) {
      if (m_checked[i]) mask |= m_boxes[i].bit;
    }
    return mask;
  }
  void CheckAll() { m_checked.fill(true); }
  void Exchange(DataExchange& dx) {
    for (size_t i = 0; i < N; ++i) dx.Check(m_boxes[i].id, m_checked[i]);
  }
  const std::array<MaskBox, N>& Boxes() const { return m_boxes; }

 private:
  const std::array<MaskBox, N>& m_boxes;
  std::array<bool, N> m_checked{};
};

using MissionBoxes = MaskBoxes<11>;
using BosBoxes = MaskBoxes<14>;
using ComparisonBoxes = MaskBoxes<4>;
using ObstacleBoxes = MaskBoxes<4>;

// The button of a radio group of `buttons` buttons, button i standing for
// the bit 1 << i: that of the highest such bit set in the code, -1 for none.
int RadioIndexFromCode(int code, int buttons);
// The code a radio group stores: 1 << index, 0 with no button checked.
int CodeFromRadioIndex(int index);

// "Hierarchy Name...": the hierarchy names of the document's units
// (friendly, neutral, enemy) in the list chooser; true when one was chosen
// into `name`. Nothing is offered without a document or without units.
bool ChooseHierarchyName(CQorDoc* document, std::string& name);

}  // namespace qor
