#include "common/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "common/testing/round_trip.h"
#include "tests/common/archive_test_classes.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The class record of a class's first use: 0xFFFF, schema 1, name length, name.
Bytes NewClass(const std::string& name) {
  return Cat({{0xFF, 0xFF, 0x01, 0x00, static_cast<uint8_t>(name.size()), 0x00}, Text(name)});
}

template <class Fn>
Bytes Store(Fn write) {
  Bytes bytes;
  CArchive ar(&bytes, "test");
  write(ar);
  return bytes;
}

std::unique_ptr<CArSmall> Small(int v) {
  auto p = std::make_unique<CArSmall>();
  p->m_value = v;
  return p;
}

TEST(ArchiveBytes, StringLengthForms) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      // 0xFFFE as a 16-bit length marks a wide string, so from there on the
      // 32-bit form is used.
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string s(c.length, 'x');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('a' + i % 26);
    Bytes bytes = Store([&](CArchive& ar) { ar.WriteString(s); });
    EXPECT_EQ(bytes, Cat({c.prefix, Text(s)}));
    CArchive in(bytes.data(), bytes.size());
    EXPECT_EQ(in.ReadString(), s);
    EXPECT_EQ(in.BytesLeft(), 0u);
  }
}

TEST(ArchiveBytes, WideStringIsNarrowed) {
  // 0xFF 0xFFFE, then a length of 3 and three 16-bit characters.
  const Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'O', 0x00, 0xE9, 0x00, 0x3A, 0x04};
  CArchive in(bytes.data(), bytes.size());
  EXPECT_EQ(in.ReadString(), "O\xE9?");
}

TEST(ArchiveBytes, CountForms) {
  struct Case {
    uint32_t count;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
    EXPECT_EQ(bytes, c.bytes);
    // Reading needs the elements to be there: give each one byte.
    bytes.resize(bytes.size() + c.count);
    CArchive in(bytes.data(), bytes.size());
    EXPECT_EQ(in.ReadCount(1), c.count);
  }
}

TEST(ArchiveBytes, WordArrayOfAtLeast0xFFFFWords) {
  std::vector<uint16_t> words(0xFFFF);
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(i * 7);
  Bytes bytes = Store([&](CArchive& ar) { ar.WordArray(words); });
  ASSERT_EQ(bytes.size(), 6u + 2u * 0xFFFF);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(bytes[8], 7);
  std::vector<uint16_t> back;
  CArchive in(bytes.data(), bytes.size());
  in.WordArray(back);
  EXPECT_EQ(back, words);
}

TEST(ArchiveBytes, FieldsAreLittleEndianWithoutPadding) {
  CArRecord r;
  r.m_short = -2;
  r.m_flag = true;
  r.m_long = 0x01020304;
  r.m_float = 1.0f;
  r.m_text = "ab";
  r.m_time = CTime(0x11223344);
  r.m_span = CTimeSpan(90061);
  r.m_point = {5, -1};
  r.m_rect = {1, 2, 3, 4};
  r.m_strings = {"x", ""};
  r.m_words = {0x1234};
  Bytes bytes = Store([&](CArchive& ar) { r.Serialize(ar); });
  const Bytes expected = {
      0xFE, 0xFF,                                      // short -2
      0x01, 0x00,                                      // flag
      0x04, 0x03, 0x02, 0x01,                          // long
      0x00, 0x00, 0x80, 0x3F,                          // 1.0f
      0x02, 'a',  'b',                                 // string
      0x44, 0x33, 0x22, 0x11,                          // time
      0xCD, 0x5F, 0x01, 0x00,                          // span 90061 s
      0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // point
      0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  // rect
      0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,  //
      0x02, 0x00, 0x01, 'x',  0x00,                    // string array
      0x01, 0x00, 0x34, 0x12,                          // word array
  };
  EXPECT_EQ(bytes, expected);
}

TEST(ArchiveBytes, ShortsAndFlagsAsTheyAreRead) {
  // Integers are kept as 16 bits and read back sign-extended; any non-zero
  // flag reads as set.
  const Bytes bytes = {0x70, 0x11, 0x00, 0x80, 0x07, 0x00};
  CArchive in(bytes.data(), bytes.size());
  int a = 0, b = 0;
  bool flag = false;
  in.Short(a);
  in.Short(b);
  in.Flag(flag);
  EXPECT_EQ(a, 0x1170);
  EXPECT_EQ(b, -32768);
  EXPECT_TRUE(flag);
  int wide = 70000;
  Bytes stored = Store([&](CArchive& ar) { ar.Short(wide); });
  EXPECT_EQ(stored, (Bytes{0x70, 0x11}));
}

TEST(ArchiveBytes, ThreeObjectsOfOneClassWriteTheClassOnce) {
  std::vector<std::unique_ptr<CArSmall>> items;
  for (int v : {10, 11, 12}) items.push_back(Small(v));
  Bytes bytes = Store([&](CArchive& ar) { qor::WriteObjects(ar, items); });
  // Index 1 is the class, 2..4 the objects.
  const Bytes expected =
      Cat({{0x03, 0x00}, NewClass("CArSmall"), {10, 0x00}, {0x01, 0x80, 11, 0x00}, {0x01, 0x80, 12, 0x00}});
  EXPECT_EQ(bytes, expected);

  CArchive in(bytes.data(), bytes.size());
  auto back = qor::ReadObjects<CArSmall>(in);
  ASSERT_EQ(back.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back[static_cast<size_t>(i)]->m_value, 10 + i);
}

TEST(ArchiveBytes, RepeatedObjectIsItsIndexAndNullIsZero) {
  CArSmall a;
  a.m_value = 7;
  CArOther b;
  b.m_value = 9;
  Bytes bytes = Store([&](CArchive& ar) {
    ar.WriteCount(5);
    ar.WriteObject(&a);
    ar.WriteObject(&b);
    ar.WriteObject(&a);
    ar.WriteObject(nullptr);
    ar.WriteObject(&b);
  });
  // CArSmall 1, a 2, CArOther 3, b 4.
  const Bytes expected = Cat({{0x05, 0x00},
                              NewClass("CArSmall"),
                              {7, 0x00},
                              NewClass("CArOther"),
                              {9, 0x00, 0x00, 0x00},
                              {0x02, 0x00},
                              {0x00, 0x00},
                              {0x04, 0x00}});
  EXPECT_EQ(bytes, expected);
}

TEST(ArchiveBytes, NullElementsLoadAsNull) {
  std::vector<std::unique_ptr<CArSmall>> items;
  items.push_back(nullptr);
  items.push_back(Small(3));
  items.push_back(nullptr);
  Bytes bytes = Store([&](CArchive& ar) { qor::WriteObjects(ar, items); });
  EXPECT_EQ(bytes, Cat({{0x03, 0x00, 0x00, 0x00}, NewClass("CArSmall"), {0x03, 0x00, 0x00, 0x00}}));
  CArchive in(bytes.data(), bytes.size());
  auto back = qor::ReadObjects<CArSmall>(in);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], nullptr);
  ASSERT_NE(back[1], nullptr);
  EXPECT_EQ(back[1]->m_value, 3);
  EXPECT_EQ(back[2], nullptr);
}

// `fillers` objects of CArSmall take indices 2..fillers+1 after the class at
// 1; then CArOther takes fillers+2 and its first object fillers+3.
Bytes StoreFillersThenOthers(size_t fillers, std::vector<std::unique_ptr<CArSmall>>& small,
                             std::vector<std::unique_ptr<CArOther>>& other) {
  small.clear();
  other.clear();
  for (size_t i = 0; i < fillers; ++i) small.push_back(Small(0));
  for (int i = 0; i < 2; ++i) other.push_back(std::make_unique<CArOther>());
  return Store([&](CArchive& ar) {
    qor::WriteObjects(ar, small);
    qor::WriteObjects(ar, other);
    ar.WriteObject(small.front().get());  // index 2
    ar.WriteObject(other.back().get());   // index fillers + 4
  });
}

TEST(ArchiveBytes, BigClassAndObjectIndices) {
  struct Case {
    size_t fillers;
    Bytes secondOtherTag;  // the class tag of the second CArOther
    Bytes lastReference;   // the reference to the second CArOther
  };
  const Case cases[] = {
      // Class at 0x7FFE: still 0x8000 | index; object at 0x8000: big form.
      {0x7FFC, {0xFE, 0xFF}, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}},
      // Class at 0x7FFF: 0x7FFF then 0x80000000 | index.
      {0x7FFD, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}, {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}},
      // Object at 0x7FFE: still 16 bits.
      {0x7FFA, {0xFC, 0xFF}, {0xFE, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillers);
    std::vector<std::unique_ptr<CArSmall>> small;
    std::vector<std::unique_ptr<CArOther>> other;
    Bytes bytes = StoreFillersThenOthers(c.fillers, small, other);
    const size_t othersAt = 2 + NewClass("CArSmall").size() + 2 * c.fillers + 2 * (c.fillers - 1);
    const Bytes others =
        Cat({{0x02, 0x00}, NewClass("CArOther"), {0, 0, 0, 0}, c.secondOtherTag, {0, 0, 0, 0}});
    ASSERT_EQ(bytes.size(), othersAt + others.size() + 2 + c.lastReference.size());
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(othersAt),
                    bytes.begin() + static_cast<long>(othersAt + others.size())),
              others);
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(c.lastReference.size()) - 2, bytes.end()),
              Cat({{0x02, 0x00}, c.lastReference}));

    // The two arrays read back, big class tags included.
    CArchive in(bytes.data(), bytes.size());
    EXPECT_EQ(qor::ReadObjects<CArSmall>(in).size(), c.fillers);
    auto back = qor::ReadObjects<CArOther>(in);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NE(back[1], nullptr);
  }
}

TEST(ArchiveBytes, DerivedClassIsAcceptedWhereItsBaseIsExpected) {
  std::vector<std::unique_ptr<CArSmall>> items;
  auto d = std::make_unique<CArDerived>();
  d->m_value = 4;
  d->m_extra = 2.5f;
  items.push_back(std::move(d));
  items.push_back(Small(5));
  Bytes bytes = Store([&](CArchive& ar) { qor::WriteObjects(ar, items); });
  EXPECT_EQ(bytes, Cat({{0x02, 0x00},
                        NewClass("CArDerived"),
                        {4, 0, 0x00, 0x00, 0x20, 0x40},
                        NewClass("CArSmall"),
                        {5, 0}}));
  CArchive in(bytes.data(), bytes.size());
  auto back = qor::ReadObjects<CArSmall>(in);
  ASSERT_EQ(back.size(), 2u);
  ASSERT_EQ(back[0]->GetRuntimeClass(), &CArDerived::kClass);
  EXPECT_EQ(static_cast<CArDerived*>(back[0].get())->m_extra, 2.5f);
  EXPECT_EQ(back[1]->GetRuntimeClass(), &CArSmall::kClass);
}

// A table of records of every field kind, some larger than the file buffer.
std::vector<std::unique_ptr<CArRecord>> SampleRecords() {
  std::vector<std::unique_ptr<CArRecord>> out;
  for (int i = 0; i < 12; ++i) {
    auto r = std::make_unique<CArRecord>();
    r->m_short = i % 2 ? -i * 1000 : i;
    r->m_flag = i % 3 == 0;
    r->m_long = -70000 * i;
    r->m_float = i * 0.1f - 0.35f;
    r->m_text = std::string(
                    "r\xE9"
                    "cord ") +
                std::to_string(i);
    if (i == 4) r->m_text = std::string(5000, 'L');      // beyond one buffer
    if (i == 7) r->m_text = std::string(70000, '\xC9');  // 32-bit length, many buffers
    r->m_time = CTime(1999, 2, 28, 23, 59, i);
    r->m_span = CTimeSpan(i * 3661);
    r->m_point = {i, -i};
    r->m_rect = {i, i + 1, i + 20, i + 30};
    for (int k = 0; k < i; ++k)
      r->m_strings.push_back(std::string(static_cast<size_t>(k * 100), static_cast<char>('a' + k)));
    for (int k = 0; k < i * 600; ++k) r->m_words.push_back(static_cast<uint16_t>(k * 13 + i));
    out.push_back(std::move(r));
  }
  out.insert(out.begin() + 5, nullptr);
  return out;
}

void ExpectSameRecords(const std::vector<std::unique_ptr<CArRecord>>& a,
                       const std::vector<std::unique_ptr<CArRecord>>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(a[i] == nullptr, b[i] == nullptr);
    if (a[i]) {
      EXPECT_TRUE(*a[i] == *b[i]);
    }
  }
}

TEST(ArchiveRoundTrip, TableOfRecordsThroughMemoryAndFile) {
  auto records = SampleRecords();
  Bytes memory = Store([&](CArchive& ar) { qor::WriteObjects(ar, records); });
  ASSERT_GT(memory.size(), 3 * CArchive::kBufferSize);

  {
    CArchive in(memory.data(), memory.size());
    ExpectSameRecords(records, qor::ReadObjects<CArRecord>(in));
    EXPECT_EQ(in.BytesLeft(), 0u);
  }

  qor::testing::TempDir dir;
  const auto path = dir.path() / "records.dat";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    {
      CArchive ar(f, CArchive::store, "records.dat");
      qor::WriteObjects(ar, records);
      ar.Close();
    }
    std::fclose(f);
  }
  EXPECT_EQ(qor::testing::ReadBytes(path), memory);

  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  {
    CArchive in(f, CArchive::load, "records.dat");
    ExpectSameRecords(records, qor::ReadObjects<CArRecord>(in));
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(in.Position(), memory.size());
  }
  std::fclose(f);
}

// A file loaded while another is being loaded on the same thread (a list
// that names another list) reads through its own buffer: neither disturbs
// the other, and a third load after both reads as well.
TEST(ArchiveRoundTrip, FileLoadedInsideAnotherLoad) {
  qor::testing::TempDir dir;
  auto write = [&](const char* name, int first, int count) {
    Bytes bytes = Store([&](CArchive& ar) {
      for (int i = 0; i < count; ++i) ar.WriteInt32(first + i);
    });
    qor::testing::WriteBytes(dir.path() / name, bytes);
    return dir.path() / name;
  };
  // Both larger than one buffer, so that each refills while the other is open.
  const int n = 200000;
  const auto outerPath = write("outer.dat", 0, n);
  const auto innerPath = write("inner.dat", 1000000, n);
  std::FILE* outerFile = std::fopen(outerPath.c_str(), "rb");
  std::FILE* innerFile = std::fopen(innerPath.c_str(), "rb");
  ASSERT_NE(outerFile, nullptr);
  ASSERT_NE(innerFile, nullptr);
  {
    CArchive outer(outerFile, CArchive::load, "outer.dat");
    EXPECT_EQ(outer.ReadInt32(), 0);
    {
      CArchive inner(innerFile, CArchive::load, "inner.dat");
      for (int i = 1; i < n; ++i) {
        ASSERT_EQ(outer.ReadInt32(), i);
        ASSERT_EQ(inner.ReadInt32(), 1000000 + i - 1);
      }
      EXPECT_EQ(inner.ReadInt32(), 1000000 + n - 1);
      EXPECT_EQ(inner.BytesLeft(), 0u);
    }
    EXPECT_EQ(outer.BytesLeft(), 0u);
  }
  std::fclose(innerFile);
  std::fclose(outerFile);

  std::FILE* again = std::fopen(innerPath.c_str(), "rb");
  ASSERT_NE(again, nullptr);
  {
    CArchive in(again, CArchive::load, "inner.dat");
    for (int i = 0; i < n; ++i) ASSERT_EQ(in.ReadInt32(), 1000000 + i);
    EXPECT_THROW(in.ReadInt32(), qor::ArchiveError);
  }
  std::fclose(again);
}

TEST(ArchiveRoundTrip, FailedWriteIsReportedOnClose) {
  std::FILE* f = std::fopen("/dev/full", "wb");
  if (f == nullptr) GTEST_SKIP() << "no /dev/full";
  {
    CArchive ar(f, CArchive::store, "full.dat");
    ar.WriteString(std::string(3 * CArchive::kBufferSize, 'x'));
    try {
      ar.Close();
      ADD_FAILURE() << "closed without error";
    } catch (const qor::ArchiveError& e) {
      EXPECT_EQ(e.kind(), qor::ArchiveError::Kind::WriteFailed);
      EXPECT_EQ(e.file(), "full.dat");
    }
  }
  std::fclose(f);
}

TEST(ArchiveRoundTrip, ListWithInlineHeaderAndName) {
  CArList list;
  list.m_header.m_value = 3;
  list.m_name = "Lists\\Main.wep";
  for (auto& r : SampleRecords()) list.m_records.Add(std::move(r));
  Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(&list); });
  // The header is inline (no class record) right after the list's own.
  const Bytes head = NewClass("CArList");
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size()) + 4),
            Cat({head, {3, 0, 13, 0}}));
  EXPECT_EQ(Bytes(bytes.end() - 15, bytes.end()), Cat({{14}, Text("Lists\\Main.wep")}));

  CArchive in(bytes.data(), bytes.size());
  auto back = in.ReadObjectOf<CArList>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_header.m_value, 3);
  EXPECT_EQ(back->m_name, list.m_name);
  ExpectSameRecords(list.m_records.Elements(), back->m_records.Elements());
}

// Elements of several classes in turn, each named again by its class index
// after others came between. Fifteen objects after the first class record
// put the second at index 17, so their tags share the low bits by which
// classes read before are kept: each takes the other's place in turn.
TEST(ArchiveRoundTrip, ClassesNamedAgainInTurn) {
  std::vector<std::unique_ptr<CObject>> items;
  for (int i = 0; i < 15; ++i) items.push_back(Small(i));
  for (int i = 0; i < 30; ++i) {
    auto d = std::make_unique<CArDerived>();
    d->m_value = 100 + i;
    d->m_extra = 0.5f * static_cast<float>(i);
    items.push_back(std::move(d));
    items.push_back(Small(200 + i));
    if (i % 3 == 0) items.push_back(nullptr);
    auto o = std::make_unique<CArOther>();
    o->m_value = -70000 * i;
    items.push_back(std::move(o));
  }
  Bytes bytes = Store([&](CArchive& ar) { qor::WriteObjects(ar, items); });
  // The premise: the derived class's record comes after the fifteen smalls
  // (count 2, record 6 + 8, then 2 + 2 each) and later tags name it as 0x8011.
  const size_t derivedAt = 2 + 14 + 15 * 2 + 2 * 14;
  ASSERT_EQ(Bytes(bytes.begin() + derivedAt, bytes.begin() + derivedAt + 6 + 10), NewClass("CArDerived"));
  const Bytes derivedTag = {0x11, 0x80};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), derivedTag.begin(), derivedTag.end()), bytes.end());

  CArchive in(bytes.data(), bytes.size());
  auto back = qor::ReadObjects<CObject>(in);
  ASSERT_EQ(back.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(items[i] == nullptr, back[i] == nullptr);
    if (!items[i]) continue;
    ASSERT_EQ(back[i]->GetRuntimeClass(), items[i]->GetRuntimeClass());
    if (auto* d = dynamic_cast<CArDerived*>(items[i].get())) {
      EXPECT_EQ(static_cast<CArDerived&>(*back[i]).m_value, d->m_value);
      EXPECT_EQ(static_cast<CArDerived&>(*back[i]).m_extra, d->m_extra);
    } else if (auto* s = dynamic_cast<CArSmall*>(items[i].get())) {
      EXPECT_EQ(static_cast<CArSmall&>(*back[i]).m_value, s->m_value);
    } else {
      EXPECT_EQ(static_cast<CArOther&>(*back[i]).m_value, static_cast<CArOther&>(*items[i]).m_value);
    }
  }
  EXPECT_EQ(in.BytesLeft(), 0u);

  // A class read before is still checked against what each element may be:
  // the second CArOther, named by its index, is refused where a small must
  // stand, with the offset of the tag read.
  CArchive strict(bytes.data(), bytes.size(), "turns.dat");
  strict.ReadCount(2);
  // The fifteen smalls, then derived, small, null, other, derived, small.
  for (int i = 0; i < 21; ++i) strict.ReadObject(&CObject::kClass);
  const uint64_t otherAt = strict.Position();
  ASSERT_EQ(Bytes(bytes.begin() + static_cast<long>(otherAt), bytes.begin() + static_cast<long>(otherAt) + 2),
            Bytes({0x14, 0x80}));
  try {
    strict.ReadObject(&CArSmall::kClass);
    FAIL() << "CArOther read where a small must stand";
  } catch (const qor::ArchiveError& e) {
    EXPECT_EQ(e.kind(), qor::ArchiveError::Kind::WrongClass);
    EXPECT_EQ(e.offset(), otherAt + 2);
  }
}

TEST(ArchiveRoundTrip, EveryRegisteredClass) {
  EXPECT_GE(CRuntimeClass::All().size(), 6u);
  EXPECT_EQ(qor::testing::ClassesFailingRoundTrip(), std::vector<std::string>{});
}

TEST(ArchiveRoundTrip, RegistryFindsClassesByExactName) {
  EXPECT_EQ(CRuntimeClass::FromName("CArRecord"), &CArRecord::kClass);
  EXPECT_EQ(CRuntimeClass::FromName("carrecord"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CArRecor"), nullptr);
  EXPECT_TRUE(CArDerived::kClass.IsDerivedFrom(&CArSmall::kClass));
  EXPECT_FALSE(CArSmall::kClass.IsDerivedFrom(&CArDerived::kClass));
  EXPECT_EQ(CArRecord::kClass.m_wSchema, 1);
  auto obj = CRuntimeClass::FromName("CArDerived")->CreateObject();
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->IsKindOf(&CArSmall::kClass));
}

}  // namespace
