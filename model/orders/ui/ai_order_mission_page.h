#pragma once

#include <QWidget>

class CUOrdAIOrder;
class QGroupBox;
class QLabel;

// The "Mission" page of the node information sheet: the node's running AI
// order described at the left and its current phase in the group box at the
// right. The order is not owned; the sheet sets it before the page is
// initialised and the page shows nothing without one.
class CUOrdAIOrderPage : public QWidget {
 public:
  explicit CUOrdAIOrderPage(QWidget* parent = nullptr);

  void SetOrder(const CUOrdAIOrder* order) { m_order = order; }
  // Fills the texts from the order.
  void OnInitDialog();

  QLabel* GetOrderDescription() const { return m_orderDescription; }
  QLabel* GetPhaseDescription() const { return m_phaseDescription; }
  QGroupBox* GetPhaseBox() const { return m_phaseBox; }

 private:
  const CUOrdAIOrder* m_order = nullptr;
  QLabel* m_orderDescription;  // 1094
  QGroupBox* m_phaseBox;       // 1455
  QLabel* m_phaseDescription;  // 1456
};
