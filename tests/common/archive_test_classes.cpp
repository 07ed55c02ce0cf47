/*
 * Registers the six test classes under schema 1 and gives CArRecord its field order and its
 * equality, which the round-trip tests use to compare loaded records with stored ones.
 */
#include "tests/common/archive_test_classes.h"

QOR_IMPLEMENT_SERIAL(CArRecord, CObject, 1)
QOR_IMPLEMENT_SERIAL(CArSmall, CObject, 1)
QOR_IMPLEMENT_SERIAL(CArOther, CObject, 1)
QOR_IMPLEMENT_SERIAL(CArDerived, CArSmall, 1)
QOR_IMPLEMENT_SERIAL(CArNode, CObject, 1)
QOR_IMPLEMENT_SERIAL(CArList, CObject, 1)

void CArRecord::Serialize(CArchive& ar) {
  // These calls serve both storing and loading, so their order is the byte layout the tests spell
  // out.
  ar.Short(m_short);
  ar.Flag(m_flag);
  ar.Long(m_long);
  ar.Float(m_float);
  ar.String(m_text);
  ar.Time(m_time);
  ar.Span(m_span);
  ar.Point(m_point);
  ar.Rect(m_rect);
  ar.StringArray(m_strings);
  ar.WordArray(m_words);
}

bool CArRecord::operator==(const CArRecord& o) const {
  // Floats are compared exactly, since a round trip must not change them.
  return m_short == o.m_short && m_flag == o.m_flag && m_long == o.m_long && m_float == o.m_float &&
         m_text == o.m_text && m_time == o.m_time && m_span == o.m_span && m_point == o.m_point &&
         m_rect == o.m_rect && m_strings == o.m_strings && m_words == o.m_words;
}
