/*
 * Saves and restores one awaited unit with its reported state, so a reloaded wait keeps its
 * progress.
 */
#include "model/scenario/condition_callback_unit.h"

QOR_IMPLEMENT_SERIAL(CConditionCallBackUnit, CObject, 1)

CConditionCallBackUnit::~CConditionCallBackUnit() = default;

void CConditionCallBackUnit::Serialize(CArchive& ar) {
  ar.Short(m_unitIndex);
  ar.Short(m_unitArrayIndex);
  ar.Short(m_side);
  ar.Flag(m_reported);
}
