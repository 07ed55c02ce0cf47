// The hierarchy elements of a whole unit list found in one walk are the ones
// the unit-by-unit look-up finds, on random forces with units listed twice,
// in companies, platoons and under the array, with every kind of plan index.
#include "model/units/unit_symbols.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/random.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_element.h"
#include "tests/model/forces/tree_fixtures.h"

namespace {

constexpr int kUnits = 30;

std::unique_ptr<CHierarchyArray> RandomForce(uint32_t seed, int side) {
  // The same seed gives the same force, so a failure can be repeated from the numbers in its
  // message.
  qor::Random random(seed);
  const int plans[] = {-99, -1, 0, 1, 2};
  int serial = 0;
  auto element = [&] {
    // Unit indexes run from -2 to 31 while the list has units 0 to 29, so some elements name no
    // unit of the list and others name the same one.
    return qor::testing::TreeElement("E" + std::to_string(serial++), random.Rand() % (kUnits + 4) - 2,
                                     plans[random.Rand() % 5]);
  };
  auto platoon = [&] {
    auto p = std::make_unique<CHierarchyPlatoon>();
    // Zero to four children, so empty platoons occur too.
    for (int n = random.Rand() % 5; n > 0; --n) p->AddChild(element());
    return p;
  };
  auto array = std::make_unique<CHierarchyArray>();
  array->SetSide(side);
  for (int n = 3 + random.Rand() % 5; n > 0; --n) {
    switch (random.Rand() % 3) {
      case 0: {
        auto company = std::make_unique<CHierarchyCompany>();
        for (int k = random.Rand() % 6; k > 0; --k) {
          if (random.Rand() % 2) {
            company->AdoptChild(platoon());
          } else {
            company->AddChild(element());
          }
        }
        array->AdoptCompany(std::move(company));
        break;
      }
      case 1: array->AdoptChild(platoon()); break;
      default: array->AddChild(element()); break;
    }
  }
  // Now and then a node of another side than its array.
  for (int i = 0; i < array->GetChildCount(); ++i) {
    // Sides 0 and 2 turn into 1 and side 1 turns into 0, so a platoon can disagree with the array
    // that holds it.
    if (CHierarchyPlatoon* p = array->GetPlatoon(i); p && random.Rand() % 4 == 0) p->m_side = 1 - side % 2;
  }
  return array;
}

TEST(UnitSymbols, OneWalkFindsWhatEachLookUpFinds) {
  int found = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    for (int side : {0, 1, 2}) {
      const auto force = RandomForce(seed, side);
      for (int askedSide : {0, 1, 2}) {
        for (int plan : {-1, 0, 1, 2}) {
          // Sides and plans other than the force's own are asked for as well; both ways have to
          // agree there too.
          const auto all = qor::ElementsOfUnits(force.get(), kUnits, plan, askedSide);
          for (int unit = 0; unit < kUnits; ++unit) {
            int level = 0;
            const CHierarchyElement* one = force->FindElementOfUnit(unit, plan, askedSide, &level);
            // An empty result stands for no element on any unit, so each look-up must then give
            // null as well. Elements are compared by address.
            const CHierarchyElement* walked = all.empty() ? nullptr : all[static_cast<size_t>(unit)];
            EXPECT_EQ(walked, one) << "seed " << seed << " side " << side << " asked " << askedSide
                                   << " plan " << plan << " unit " << unit;
            found += one != nullptr;
          }
        }
      }
    }
  }
  // Of the 40 x 3 x 3 x 4 x 30 = 43200 comparisons more than 1000 must meet a real element;
  // otherwise the test could pass on nulls alone.
  EXPECT_GT(found, 1000);
  EXPECT_TRUE(qor::ElementsOfUnits(nullptr, kUnits, 0, 0).empty());
}

}  // namespace
