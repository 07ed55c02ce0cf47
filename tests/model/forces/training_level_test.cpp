#include <gtest/gtest.h>

#include "common/testing/fake_app.h"
#include "model/battlefield/environment.h"
#include "model/forces/training_level_task_org_array.h"
#include "model/scenario/event_array.h"
#include "tests/model/archive_bytes.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::LoadRecord;
using qor::testing::PutClass;
using qor::testing::PutF32;
using qor::testing::PutStr;
using qor::testing::PutU16;
using qor::testing::StoreRecord;
using TL = CTrainingLevelTaskOrgArray;

std::unique_ptr<TL> Group(const std::string& name, int side,
                          std::initializer_list<std::pair<int, int>> units) {
  auto g = std::make_unique<TL>();
  g->m_name = name;
  g->m_side = side;
  for (auto [u, a] : units) g->Add(std::make_unique<CTaskOrg>(u, a));
  return g;
}

TEST(TrainingLevel, GetSkillTable) {
  auto g = Group("Green crews", 0, {{5, 0}, {6, -99}});
  for (int i = 0; i < TL::kSkillCount; ++i) g->m_factors[i] = 0.1f * static_cast<float>(i + 1);

  struct Case {
    int unit, array, side, bit;
    float expected;
  } cases[] = {
      {5, 0, 0, TL::kIndirectFire, 0.1f},
      {5, 0, 0, TL::kEmplace, 0.2f},
      {5, 0, 0, TL::kCarrier, 0.3f},
      {5, 0, 0, TL::kBreach, 0.4f},
      {5, 0, 0, TL::kBlockedUnit, 0.5f},
      {5, 0, 0, TL::kDirectFire, 0.6f},
      {5, 0, 0, TL::kFireResponse, 0.7f},
      {6, 4, 0, TL::kMineLaying, 0.8f},    // wildcard entry
      {5, 0, 1, TL::kDirectFire, -99.0f},  // another side
      {9, 0, 0, TL::kDirectFire, -99.0f},  // not in the group
      {5, 1, 0, TL::kDirectFire, -99.0f},  // other unit array
      {5, 0, 0, 3, -99.0f},                // not a single bit
      {5, 0, 0, 0, -99.0f},
      {5, 0, 0, 256, -99.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(g->GetSkill(c.unit, c.array, c.side, c.bit), c.expected)
        << c.unit << "/" << c.array << " side " << c.side << " bit " << c.bit;
  }
}

TEST(TrainingLevel, RecordKeepsFactorsAndSide) {
  auto g = Group("Reserve", 2, {{3, 1}});
  g->m_key = 4;
  g->m_factors[TL::FactorIndex(TL::kDirectFire)] = 0.75f;
  g->m_factors[TL::FactorIndex(TL::kBreach)] = 0.0f;
  std::vector<uint8_t> bytes = StoreRecord(*g);

  TL back;
  LoadRecord(back, bytes);
  EXPECT_EQ(back.m_name, "Reserve");
  EXPECT_EQ(back.m_side, 2);
  EXPECT_EQ(back.m_key, 4);
  EXPECT_EQ(back.GetSkill(3, 1, 2, TL::kDirectFire), 0.75f);
  EXPECT_EQ(back.GetSkill(3, 1, 2, TL::kBreach), 0.0f);  // kept in the record
  EXPECT_EQ(StoreRecord(back), bytes);
}

// The record built byte by byte: entries, key, name, the factors of skill bits
// 1 to 128 in turn, then the side.
TEST(TrainingLevel, StoredBytesFollowTheRecordLayout) {
  std::vector<uint8_t> bytes;
  PutU16(bytes, 1);
  PutClass(bytes, "CTaskOrg");
  PutU16(bytes, 3);
  PutU16(bytes, 1);
  PutU16(bytes, 4);  // key
  PutStr(bytes, "Reserve");
  for (int i = 1; i <= TL::kSkillCount; ++i) PutF32(bytes, 0.125f * static_cast<float>(i));
  PutU16(bytes, 0xFFFE);  // side -2: sign-extended

  TL back;
  LoadRecord(back, bytes);
  EXPECT_EQ(back.m_key, 4);
  EXPECT_EQ(back.m_name, "Reserve");
  EXPECT_EQ(back.m_side, -2);
  for (int i = 0; i < TL::kSkillCount; ++i) {
    EXPECT_EQ(back.GetSkill(3, 1, -2, 1 << i), 0.125f * static_cast<float>(i + 1)) << "bit " << (1 << i);
  }
  EXPECT_EQ(StoreRecord(back), bytes);
}

// The application's factor: the first group that answers, 1.0 for none or a
// factor not above 0, then the side's skill setting.
TEST(TrainingLevel, ApplicationFactorTable) {
  FakeApp app;
  CQorEnvironment env;
  CEventArray& events = *env.GetEvents();
  auto first = Group("First", 0, {{1, 0}});
  first->m_factors[TL::FactorIndex(TL::kDirectFire)] = 0.8f;
  first->m_factors[TL::FactorIndex(TL::kBreach)] = 0.0f;
  events.Add(std::move(first));
  auto second = Group("Second", 0, {{1, 0}, {2, 0}});
  second->m_factors[TL::FactorIndex(TL::kDirectFire)] = 0.6f;
  events.Add(std::move(second));
  events.Add(Group("Enemy", 1, {{1, 0}}));
  // A group naming a unit that no side has answers for nobody else.
  events.Add(Group("Ghosts", 0, {{42, 0}}));

  struct Case {
    int unit, side, skillSetting, bit;
    float expected;
  } cases[] = {
      {1, 0, 1, TL::kDirectFire, 0.8f},     // the first group decides
      {2, 0, 1, TL::kDirectFire, 0.6f},     // only the second has unit 2
      {3, 0, 1, TL::kDirectFire, 1.0f},     // no group
      {1, 0, 1, TL::kBreach, 1.0f},         // a factor of 0 counts as none
      {1, 0, 0, TL::kDirectFire, 0.4f},     // green: halved
      {1, 0, 2, TL::kDirectFire, 1.2f},     // elite: times 1.5
      {3, 0, 0, TL::kDirectFire, 0.5f},     // no group, green
      {3, 0, 2, TL::kBreach, 1.5f},         // no group, elite
      {1, 1, 1, TL::kDirectFire, 1.0f},     // enemy group with default factors
      {5, 1, 2, TL::kDirectFire, 1.5f},     // enemy unit in no group, elite side
      {42, 0, 1, TL::kIndirectFire, 1.0f},  // the ghost group's default factor
  };
  for (const Case& c : cases) {
    app.State().skill[c.side] = c.skillSetting;
    EXPECT_FLOAT_EQ(qor::ApplicationTrainingFactor(&env, c.unit, 0, c.side, c.bit), c.expected)
        << "unit " << c.unit << " side " << c.side << " setting " << c.skillSetting << " bit " << c.bit;
  }
  app.State().skill[0] = 2;
  EXPECT_FLOAT_EQ(qor::ApplicationTrainingFactor(nullptr, 1, 0, 0, TL::kDirectFire), 1.5f);
  EXPECT_FLOAT_EQ(qor::ApplicationTrainingFactor(&env, 1, 0, 7, TL::kDirectFire), 1.0f);  // no such side
  EXPECT_EQ(env.GetTrainingFactor(3, 0, 0, TL::kDirectFire), -99.0f);
}

}  // namespace
