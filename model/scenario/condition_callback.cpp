#include "model/scenario/condition_callback.h"

#include "model/forces/hierarchy_array.h"

QOR_IMPLEMENT_SERIAL(CConditionCallBack, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionCallBackCount, CConditionCallBack, 1)
QOR_IMPLEMENT_SERIAL(CConditionCallBackSnapShot, CConditionCallBackCount, 1)

CConditionCallBack::CConditionCallBack()
    : m_units(std::make_unique<qor::ObArray<CConditionCallBackUnit>>()) {}

CConditionCallBack::CConditionCallBack(const CConditionCallBack &src)
    : CCondition(src), m_filter(src.m_filter), m_percentage(src.m_percentage),
      m_eventMask(src.m_eventMask),
      m_units(std::make_unique<qor::ObArray<CConditionCallBackUnit>>()),
      m_forceSelection(src.m_forceSelection),
      m_hierarchyName(src.m_hierarchyName),
      m_dataReferences(src.m_dataReferences) {
  if (!src.m_units)
    return;
  // A null reference read from a file stays in its place, as it is stored.
  for (const auto &u : *src.m_units)
    m_units->Add(u ? std::make_unique<CConditionCallBackUnit>(*u) : nullptr);
}

CConditionCallBack::~CConditionCallBack() = default;

void CConditionCallBack::Serialize(CArchive &ar) {
  CCondition::Serialize(ar);
  if (!m_units)
    m_units = std::make_unique<qor::ObArray<CConditionCallBackUnit>>();
  m_units->SerializeItems(ar);
  ar.StringArray(m_dataReferences);
  ar.Short(m_filter);
  ar.Short(m_percentage);
  ar.Short(m_eventMask);
  ar.Short(m_forceSelection);
  ar.String(m_hierarchyName);
}

CConditionCallBackCount::~CConditionCallBackCount() = default;

void CConditionCallBackCount::Serialize(CArchive &ar) {
  CConditionCallBack::Serialize(ar);
  ar.Short(m_count);
}

CConditionCallBackSnapShot::~CConditionCallBackSnapShot() = default;
