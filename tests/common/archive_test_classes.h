#pragma once

// Persistent classes the archive tests write and read. Their names are part
// of the bytes the tests expect.

#include <string>
#include <vector>

#include "common/archive.h"

// A record with a field of every kind.
class CArRecord : public CObject {
  QOR_DECLARE_SERIAL(CArRecord)
 public:
  int m_short = 0;
  bool m_flag = false;
  int32_t m_long = 0;
  float m_float = 0.0f;
  std::string m_text;
  CTime m_time;
  CTimeSpan m_span;
  CPoint m_point;
  CRect m_rect;
  std::vector<std::string> m_strings;
  std::vector<uint16_t> m_words;

  void Serialize(CArchive& ar) override;
  bool operator==(const CArRecord& o) const;
};

// A record with one 16-bit field, for byte-exact arrays.
class CArSmall : public CObject {
  QOR_DECLARE_SERIAL(CArSmall)
 public:
  int m_value = 0;
  void Serialize(CArchive& ar) override { ar.Short(m_value); }
};

// Another class, for the wrong-class check.
class CArOther : public CObject {
  QOR_DECLARE_SERIAL(CArOther)
 public:
  int32_t m_value = 0;
  void Serialize(CArchive& ar) override { ar.Long(m_value); }
};

// A record that derives from another: the base's fields come first.
class CArDerived : public CArSmall {
  QOR_DECLARE_SERIAL(CArDerived)
 public:
  float m_extra = 0.0f;
  void Serialize(CArchive& ar) override {
    CArSmall::Serialize(ar);
    ar.Float(m_extra);
  }
};

// A tree node owning its children, for nesting.
class CArNode : public CObject {
  QOR_DECLARE_SERIAL(CArNode)
 public:
  qor::ObArray<CArNode> m_children;
  void Serialize(CArchive& ar) override { m_children.SerializeItems(ar); }
};

// A list file: an inline header record, the object array, then its name.
class CArList : public CObject {
  QOR_DECLARE_SERIAL(CArList)
 public:
  CArSmall m_header;
  qor::ObArray<CArRecord> m_records;
  std::string m_name;
  void Serialize(CArchive& ar) override {
    ar.SerializeInline(m_header);
    m_records.SerializeItems(ar);
    ar.String(m_name);
  }
};
