/*
 * A condition for order tests that gives a preset answer and records what it was asked and told.
 */
#pragma once

#include <memory>
#include <string>

#include "model/scenario/condition.h"

namespace qor::testing {

// A condition whose answer a test sets; stored with its answer and text.
class TestCondition : public CCondition {
  QOR_DECLARE_SERIAL(TestCondition)
 public:
  TestCondition() = default;
  TestCondition(bool met, std::string text, int typeCode = 0x40)
      : m_met(met), m_text(std::move(text)), m_typeCode(typeCode) {}
  TestCondition(const TestCondition&) = default;

  // Copies every member, so a clone starts with the original's m_asked and m_heard.
  std::unique_ptr<CCondition> Clone() const override { return std::make_unique<TestCondition>(*this); }
  // The base part comes first, then answer, text and type code; this order is the stored layout,
  // so a change breaks saved records.
  void Serialize(CArchive& ar) override {
    CCondition::Serialize(ar);
    ar.Flag(m_met);
    ar.String(m_text);
    ar.Long(m_typeCode);
  }
  int IsMetForOrder(CUOrdAIOrderDataArray*, CConditionArray*, CHierarchyPlatoon*,
                    const OrderServices&) override {
    ++m_asked;
    return m_met;
  }
  std::string GetOrderText(CHierarchyPlatoon*, const OrderServices&) const override { return m_text; }
  int GetTypeCode() const override { return m_typeCode; }
  int OnUnitEvent(int eventBits, int, int, int, UnitsComponent*, int, int) override {
    // Bits add up over calls: events 1 and then 4 leave 5.
    m_heard |= eventBits;
    return m_met;
  }

  int m_met = 0;
  std::string m_text;
  int32_t m_typeCode = 0x40;
  int m_asked = 0;  // not stored
  int m_heard = 0;  // not stored
};

}  // namespace qor::testing
