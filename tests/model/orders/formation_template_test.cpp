/*
 * Checks the stored form of formation templates, the lookups by name, kind and doctrine, and the
 * loading of a template file. One company template is described twice, as an object and as
 * hand-built bytes, so that writing and reading are each held against an independent reference.
 * Damaged files are made from those bytes by cutting or overwriting at fixed offsets, which means
 * that a layout change has to be carried through both builders and the offsets. The lookup tests
 * share one list whose order decides the expected indices. The loader test puts the same bytes on
 * disk and scripts the answers of the file dialog.
 */
#include "model/orders/formation_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/archive_error.h"
#include "common/testing/fake_app.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::ArchiveError;
using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutF32;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;

// The platoon fields of a template whose place i holds i + 0.5 in every
// table but direction (i / 10).
void PutPlatoonFields(std::vector<uint8_t>& b, const std::string& name, uint16_t doctrines,
                      const std::string& marker) {
  // The six tables are interleaved by place: admin x, y and direction, then combat x, y and
  // direction, before the next place begins. That makes 20 * 6 * 4 = 480 bytes.
  for (int i = 0; i < 20; ++i) {
    for (float v : {i + 0.5f, -i - 0.5f, i / 10.0f, i + 1.5f, -i - 1.5f, -i / 10.0f}) PutF32(b, v);
  }
  PutStr(b, name);
  PutU16(b, doctrines);
  PutStr(b, marker);
}

// Results are compared byte for byte, so these expressions must yield the same floats as
// PutPlatoonFields. The minus acts on the integer, so the direction of place 0 is plain zero and
// not negative zero.
void FillPlaces(CFormationPlatoonTemplate& t) {
  for (int i = 0; i < 20; ++i) {
    t.m_adminX[i] = i + 0.5f;
    t.m_adminY[i] = -i - 0.5f;
    t.m_adminDirection[i] = i / 10.0f;
    t.m_combatX[i] = i + 1.5f;
    t.m_combatY[i] = -i - 1.5f;
    t.m_combatDirection[i] = -i / 10.0f;
  }
}

// One company template: combat line 3 alone stacks opposite; slot 5's
// combat line is -1.
std::unique_ptr<CFormationCompanyTemplate> Company() {
  auto c = std::make_unique<CFormationCompanyTemplate>();
  FillPlaces(*c);
  c->m_name = "Company Wedge";
  // Stored as the word 0xFFFF, which has to read back as -1.
  c->m_commandAndControl = -1;
  c->m_markerPieceName = "Formation Wedge Red";
  for (int l = 0; l < 10; ++l) {
    c->m_adminLineX[l] = float(l);
    c->m_combatLineY[l] = float(-l);
    c->m_combatLineMaxLength[l] = 100.0f * float(l);
  }
  c->m_combatLineStackOpposite[3] = 1;
  c->m_adminSlotLine[1] = 2;
  c->m_combatSlotLine[5] = -1;
  c->m_combatSlotFormation[5] = "Platoon Line";
  return c;
}

// The layout is the template count, the class, the platoon fields, ten line records, twenty slot
// records and last the list's own file name.
std::vector<uint8_t> CompanyFileBytes() {
  std::vector<uint8_t> b;
  PutU16(b, 1);
  PutClass(b, "CFormationCompanyTemplate");
  PutPlatoonFields(b, "Company Wedge", 0xFFFF, "Formation Wedge Red");
  for (int l = 0; l < 10; ++l) {
    // A line record takes 36 bytes: four floats and a flag word for admin, then the same for
    // combat.
    for (float v : {float(l), 0.0f, 0.0f, 0.0f}) PutF32(b, v);
    PutU16(b, 0);
    for (float v : {0.0f, float(-l), 0.0f, 100.0f * float(l)}) PutF32(b, v);
    PutU16(b, l == 3 ? 1 : 0);
  }
  for (int i = 0; i < 20; ++i) {
    // A slot record holds the admin line and formation name, then the combat line and formation
    // name.
    PutU16(b, i == 1 ? 2 : 0);
    PutStr(b, "");
    PutU16(b, i == 5 ? 0xFFFF : 0);
    PutStr(b, i == 5 ? "Platoon Line" : "");
  }
  PutStr(b, "wedges.frm");
  return b;
}

TEST(FormationTemplateFile, CompanyByteForByte) {
  CFormationTemplateArray list;
  list.Add(Company());
  list.m_fileName = "wedges.frm";
  const std::vector<uint8_t> bytes = CompanyFileBytes();
  // Writing is checked against the hand-built bytes first, since a mistake shared by writer and
  // reader would survive a mere round trip.
  EXPECT_EQ(StoreRecord(list), bytes);

  CFormationTemplateArray read;
  LoadRecord(read, bytes);
  ASSERT_EQ(read.GetSize(), 1);
  const auto* c = dynamic_cast<const CFormationCompanyTemplate*>(read.GetAt(0));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_commandAndControl, -1);
  EXPECT_EQ(c->m_combatSlotLine[5], -1);
  for (int l = 0; l < 10; ++l) EXPECT_EQ(c->m_combatLineStackOpposite[l], l == 3 ? 1 : 0) << l;
  EXPECT_EQ(c->m_adminSlotLine[1], 2);
  // Dividing -19 by 10.0f rounds to the same float as the literal, so exact comparison holds.
  EXPECT_EQ(c->m_combatDirection[19], -1.9f);
  EXPECT_EQ(StoreRecord(read), bytes);

  // A stored flag word of any nonzero value reads as 1.
  std::vector<uint8_t> seven = bytes;
  const size_t line3 = 2 + 2 + 2 + 2 + 25 + 480 + 14 + 2 + 20 + 3 * 36 + 34;
  ASSERT_EQ(seven[line3], 1);
  seven[line3] = 7;
  CFormationTemplateArray sevenRead;
  LoadRecord(sevenRead, seven);
  EXPECT_EQ(dynamic_cast<const CFormationCompanyTemplate*>(sevenRead.GetAt(0))->m_combatLineStackOpposite[3],
            1);
}

TEST(FormationTemplateFile, MixedKindsRoundTrip) {
  CFormationTemplateArray list;
  auto p = std::make_unique<CFormationPlatoonTemplate>();
  FillPlaces(*p);
  p->m_name = "Platoon Line";
  p->m_commandAndControl = 3;
  list.Add(std::move(p));
  list.Add(Company());
  // The third entry repeats the class of the first with another class in between, so the reader
  // must cope with a class that comes back.
  list.Add(std::make_unique<CFormationPlatoonTemplate>());
  const std::vector<uint8_t> bytes = StoreRecord(list);
  CFormationTemplateArray read;
  LoadRecord(read, bytes);
  ASSERT_EQ(read.GetSize(), 3);
  EXPECT_EQ(read.GetAt(0)->GetKind(), 2);
  EXPECT_EQ(read.GetAt(1)->GetKind(), 4);
  EXPECT_EQ(read.GetAt(0)->m_commandAndControl, 3);
  EXPECT_EQ(StoreRecord(read), bytes);

  // Copies carry every table of their kind.
  CFormationCompanyTemplate copy;
  // Comparing stored bytes covers every stored field without listing them.
  copy.CopyFrom(read.GetAt(1));
  EXPECT_EQ(StoreRecord(copy), StoreRecord(*read.GetAt(1)));
  CFormationCompanyTemplate fromPlatoon;
  // Set before the copy, so that a surviving 1 proves the line tables were not reset.
  fromPlatoon.m_combatLineStackOpposite[2] = 1;
  fromPlatoon.CopyFrom(read.GetAt(0));
  EXPECT_EQ(fromPlatoon.m_name, "Platoon Line");
  EXPECT_EQ(fromPlatoon.m_combatLineStackOpposite[2], 1) << "a platoon source leaves the lines";
}

TEST(FormationTemplateFile, DamagedFilesFailCleanly) {
  const std::vector<uint8_t> good = CompanyFileBytes();
  // The cuts fall in different parts: 0 and 1 at the count, 3 in the words before the class name,
  // 20 in that name, 300 in the places, 520 in the template name, size - 400 in the line records
  // and size - 1 in the closing file name.
  for (size_t n : {size_t(0), size_t(1), size_t(3), size_t(20), size_t(300), size_t(520), good.size() - 400,
                   good.size() - 1}) {
    CFormationTemplateArray list;
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
    EXPECT_THROW(LoadRecord(list, cut), ArchiveError) << "cut at " << n;
  }
  // Overwrites without inserting, so the length and all later offsets stay the same.
  auto with = [&](std::initializer_list<uint8_t> head, size_t at) {
    std::vector<uint8_t> b = good;
    std::copy(head.begin(), head.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  std::vector<uint8_t> wrongClass;
  PutU16(wrongClass, 1);
  PutClass(wrongClass, "CNode");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ArchiveError::Kind kind;
  };
  // Byte 8 is the first letter of the class name. The count bytes 0xFF, 0x7F are 32767, low byte
  // first. CNode is a known class of the wrong family, which must be told apart from an unknown
  // one.
  const Case cases[] = {
      {"unknown class", with({'X'}, 8), ArchiveError::Kind::UnknownClass},
      {"a node where a template belongs", wrongClass, ArchiveError::Kind::WrongClass},
      {"template count beyond the bytes", with({0xFF, 0x7F}, 0), ArchiveError::Kind::BadCount},
  };
  for (const Case& c : cases) {
    CFormationTemplateArray list;
    try {
      LoadRecord(list, c.bytes);
      ADD_FAILURE() << c.what;
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
    }
  }
}

class TemplateLookups : public ::testing::Test {
 protected:
  TemplateLookups() {
    // Positions count: the two kinds share the name Wedge at 0 and 1, and only entries 2 and 4
    // have a doctrine.
    Add<CFormationPlatoonTemplate>("Wedge", 0);
    Add<CFormationCompanyTemplate>("Wedge", 0);
    Add<CFormationPlatoonTemplate>("Platoon Vee", 3);
    Add<CFormationPlatoonTemplate>("Support By Fire", 0);
    Add<CFormationCompanyTemplate>("Company of Platoons", 4);
    Add<CFormationPlatoonTemplate>("", 0);
  }
  template <class T>
  void Add(const std::string& name, int doctrines) {
    auto t = std::make_unique<T>();
    t->m_name = name;
    t->m_commandAndControl = doctrines;
    list.Add(std::move(t));
  }
  CFormationTemplateArray list;
};

TEST_F(TemplateLookups, FirstMatchInListOrder) {
  // No template has kind -5, so finding it again shows that a refused lookup left kind alone. -99
  // marks a refused name, -1 one that is not in the list.
  int kind = -5;
  EXPECT_EQ(list.FindIndexByName("Wedge", &kind), 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(list.FindByName("Wedge"), list.GetAt(0));
  EXPECT_EQ(list.FindIndexByName("Company of Platoons", &kind), 4);
  EXPECT_EQ(kind, 4);
  kind = -5;
  EXPECT_EQ(list.FindIndexByName("", &kind), -99);
  EXPECT_EQ(kind, -5);
  EXPECT_EQ(list.FindByName(""), list.GetAt(5));
  EXPECT_EQ(list.FindIndexByName("wedge", &kind), -1) << "case counts";
  EXPECT_EQ(list.FindByName("Column"), nullptr);
  EXPECT_EQ(list.FindIndexByName("Support By Fire", &kind), 3);
}

TEST_F(TemplateLookups, ListNamesByDoctrineAndRenamed) {
  struct Case {
    int kind, filter;
    bool rename;
    std::vector<std::string> names;
  };
  // Filter 0 lists only templates without a doctrine, -1 lists them all, and other values match
  // bits, so 2 finds doctrine 3. Kind is compared whole: 3 fits neither 2 nor 4. Renaming moves
  // each word up one level, Company before Platoon; the other way round, "Company of Platoons"
  // would end as "Battalion of Battalions".
  const Case cases[] = {
      {2, 0, false, {"Wedge", "Support By Fire", ""}},
      {2, 2, false, {"Platoon Vee"}},
      {2, -1, false, {"Wedge", "Platoon Vee", "Support By Fire", ""}},
      {4, -1, true, {"Wedge", "Battalion of Companys"}},
      {2, 1, true, {"Company Vee"}},
      {3, -1, false, {}},
  };
  for (const Case& c : cases) {
    // Names are appended to what the vector already holds, and the answer is 1 even if none is
    // found.
    std::vector<std::string> out = {"kept"};
    EXPECT_EQ(list.ListNames(c.kind, &out, c.filter, c.rename), 1);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(out, expected) << c.kind << " " << c.filter;
  }
}

TEST_F(TemplateLookups, ListIndex) {
  EXPECT_EQ(list.GetListIndex("Support By Fire", 2, 0), -99);
  EXPECT_EQ(list.GetListIndex("", 2, 0), -1);
  // The answer is a position in the filtered list, not in the array: Platoon Vee has array index 2
  // but is the second platoon template, hence 1. Filter 0 leaves it out, hence -1.
  EXPECT_EQ(list.GetListIndex("Platoon Vee", 2, -1), 1);
  EXPECT_EQ(list.GetListIndex("Platoon Vee", 2, 0), -1);
  EXPECT_EQ(list.GetListIndex("Wedge", 4, 0), 0);
}

TEST(FormationTemplateLoader, KeepsTheNameOpenedAndCancelEnds) {
  qor::testing::FakeApp app;
  const auto& base = app.UseTempBase();
  const auto data = base / "Data";
  qor::testing::WriteBytes(data / "wedges.frm", CompanyFileBytes());
  qor::testing::WriteBytes(data / "renamed.frm", CompanyFileBytes());

  CFormationTemplateArray list;
  // The bytes inside renamed.frm still name wedges.frm, so the name used for opening has to win
  // over the stored one.
  EXPECT_EQ(LoadFormationTemplateFile(&list, "renamed.frm"), 1);
  EXPECT_EQ(list.m_fileName, "renamed.frm");
  EXPECT_EQ(list.GetSize(), 1);

  // A missing file asks; the picked name is kept; Cancel gives up.
  app.AnswerFileDialogs({(data / "wedges.frm").string()});
  CFormationTemplateArray picked;
  EXPECT_EQ(LoadFormationTemplateFile(&picked, "missing.frm"), 1);
  EXPECT_EQ(picked.m_fileName, "wedges.frm");
  ASSERT_FALSE(app.fileDialogs.empty());
  EXPECT_EQ(app.fileDialogs.back().defaultExt, "frm");
  EXPECT_EQ(app.fileDialogs.back().initialName, "*.frm");

  // The first pick does not exist either, so the loader asks again, and the empty second answer is
  // the Cancel.
  app.AnswerFileDialogs({(data / "gone.frm").string(), std::nullopt});
  CFormationTemplateArray cancelled;
  EXPECT_EQ(LoadFormationTemplateFile(&cancelled, "missing.frm"), 0);
  EXPECT_EQ(cancelled.GetSize(), 0);

  // A damaged file reaches the caller; the list stays as it was.
  qor::testing::WriteBytes(data / "bad.frm", {1, 0, 0xFF});
  EXPECT_THROW(LoadFormationTemplateFile(&list, "bad.frm"), ArchiveError);
  EXPECT_EQ(list.m_fileName, "renamed.frm");
  EXPECT_EQ(list.GetSize(), 1);
}

}  // namespace
