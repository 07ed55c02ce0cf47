/*
 * Copies and archives the order conditions for distance, event boxes, elapsed time and path
 * crossing. Each Serialize lets its base class go first and then hands its own fields to the
 * archive one by one, so the sequence of calls is the stored layout and must stay as it is. The
 * hand-written copy constructors decide what happens to owned objects: a force selection is left
 * empty for the next test to rebuild, while a working list or a path is duplicated so that two
 * conditions never share one.
 */
#include "model/scenario/condition_area.h"

#include "model/forces/hierarchy_array.h"
#include "model/orders/node_array.h"
#include "model/scenario/condition_array.h"

QOR_IMPLEMENT_SERIAL(CConditionDistance, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionEventBox, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionCompareEventBoxes, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionAITimeLimit, CConditionTimeLimit, 1)
QOR_IMPLEMENT_SERIAL(CConditionPathIntersectsLine, CCondition, 1)

// --- distance ----------------------------------------------------------------------

CConditionDistance::CConditionDistance(const CConditionDistance& src)
    : CCondition(src),
      m_forceSelection(src.m_forceSelection),
      m_hierarchyName(src.m_hierarchyName),
      m_compare(src.m_compare),
      m_dataReferences(src.m_dataReferences),
      m_referenceX(src.m_referenceX),
      m_referenceY(src.m_referenceY),
      m_threshold(src.m_threshold) {}

CConditionDistance::~CConditionDistance() = default;

// m_selection is left out because IsMetForOrder drops it and selects the force again on each test
// that gets as far as resolving references.
void CConditionDistance::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.StringArray(m_dataReferences);
  ar.Short(m_forceSelection);
  ar.String(m_hierarchyName);
  ar.Short(m_compare);
  ar.Float(m_referenceX);
  ar.Float(m_referenceY);
  ar.Float(m_threshold);
}

// --- event box ---------------------------------------------------------------------

CConditionEventBox::CConditionEventBox(const CConditionEventBox& src)
    : CCondition(src),
      m_box(src.m_box),
      m_name(src.m_name),
      m_threshold(src.m_threshold),
      m_detects(src.m_detects),
      m_ellipse(src.m_ellipse),
      m_option(src.m_option),
      m_forceSelection(src.m_forceSelection),
      m_hierarchyName(src.m_hierarchyName),
      m_bosFilter(src.m_bosFilter),
      m_dataReferences(src.m_dataReferences),
      m_compare(src.m_compare),
      m_lastCount(src.m_lastCount) {}

CConditionEventBox::~CConditionEventBox() = default;

// The stored order is not the declaration order: m_detects, for instance, comes before m_threshold
// here. Follow this sequence, not the header's, when changing either.
void CConditionEventBox::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.StringArray(m_dataReferences);
  ar.Long(m_box.left);
  ar.Long(m_box.top);
  ar.Long(m_box.right);
  ar.Long(m_box.bottom);
  ar.String(m_name);
  ar.Flag(m_detects);
  ar.Short(m_threshold);
  ar.Flag(m_ellipse);
  ar.Flag(m_option);
  ar.Short(m_forceSelection);
  ar.String(m_hierarchyName);
  ar.Short(m_bosFilter);
  ar.Short(m_compare);
}

// --- compare event boxes -------------------------------------------------------------

CConditionCompareEventBoxes::CConditionCompareEventBoxes() : m_working(std::make_unique<CConditionArray>()) {}

// Dereferences src.m_working without a test, which relies on each constructor allocating a list
// and on IsMetForOrder only ever replacing it with a new one.
CConditionCompareEventBoxes::CConditionCompareEventBoxes(const CConditionCompareEventBoxes& src)
    : CCondition(src),
      m_working(std::make_unique<CConditionArray>(*src.m_working)),
      m_referenceName(src.m_referenceName),
      m_compare(src.m_compare),
      m_boxNames(src.m_boxNames) {}

// Has to be defined here: the header only forward-declares CConditionArray, and unique_ptr needs
// the complete type to delete it.
CConditionCompareEventBoxes::~CConditionCompareEventBoxes() = default;

void CConditionCompareEventBoxes::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.StringArray(m_boxNames);
  // In place, within the archive's nesting limit: a working list may hold
  // further compare conditions.
  ar.SerializeInline(*m_working);
  ar.String(m_referenceName);
  ar.Short(m_compare);
}

// --- AI time limit -------------------------------------------------------------------

CConditionAITimeLimit::~CConditionAITimeLimit() = default;

// The names come last here, after everything the base stores, whereas the other conditions put
// them directly after the CCondition part.
void CConditionAITimeLimit::Serialize(CArchive& ar) {
  CConditionTimeLimit::Serialize(ar);
  ar.StringArray(m_dataReferences);
}

// --- path intersects line ------------------------------------------------------------

CConditionPathIntersectsLine::CConditionPathIntersectsLine() : m_path(std::make_unique<CNodeArray>()) {}

// The path gets its own copy. m_values is listed element by element because an array member cannot
// be initialised from another array.
CConditionPathIntersectsLine::CConditionPathIntersectsLine(const CConditionPathIntersectsLine& src)
    : CCondition(src),
      m_dataReferences(src.m_dataReferences),
      m_path(std::make_unique<CNodeArray>(*src.m_path)),
      m_values{src.m_values[0], src.m_values[1], src.m_values[2], src.m_values[3]} {}

CConditionPathIntersectsLine::~CConditionPathIntersectsLine() = default;

void CConditionPathIntersectsLine::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.StringArray(m_dataReferences);
  ar.SerializeInline(*m_path);
  // No count goes with the values, so the array's length of four is itself part of the layout.
  for (int& v : m_values) ar.Long(v);
}
