#pragma once

#include <string>
#include <vector>

#include "builder/app/protect_list.h"

class CQorsmithDoc;

namespace qor {

// What the Scenario Wizard needs of the builder's application beyond the
// shared services (message boxes, dialogs, the file dialog, settings): the
// document, the scenario names it stores, the protected names, and the
// commands it starts. The application answers it; a test sets a fake.
class WizardHost {
 public:
  virtual ~WizardHost() = default;

  virtual CQorsmithDoc& WizardDocument() = 0;
  virtual const ProtectLists& WizardProtectedNames() const = 0;
  // The scenario file title and display name the wizard chose.
  virtual void SetScenarioFileTitle(const std::string& title) = 0;
  virtual void SetScenarioDisplayName(const std::string& name) = 0;
  // The document emptied as File New leaves it, without the save question:
  // a scenario opened only to be copied is dropped again.
  virtual void ClearToNewDocument() = 0;
  // Component > OPORD > Edit > Order...: whether the builder has the order
  // editor, and running it.
  virtual bool HasOrderEditor() const = 0;
  virtual void RunOrderEdit() = 0;
  // Time > Set Base with its dialog.
  virtual void RunSetBase() = 0;
  // The views shown anew after the document changed.
  virtual void UpdateViews() {}
};

// True when the name holds none of ":", "/" and "\".
bool IsValidFileTitle(const std::string& name);

}  // namespace qor

// The Scenario Wizard: one run leads the author through making an all-new
// scenario, a copy of an existing one, or opening one, and names every
// component's files after the one file title chosen. It writes nothing;
// File > Save does. Made for one run and then deleted.
class CScenarioWizard {
 public:
  // Copies the [File Name] and [Scenario Name] lists of the host.
  explicit CScenarioWizard(qor::WizardHost& host);

  // The welcome page until a path completes (true) or the author leaves
  // with Exit (false).
  bool Run();
  // The all-new scenario; true when completed.
  bool NewScenario();
  // Opening (copy false) or copying (true) an existing scenario; true when
  // completed.
  bool OpenOrCopyScenario(bool copy);
  // The file title, stored in the application; false when the author gave
  // up. For a copy the title must differ from `initial`.
  bool AskFileTitle(const std::string& initial, bool copy);
  // The display name, stored in the application; false when the author
  // gave up.
  bool AskDisplayName(const std::string& initial, bool copy);

  // What the last AskFileTitle and AskDisplayName accepted.
  const std::string& FileTitle() const { return m_fileTitle; }
  const std::string& DisplayName() const { return m_displayName; }

 private:
  struct NameQuestion;
  // The shared loop of the two name questions; the accepted name, or false.
  bool AskName(const NameQuestion& q, const std::string& initial, bool copy, std::string* accepted);
  std::string GameTitle() const;

  qor::WizardHost& m_host;
  std::vector<std::string> m_fileNames;
  std::vector<std::string> m_scenarioNames;
  std::string m_fileTitle;
  std::string m_displayName;
};
