/*
 * Shows the descriptions of an order and of its current phase side by side: the constructor lays
 * out labels with placeholder texts, and OnInitDialog replaces them from the order set beforehand.
 */
#include "model/orders/ui/ai_order_mission_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/ui/qt_text.h"
#include "model/orders/ai_order_pages.h"

using qor::Text;

CUOrdAIOrderPage::CUOrdAIOrderPage(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Mission");
  m_orderDescription = new QLabel("Order Description", this);
  m_orderDescription->setWordWrap(true);
  m_phaseBox = new QGroupBox("Phase Name", this);
  m_phaseDescription = new QLabel("Phase Description", m_phaseBox);
  m_phaseDescription->setWordWrap(true);
  auto* inBox = new QVBoxLayout(m_phaseBox);
  inBox->addWidget(m_phaseDescription);
  auto* layout = new QHBoxLayout(this);
  // Equal stretch factors make the two descriptions share the width evenly.
  layout->addWidget(m_orderDescription, 1);
  layout->addWidget(m_phaseBox, 1);
}

void CUOrdAIOrderPage::OnInitDialog() {
  qor::AIOrderMissionTexts texts;
  // On failure nothing is cleared, so the constructor's placeholder texts stay.
  if (!qor::GetAIOrderMissionTexts(m_order, &texts)) return;
  m_orderDescription->setText(Text(texts.orderDescription));
  m_phaseBox->setTitle(Text(texts.phaseName));
  m_phaseDescription->setText(Text(texts.phaseDescription));
}
