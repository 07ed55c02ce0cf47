#pragma once

#include <QDialog>
#include <QPixmap>
#include <filesystem>
#include <functional>
#include <string>

class CStaticLink;
class QLabel;
class QPushButton;

// The About box: the game's icon and title, its version, an invitation to
// the maker's web pages and the link under it. The icon and the text link
// open the About links of the link file; the View Tutorial button (kept
// hidden and disabled) opens the tutorial page shipped with the game.
class CAboutDialog : public QDialog {
 public:
  struct Info {
    std::string iconLink;  // "[about icon link]"
    std::string textLink;  // "[about text link]"
    std::string title;     // "[game title]"
    std::filesystem::path dataFolder;
    QPixmap icon;  // the application's icon; none: an empty space
    // Opens a target, true when it opened (the application's links).
    std::function<bool(const std::string&)> open;
    // The beep of a link that did not open; the desktop's beep when not set.
    std::function<void()> beep;
  };

  CAboutDialog(QWidget* parent, Info info);

  void OnInitDialog();
  void OnViewTutorial();
  int exec() override;

  CStaticLink* TextLink() const { return m_textLink; }
  CStaticLink* IconLink() const { return m_iconLink; }
  QPushButton* TutorialButton() const { return m_tutorial; }
  QLabel* TitleLabel() const { return m_titleLabel; }
  QLabel* InformationLabel() const { return m_infoLabel; }

  std::string m_linkText;
  std::string m_title;
  std::string m_information;

 private:
  Info m_info;
  CStaticLink* m_textLink = nullptr;
  CStaticLink* m_iconLink = nullptr;
  QPushButton* m_tutorial = nullptr;
  QLabel* m_titleLabel = nullptr;
  QLabel* m_infoLabel = nullptr;
};
