// Damaged archives: every fault is a typed ArchiveError, never a crash or an
// allocation sized by the damage.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "tests/common/archive_test_classes.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Kind = qor::ArchiveError::Kind;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The tag that introduces a class: 0xFFFF, the schema and the name's length as little-endian
// words, then the letters without a terminator. CArSmall with schema 1 gives FF FF 01 00 08 00 and
// eight letters, 14 bytes. The length is put into one byte, so a name must stay under 256 letters.
Bytes NewClass(const std::string& name, uint8_t schema = 1) {
  return Cat(
      {{0xFF, 0xFF, schema, 0x00, static_cast<uint8_t>(name.size()), 0x00}, Bytes(name.begin(), name.end())});
}

// Reads an object array of `expected` the way the list files are read.
void ReadArray(CArchive& ar, const CRuntimeClass* expected) {
  // The smallest element is a null object, a tag of two bytes, so the count is checked at two
  // bytes per element.
  uint32_t n = ar.ReadCount(2);
  std::vector<std::unique_ptr<CObject>> items;
  for (uint32_t i = 0; i < n; ++i) items.push_back(ar.ReadObject(expected));
}

// A chain of `depth` nodes, each the only child of the one before.
Bytes NodeChain(int depth) {
  // The list count of 1 comes first, then for each node its tag and its count of children. Depth 2
  // gives 01 00, the new class tag of 13 bytes, 01 00, 01 80 and 00 00, 21 bytes in all.
  Bytes out = {0x01, 0x00};
  for (int i = 0; i < depth; ++i) {
    // The class is written out once and takes index 1; later nodes refer to it with 0x8001, where
    // the high bit marks a class index.
    Bytes tag = i == 0 ? NewClass("CArNode") : Bytes{0x01, 0x80};
    out.insert(out.end(), tag.begin(), tag.end());
    Bytes count = i + 1 < depth ? Bytes{0x01, 0x00} : Bytes{0x00, 0x00};
    out.insert(out.end(), count.begin(), count.end());
  }
  return out;
}

// The fields of a CArRecord up to its string array.
const Bytes kRecordHead = {2, 0, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0,            // short, flag, long, float, ""
                           0, 0, 0, 0, 0, 0, 0, 0,                           // time, span
                           0, 0, 0, 0, 0, 0, 0, 0,                           // point
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // rect

// One damaged list: its bytes, the class its elements are read as, and the error kind that must
// come out. The name labels the row in the output of a failing test.
struct DamageCase {
  const char* name;
  Bytes bytes;
  const CRuntimeClass* expected;
  Kind kind;
};

// The table feeds two tests, one through the plain object read and one through ObArray, so a new
// row is checked both ways.
std::vector<DamageCase> DamageCases() {
  const CRuntimeClass* small = &CArSmall::kClass;
  // The record head has 12 bytes before the length of its empty text. The row that damages the
  // text length takes those 12 and adds its own length; the rows that damage an array count take
  // the whole head, and the word array's row first adds an empty string array.
  const CRuntimeClass* record = &CArRecord::kClass;
  // List counts to put in front of the elements. A row whose fault lies in the second element
  // needs the count of two, or reading would stop before the fault.
  const Bytes one = {0x01, 0x00};
  const Bytes two = {0x02, 0x00};
  // Classes and objects share one run of indices from 1: after one CArSmall its class is 1 and the
  // object 2. So the tag 0x0001 asks for a class as an object, 0x0002 for an object already handed
  // out, and 0x8002 for an object as a class. A tag of 0x7FFF puts a 32-bit index after it, with
  // the class mark in the top bit of that number.
  return {
      {"unknown class", Cat({one, NewClass("CArNope"), {0, 0}}), small, Kind::UnknownClass},
      {"class name of no class but a prefix", Cat({one, NewClass("CArSmal"), {0, 0}}), small,
       Kind::UnknownClass},
      {"wrong schema", Cat({one, NewClass("CArSmall", 2), {0, 0}}), small, Kind::BadSchema},
      {"class name beyond the end", Cat({one, {0xFF, 0xFF, 1, 0, 0x40, 0x00, 'C'}}), small, Kind::BadCount},
      {"count beyond the bytes left", Cat({{0x00, 0x01}, NewClass("CArSmall"), {0, 0}}), small,
       Kind::BadCount},
      {"32-bit count beyond the bytes left",
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0},
       small,
       Kind::BadCount},
      {"object index not read", Cat({one, {0x05, 0x00}}), small, Kind::BadIndex},
      {"big object index not read", Cat({one, {0xFF, 0x7F, 0x00, 0x01, 0x00, 0x00}}), small, Kind::BadIndex},
      {"object index naming a class", Cat({two, NewClass("CArSmall"), {1, 0}, {0x01, 0x00}}), small,
       Kind::BadIndex},
      {"object read twice", Cat({two, NewClass("CArSmall"), {1, 0}, {0x02, 0x00}}), small, Kind::BadIndex},
      {"class index not read", Cat({one, {0x05, 0x80, 0, 0}}), small, Kind::BadIndex},
      {"class index 0", Cat({one, {0x00, 0x80, 0, 0}}), small, Kind::BadIndex},
      {"big class index not read", Cat({one, {0xFF, 0x7F, 0x05, 0x00, 0x00, 0x80, 0, 0}}), small,
       Kind::BadIndex},
      {"class index naming an object", Cat({two, NewClass("CArSmall"), {1, 0}, {0x02, 0x80, 0, 0}}), small,
       Kind::BadIndex},
      {"object of the wrong class", Cat({one, NewClass("CArOther"), {0, 0, 0, 0}}), small, Kind::WrongClass},
      {"base class where a derived one is expected", Cat({one, NewClass("CArSmall"), {0, 0}}),
       &CArDerived::kClass, Kind::WrongClass},
      {"string length beyond the end",
       Cat({one,
            NewClass("CArRecord"),
            Bytes(kRecordHead.begin(), kRecordHead.begin() + 12),
            {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01, 'x'}}),
       record, Kind::BadCount},
      {"string array count beyond the end",
       Cat({one, NewClass("CArRecord"), kRecordHead, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}), record,
       Kind::BadCount},
      {"word array count beyond the end",
       Cat({one, NewClass("CArRecord"), kRecordHead, {0x00, 0x00, 0x10, 0x00, 1, 2}}), record,
       Kind::BadCount},
      {"nesting too deep", NodeChain(CArchive::kMaxDepth + 1), &CArNode::kClass, Kind::TooDeep},
      {"nesting far too deep", NodeChain(5000), &CArNode::kClass, Kind::TooDeep},
  };
}

TEST(ArchiveDamage, EachFaultIsItsOwnError) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    CArchive in(c.bytes.data(), c.bytes.size(), "damaged.dat");
    try {
      ReadArray(in, c.expected);
      ADD_FAILURE() << "read without error";
    } catch (const qor::ArchiveError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.Describe();
      EXPECT_EQ(e.file(), "damaged.dat");
      // The offset may equal the size, when the fault shows after the last byte was taken.
      EXPECT_LE(e.offset(), c.bytes.size());
    }
  }
}

TEST(ArchiveDamage, EveryCountIsCheckedAgainstTheBytesLeft) {
  // Even a caller that names no size per element gets one byte each.
  const Bytes bytes = {0x05, 0x00, 1, 2, 3, 4};
  // Five elements at one byte each need 5 bytes, and 4 are left after the count.
  CArchive in(bytes.data(), bytes.size());
  try {
    in.ReadCount(0);
    FAIL() << "count read";
  } catch (const qor::ArchiveError& e) {
    EXPECT_EQ(e.kind(), Kind::BadCount);
  }
  // Two elements with exactly two bytes left pass: the limit itself is allowed.
  const Bytes two = {0x02, 0x00, 1, 2};
  CArchive ok(two.data(), two.size());
  EXPECT_EQ(ok.ReadCount(0), 2u);
}

TEST(ArchiveDamage, NestingUpToTheLimitLoads) {
  Bytes bytes = NodeChain(CArchive::kMaxDepth);
  CArchive in(bytes.data(), bytes.size());
  auto nodes = qor::ReadObjects<CArNode>(in);
  int depth = 0;
  // The walk ends at the last node, whose child array is empty; GetAt(0) has to give null there.
  for (const CArNode* n = nodes[0].get(); n != nullptr; n = n->m_children.GetAt(0)) ++depth;
  EXPECT_EQ(depth, CArchive::kMaxDepth);
}

TEST(ArchiveDamage, NestingTooDeepIsNotWrittenEither) {
  auto root = std::make_unique<CArNode>();
  CArNode* at = root.get();
  // The root is the first level, so kMaxDepth further nodes make a chain one deeper than the
  // limit. A parent's array owns its child, and the pointer just follows the newest node down.
  for (int i = 1; i <= CArchive::kMaxDepth; ++i)
    at = at->m_children.GetAt(at->m_children.Add(std::make_unique<CArNode>()));
  Bytes bytes;
  CArchive out(&bytes);
  try {
    out.WriteObject(root.get());
    ADD_FAILURE() << "written";
  } catch (const qor::ArchiveError& e) {
    EXPECT_EQ(e.kind(), Kind::TooDeep);
  }
}

TEST(ArchiveDamage, ErrorNamesFileClassAndOffset) {
  // A string length of 16M in the first record of the list.
  Bytes bytes = Cat({{0x01, 0x00},
                     NewClass("CArRecord"),
                     Bytes(kRecordHead.begin(), kRecordHead.begin() + 12),
                     {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}});
  // The length byte 0xFF passes on to a word, the word 0xFFFF to 32 bits, and 00 00 00 01 then
  // reads as 0x01000000, which is 16777216.
  CArchive in(bytes.data(), bytes.size(), "Data/vehicles.veh");
  try {
    ReadArray(in, &CArRecord::kClass);
    FAIL() << "read without error";
  } catch (const qor::ArchiveError& e) {
    EXPECT_EQ(e.kind(), Kind::BadCount);
    EXPECT_EQ(e.className(), "CArRecord");
    // The length field is read in full before it is checked, and it is the last thing in the data,
    // so the error points at the end.
    EXPECT_EQ(e.offset(), bytes.size());
    EXPECT_EQ(e.Describe(),
              "String length beyond the end of the file in Data/vehicles.veh, reading CArRecord, at byte " +
                  std::to_string(bytes.size()));
  }
  // Outside any object the class is empty.
  Bytes count = {0xFF, 0xFF, 0x01};
  // 0xFFFF says that a 32-bit count follows, but one byte is left. The error keeps the place where
  // that read began, byte 2, and not the end at byte 3.
  CArchive in2(count.data(), count.size(), "x");
  try {
    in2.ReadCount();
    FAIL();
  } catch (const qor::ArchiveError& e) {
    EXPECT_EQ(e.kind(), Kind::EndOfFile);
    EXPECT_EQ(e.className(), "");
    EXPECT_EQ(e.offset(), 2u);
  }
}

// A small valid list file.
Bytes ValidList() {
  // The sample mixes strings, a word array, repeated uses of one class and a null element, so cuts
  // and changed bytes reach all of these encodings. It is kept small because the tests read it
  // again for each byte.
  CArList list;
  list.m_header.m_value = 2;
  list.m_name = "list.dat";
  for (int i = 0; i < 3; ++i) {
    auto r = std::make_unique<CArRecord>();
    r->m_short = i;
    r->m_text = "rec" + std::to_string(i);
    r->m_strings = {"a", "bc"};
    r->m_words = {1, 2, 3};
    list.m_records.Add(std::move(r));
  }
  list.m_records.Add(nullptr);
  Bytes bytes;
  CArchive out(&bytes);
  out.WriteObject(&list);
  return bytes;
}

// A cut inside a fixed-size field gives EndOfFile. A cut that leaves an earlier count or length
// asking for more than remains gives BadCount, so the kind depends on where the cut falls.
bool IsShortInputError(Kind k) { return k == Kind::EndOfFile || k == Kind::BadCount; }

TEST(ArchiveDamage, TruncatedAtEveryByte) {
  const Bytes full = ValidList();
  qor::testing::TempDir dir;
  const auto path = dir.path() / "list.dat";
  // Lengths run from 0 to one byte short of the full list, so each cut must fail. The full list is
  // read once at the end to show that the sample itself is valid.
  for (size_t len = 0; len < full.size(); ++len) {
    SCOPED_TRACE(len);
    Bytes cut(full.begin(), full.begin() + static_cast<long>(len));
    try {
      CArchive in(cut.data(), cut.size(), "list.dat");
      in.ReadObjectOf<CArList>();
      ADD_FAILURE() << "memory: read without error";
    } catch (const qor::ArchiveError& e) {
      EXPECT_TRUE(IsShortInputError(e.kind())) << e.Describe();
      EXPECT_LE(e.offset(), len);
    }
    qor::testing::WriteBytes(path, cut);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    try {
      CArchive in(f, CArchive::load, "list.dat");
      in.ReadObjectOf<CArList>();
      ADD_FAILURE() << "file: read without error";
    } catch (const qor::ArchiveError& e) {
      EXPECT_TRUE(IsShortInputError(e.kind())) << e.Describe();
    }
    // By here the archive has left its scope, also after an exception, so nothing still reads from
    // the file when it is closed.
    std::fclose(f);
  }
  CArchive in(full.data(), full.size());
  auto list = in.ReadObjectOf<CArList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_records.GetSize(), 4);
}

// A file read whole fails as the same file read in parts: the same error at
// the same byte, for every length it may be cut to and every changed byte.
TEST(ArchiveDamage, FileReadWholeFailsAsReadInParts) {
  const Bytes full = ValidList();
  qor::testing::TempDir dir;
  const auto path = dir.path() / "list.dat";
  // Boils one read down to a text, so that success and failure are compared by a single equality:
  // the end position on success, otherwise the error's description with its place.
  auto outcome = [&](CArchive::Reading reading) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // An ASSERT returns without a value, which a lambda with a string result can't do; hence the
    // plain check after it.
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return std::string("no file");
    std::string result = "read";
    try {
      CArchive in(f, CArchive::load, "list.dat", reading);
      in.ReadObjectOf<CArList>();
      result += " to byte " + std::to_string(in.Position());
    } catch (const qor::ArchiveError& e) {
      result = e.Describe();
    }
    std::fclose(f);
    return result;
  };
  auto compare = [&](const Bytes& bytes) {
    qor::testing::WriteBytes(path, bytes);
    // What is expected is agreement alone. A changed byte may well be accepted, for instance
    // inside a number, as long as both ways of reading stop at the same byte.
    EXPECT_EQ(outcome(CArchive::Reading::Whole), outcome(CArchive::Reading::Buffered));
  };
  // The full length is included here, since a successful read must agree too.
  for (size_t len = 0; len <= full.size(); ++len) {
    SCOPED_TRACE(len);
    compare(Bytes(full.begin(), full.begin() + static_cast<long>(len)));
  }
  for (size_t i = 0; i < full.size(); ++i) {
    for (uint8_t v : {0x00, 0x80, 0xFF}) {
      SCOPED_TRACE(std::to_string(i) + "=" + std::to_string(v));
      Bytes bytes = full;
      bytes[i] = v;
      compare(bytes);
    }
  }
}

// A completed read and an ArchiveError both count as a pass. An exception of another type would
// leave the test body and fail it.
TEST(ArchiveDamage, AnyChangedByteReadsOrFailsCleanly) {
  const Bytes full = ValidList();
  for (size_t i = 0; i < full.size(); ++i) {
    // One byte can change what a tag means: with 0x7F as its second byte, the new-class tag FF FF
    // becomes the mark of a 32-bit index, and 0x80 as a high byte turns an object index into a
    // class index.
    for (uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
      Bytes bytes = full;
      bytes[i] = v;
      CArchive in(bytes.data(), bytes.size());
      try {
        in.ReadObjectOf<CArList>();
      } catch (const qor::ArchiveError&) {
      }
    }
  }
}

TEST(ArchiveDamage, FailedLoadKeepsTheArray) {
  qor::ObArray<CArSmall> items;
  auto s = std::make_unique<CArSmall>();
  s->m_value = 42;
  items.Add(std::move(s));
  // The first element reads well before the tag 0x0009 names an index that was never given out. An
  // array filled as the elements arrive would have lost its 42 by then.
  const Bytes bytes = Cat({{0x02, 0x00}, NewClass("CArSmall"), {1, 0}, {0x09, 0x00}});
  CArchive in(bytes.data(), bytes.size());
  EXPECT_THROW(items.SerializeItems(in), qor::ArchiveError);
  ASSERT_EQ(items.GetSize(), 1);
  EXPECT_EQ(items[0]->m_value, 42);
}

// A list read straight into an empty list, into a list that holds elements
// (read aside, then put in its place) and through the plain object read end alike:
// the same error at the same byte, or the same elements up to the same byte.
// A failed read leaves either list as it was.
template <class T>
std::string ReadIntoLists(const Bytes& bytes) {
  // The words "read to byte" are the mark of success that this function and its callers look for,
  // so they must change together.
  auto describe = [](CArchive& in, auto&& read) {
    try {
      read();
      return "read to byte " + std::to_string(in.Position());
    } catch (const qor::ArchiveError& e) {
      return e.Describe();
    }
  };
  // Each way of reading gets its own archive over the same bytes, because the position and the
  // indices of classes and objects belong to the archive.
  CArchive plainIn(bytes.data(), bytes.size(), "list.dat");
  std::vector<std::unique_ptr<CObject>> plain;
  // The yardstick for both lists: a count, then that many objects checked against T, kept in order
  // for the comparison below.
  const std::string plainResult = describe(plainIn, [&] {
    const uint32_t n = plainIn.ReadCount(2);
    for (uint32_t i = 0; i < n; ++i) plain.push_back(plainIn.ReadObject(&T::kClass));
  });

  CArchive emptyIn(bytes.data(), bytes.size(), "list.dat");
  qor::ObArray<T> empty;
  EXPECT_EQ(describe(emptyIn, [&] { empty.SerializeItems(emptyIn); }), plainResult);

  CArchive heldIn(bytes.data(), bytes.size(), "list.dat");
  qor::ObArray<T> held;
  held.Add(std::make_unique<T>());
  // The address is kept to show that a failed read leaves this very object in place, not an equal
  // new one.
  T* kept = held.GetAt(0);
  EXPECT_EQ(describe(heldIn, [&] { held.SerializeItems(heldIn); }), plainResult);

  // After an error the plain vector may be partly filled, so it is not compared; the lists are
  // checked for being untouched instead.
  if (plainResult.rfind("read to byte", 0) != 0) {
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(held.GetSize(), 1);
    EXPECT_EQ(held.GetAt(0), kept);
    return plainResult;
  }
  // Both lists hold what the plain read made, class for class.
  EXPECT_EQ(empty.GetSize(), static_cast<int>(plain.size()));
  EXPECT_EQ(held.GetSize(), static_cast<int>(plain.size()));
  for (size_t i = 0; i < plain.size(); ++i) {
    const CObject* a = plain[i].get();
    for (const qor::ObArray<T>* list : {&empty, &held}) {
      const T* b = list->GetAt(static_cast<int>(i));
      // A null must stand at the same place in all three. A failed EXPECT does not leave the loop,
      // so the class check needs its own guard against null.
      EXPECT_EQ(a == nullptr, b == nullptr);
      if (a != nullptr && b != nullptr) {
        EXPECT_EQ(a->GetRuntimeClass(), b->GetRuntimeClass());
      }
    }
  }
  return plainResult;
}

TEST(ArchiveDamage, ListReadInPlaceFailsAsThePlainRead) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    std::string result;
    // The template needs the class at compile time, so each class the table expects has its branch
    // here. A row with a new expected class needs a branch as well.
    if (c.expected == &CArSmall::kClass) result = ReadIntoLists<CArSmall>(c.bytes);
    if (c.expected == &CArRecord::kClass) result = ReadIntoLists<CArRecord>(c.bytes);
    if (c.expected == &CArNode::kClass) result = ReadIntoLists<CArNode>(c.bytes);
    if (c.expected == &CArDerived::kClass) result = ReadIntoLists<CArDerived>(c.bytes);
    EXPECT_NE(result.rfind("read to byte", 0), 0u) << "the damage was read";
  }
  // A list of three records and a null one, cut at every byte and with each
  // byte changed; a count too large for the bytes left among them.
  Bytes list;
  {
    // The items are written without a list object around them, as a count and then the elements,
    // which is the form ReadIntoLists reads. The count is therefore in the first two bytes.
    qor::ObArray<CArRecord> records;
    for (int i = 0; i < 3; ++i) {
      auto r = std::make_unique<CArRecord>();
      r->m_short = i;
      r->m_text = "rec" + std::to_string(i);
      r->m_words = {1, 2, 3};
      records.Add(std::move(r));
    }
    records.Add(nullptr);
    CArchive out(&list);
    records.SerializeItems(out);
  }
  // The undamaged list must read to its very last byte, so the failures below come from the
  // damage.
  EXPECT_EQ(ReadIntoLists<CArRecord>(list), "read to byte " + std::to_string(list.size()));
  for (size_t len = 0; len < list.size(); ++len) {
    SCOPED_TRACE(len);
    EXPECT_NE(ReadIntoLists<CArRecord>(Bytes(list.begin(), list.begin() + static_cast<long>(len)))
                  .rfind("read to byte", 0),
              0u);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    for (uint8_t v : {0x00, 0x01, 0x80, 0xFF}) {
      SCOPED_TRACE(std::to_string(i) + "=" + std::to_string(v));
      Bytes bytes = list;
      bytes[i] = v;
      // The result is dropped, as a changed byte may read or fail; the checks that matter are
      // those inside the call.
      ReadIntoLists<CArRecord>(bytes);
    }
  }
  // FE 7F is 0x7FFE, or 32766, still a plain 16-bit count below the 0xFFFF that announces a longer
  // one. At two bytes per element it asks for 65532 bytes, far more than the list has.
  Bytes tooMany = list;
  tooMany[0] = 0xFE;
  tooMany[1] = 0x7F;
  EXPECT_NE(ReadIntoLists<CArRecord>(tooMany).find("Count of 32766 beyond the end of the file"),
            std::string::npos);
}

}  // namespace
