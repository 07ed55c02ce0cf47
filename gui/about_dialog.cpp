/*
 * Builds the About box from the Info it is given and runs it centred on its owner. The constructor
 * creates the widgets and the layout, then calls OnInitDialog to fill in texts and link targets.
 * Both links and the tutorial share the opener in Info.
 */
#include "gui/about_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/qt_text.h"
#include "gui/static_link.h"

using qor::Text;

CAboutDialog::CAboutDialog(QWidget* parent, Info info) : QDialog(parent), m_info(std::move(info)) {
  setWindowTitle("Iron Meridian");
  m_iconLink = new CStaticLink(this);
  m_iconLink->setFixedSize(40, 40);
  // The icon keeps its proportions, so a 64 x 32 picture becomes 32 x 16; with no icon the fixed
  // 40 x 40 space remains.
  if (!m_info.icon.isNull()) m_iconLink->setPixmap(m_info.icon.scaled(32, 32, Qt::KeepAspectRatio));
  m_titleLabel = new QLabel(this);
  m_titleLabel->setAlignment(Qt::AlignCenter);
  auto* version = new QLabel("Version 1.33", this);
  version->setAlignment(Qt::AlignCenter);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  m_infoLabel = new QLabel(this);
  m_infoLabel->setWordWrap(true);
  m_textLink = new CStaticLink(this);
  m_textLink->setAlignment(Qt::AlignCenter);
  m_tutorial = new QPushButton("View Tutorial...", this);
  m_tutorial->hide();
  m_tutorial->setEnabled(false);
  for (CStaticLink* link : {m_iconLink, m_textLink}) {
    // An unset function is not passed on, so the link keeps whatever it has by default.
    if (m_info.open) link->SetOpener(m_info.open);
    if (m_info.beep) link->SetBeeper(m_info.beep);
  }
  QObject::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  QObject::connect(m_tutorial, &QPushButton::clicked, this, [this] { OnViewTutorial(); });

  auto* titles = new QVBoxLayout;
  titles->addWidget(m_titleLabel);
  titles->addWidget(version);
  auto* top = new QHBoxLayout;
  top->addWidget(m_iconLink);
  top->addLayout(titles, 1);
  top->addWidget(ok, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_infoLabel);
  layout->addWidget(m_textLink);
  layout->addWidget(m_tutorial, 0, Qt::AlignRight);
  // Must come last, since it writes to the labels and links created above.
  OnInitDialog();
}

void CAboutDialog::OnInitDialog() {
  m_iconLink->m_target = m_info.iconLink;
  m_textLink->m_target = m_info.textLink;
  // The link shows its own address.
  m_linkText = m_info.textLink;
  m_title = m_info.title;
  m_information = "For more information on " + m_title + " and other Brannock Company games, go to:";
  setWindowTitle(Text(m_title));
  m_textLink->setText(Text(m_linkText));
  m_titleLabel->setText(Text(m_title));
  m_infoLabel->setText(Text(m_information));
  // Without a link the invitation would end on "go to:" with nothing after
  // it: the line and the empty link stay away.
  const bool linked = !m_linkText.empty();
  m_infoLabel->setVisible(linked);
  m_textLink->setVisible(linked);
}

int CAboutDialog::exec() {
  if (QWidget* owner = parentWidget()) {
    // The size has to be settled before it is halved: a 300 x 200 dialog over an owner centred on
    // (500, 400) moves to (350, 300). Without an owner the position is left alone.
    adjustSize();
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
  }
  raise();
  return QDialog::exec();
}

void CAboutDialog::OnViewTutorial() {
  // The result is not checked: a missing page is the desktop's to report.
  if (m_info.open) m_info.open((m_info.dataFolder / ".." / "tutorial" / "Tutorial.htm").string());
}
