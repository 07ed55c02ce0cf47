#include "common/archive.h"

#include <gtest/gtest.h>

namespace {

class CTestRecord : public CObject {
  QOR_DECLARE_SERIAL(CTestRecord)
 public:
  int m_value = 0;
  void Serialize(CArchive& ar) override { ar.Short(m_value); }
};
QOR_IMPLEMENT_SERIAL(CTestRecord, CObject, 1)

TEST(Archive, SmokeRoundTrip) {
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    CTestRecord r;
    r.m_value = -5;
    ar.WriteObject(&r);
  }
  CArchive in(bytes.data(), bytes.size());
  auto obj = in.ReadObjectOf<CTestRecord>();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->m_value, -5);
}

}  // namespace
