// The Scenario Wizard over a copy of the bundled demo: the fake application
// answering message boxes by caption, a host that records what the wizard
// asked of the application, and the scripted answers of its dialogs.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "builder/app/builder_settings.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/wizard/scenario_wizard.h"
#include "builder/wizard/wizard_welcome_dialog.h"
#include "common/dialogs/entry_dialogs.h"
#include "tests/builder/app/builder_fixture.h"

namespace qor::testing {

class WizardApp : public FakeApp {
 public:
  CQorDoc* GetDocument() override { return doc.get(); }
  // Boxes under a caption with scripted answers take them in order; the
  // others answer OK (or Yes).
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override {
    auto it = replies.find(caption);
    if (it == replies.end() || it->second.empty()) return FakeApp::MessageBox(text, caption, buttons, icon);
    messages.push_back({text, caption, buttons, icon});
    const MsgResult r = it->second.front();
    it->second.pop_front();
    return r;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const Message& m : messages) captions.push_back(m.caption);
    return captions;
  }
  int Asked(const std::string& caption) const {
    int n = 0;
    for (const Message& m : messages) n += m.caption == caption;
    return n;
  }

  std::map<std::string, std::deque<MsgResult>> replies;
  std::unique_ptr<CQorsmithDoc> doc = std::make_unique<CQorsmithDoc>();
};

class FakeWizardHost : public WizardHost {
 public:
  explicit FakeWizardHost(CQorsmithDoc& doc) : m_doc(doc) {}
  CQorsmithDoc& WizardDocument() override { return m_doc; }
  const ProtectLists& WizardProtectedNames() const override { return lists; }
  void SetScenarioFileTitle(const std::string& title) override { fileTitle = title; }
  void SetScenarioDisplayName(const std::string& name) override { displayName = name; }
  void ClearToNewDocument() override {
    ++cleared;
    m_doc.OnNewDocument();
  }
  bool HasOrderEditor() const override { return orderEditor; }
  void RunOrderEdit() override { ++orderEdits; }
  void RunSetBase() override { ++setBase; }

  ProtectLists lists;
  std::string fileTitle, displayName;
  int cleared = 0, orderEdits = 0, setBase = 0;
  bool orderEditor = false;

 private:
  CQorsmithDoc& m_doc;
};

// Dialog answers: a welcome choice, a typed name, Cancel.
inline FakeApp::DialogAnswer Choose(int choiceButton) {
  return [choiceButton](DialogController& d) {
    d.PressButton(choiceButton);
    d.PressOK();
  };
}
inline FakeApp::DialogAnswer Name(const std::string& name) {
  return [name](DialogController& d) {
    d.SetControlText(CNewNameDialog::kName, name);
    d.PressOK();
  };
}
inline FakeApp::DialogAnswer Cancel() {
  return [](DialogController& d) { d.PressCancel(); };
}

class WizardOnDemo {
 public:
  WizardOnDemo() : host(*app.doc) {
    EnsureGuiApp();
    std::filesystem::copy(BundledDemoBase(), m_base.path(), std::filesystem::copy_options::recursive);
    app.GetFolders().SetBase(m_base.path());
    app.GetFolders().SetCurrentToData();
    app.State().builder = true;
    if (m_screen.Create(640, 480)) {
      app.SetScreen(&m_screen);
      app.State().displayReady = true;
    }
    host.lists.Read(m_base.path() / "protect.txt");
    // The builder's own settings: the game title and the default database.
    qor::ReadBuilderSettings(app.GetSettings(), std::filesystem::path());
  }
  ~WizardOnDemo() {
    app.doc.reset();
    app.SetScreen(nullptr);
  }

  std::filesystem::path Base() const { return m_base.path(); }
  std::filesystem::path Data() const { return m_base.path() / "Data"; }
  std::string Map() const { return (Data() / "Demo.gmp").string(); }
  FolderSnapshot Snapshot() const { return FolderSnapshot::Take(Data()); }
  CQorsmithDoc& Doc() { return *app.doc; }

 private:
  TempDir m_base;

 public:
  WizardApp app;
  FakeBuilderHost builder;
  FakeWizardHost host;

 private:
  CScreen m_screen;
};

}  // namespace qor::testing
