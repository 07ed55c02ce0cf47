/*
 * Guides the user from a welcome page to a new, copied or opened scenario with accepted names. Run
 * repeats the page until one of the two paths succeeds or the user leaves. Both paths ask for the
 * file title first and the display name second, and save the document only when both are accepted.
 * The two questions share one loop, AskName, and differ in the texts and rules handed to it.
 * Accepted names are kept in the wizard and also passed to the host, which supplies the document,
 * the views and the editors.
 */
#include "builder/wizard/scenario_wizard.h"

#include <algorithm>
#include <filesystem>

#include "builder/app/qorsmith_doc.h"
#include "builder/wizard/wizard_welcome_dialog.h"
#include "common/app_services.h"
#include "common/dialogs/entry_dialogs.h"

using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

namespace qor {

// Refuses the characters that separate drives and folders, so "north/1" fails. An empty name
// passes here; AskName turns it down with a test of its own.
bool IsValidFileTitle(const std::string& name) { return name.find_first_of(":/\\") == std::string::npos; }

}  // namespace qor

namespace {

// A linear search, run once for each name tried.
bool Listed(const std::vector<std::string>& list, const std::string& name) {
  // Exactly as typed: a shipped name in other capitals is the author's own.
  return std::find(list.begin(), list.end(), name) != list.end();
}

MsgResult Box(const std::string& text, const std::string& caption, MsgButtons buttons, MsgIcon icon) {
  return qor::App().MessageBox(text, caption, buttons, icon);
}

}  // namespace

// What differs between the file-title and the display-name questions.
struct CScenarioWizard::NameQuestion {
  bool checkValidity = false;
  // Not owned: points at one of the wizard's two lists, which outlive the question. AskName
  // dereferences it without a test, so it must be set.
  const std::vector<std::string>* protectedNames = nullptr;
  std::string reservedText, reservedCaption;
  std::string copyText, copyCaption;
  std::string explanation;
};

// The protected names are read once here and kept for the wizard's life.
CScenarioWizard::CScenarioWizard(qor::WizardHost& host)
    : m_host(host),
      m_fileNames(host.WizardProtectedNames().List(qor::ProtectKind::FileName)),
      m_scenarioNames(host.WizardProtectedNames().List(qor::ProtectKind::ScenarioName)) {}

std::string CScenarioWizard::GameTitle() const { return qor::App().GetSettings().GetString("[game title]"); }

// True means a scenario is ready, false that the user left the welcome page. A cancel or failure
// further in returns false to this loop and brings the page up again.
bool CScenarioWizard::Run() {
  for (;;) {
    CWizardWelcomeDialog welcome(GameTitle());
    qor::App().RunDialog(welcome);
    if (welcome.m_notConfirmed) return false;
    bool done = false;
    // 1 copies a scenario, 2 opens one, and any other choice makes a new one.
    switch (welcome.m_choice) {
      case 1: done = OpenOrCopyScenario(true); break;
      case 2: done = OpenOrCopyScenario(false); break;
      default: done = NewScenario(); break;
    }
    if (done) return true;
  }
}

// Both names are asked before CreateNewScenario, so a cancelled question leaves the loaded
// document's contents alone.
bool CScenarioWizard::NewScenario() {
  if (!AskFileTitle(std::string(), false)) return false;
  if (!AskDisplayName(std::string(), false)) return false;
  CQorsmithDoc& doc = m_host.WizardDocument();
  const bool created = doc.CreateNewScenario();
  // Done before the result is tested, so the views also follow the document after a failed
  // creation.
  m_host.UpdateViews();
  if (!created) return false;
  doc.SaveScenarioAs(m_fileTitle, m_displayName);
  const std::string game = GameTitle();
  // Its Yes runs the order editor, so the question waits for one.
  if (m_host.HasOrderEditor() &&
      Box("Have you already written an order for\nthis scenario using an HTML editor?", "OPORD...",
          MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
    m_host.RunOrderEdit();
  Box("Set the base time for this scenario.\nThis is the time the game clock will display\nwhen the scenario "
      "is opened in " +
          game + ".",
      "Base Time...", MsgButtons::Ok, MsgIcon::Information);
  m_host.RunSetBase();
  // The order and the base time come after the save above, so the document is marked as changed
  // again.
  doc.SetModifiedFlag(true);
  Box("The " + game + " Scenario Wizard has completed the construction of an\r\nempty " + game +
          " scenario.\nIn order to complete this scenario, you must add enemy battle plans,\nOPORD graphic "
          "files, engineer works, and other elements to this scenario.\nSee the User's Manual for "
          "instructions on how to add these elements to a scenario.",
      "Scenario Wizard complete...", MsgButtons::Ok, MsgIcon::Information);
  return true;
}

// Copying and opening follow the same steps; the flag changes the prompt and makes a new name
// compulsory.
bool CScenarioWizard::OpenOrCopyScenario(bool copy) {
  CQorsmithDoc& doc = m_host.WizardDocument();
  // Comes first, since opening another scenario replaces the one now loaded. If the user backs out
  // of saving, nothing has been touched.
  if (!doc.SaveModified()) return false;
  qor::Folders& folders = qor::App().GetFolders();
  folders.SetCurrentToData();
  Box(copy ? "Select a scenario to copy." : "Select a scenario to load as the current scenario.",
      "Choose Scenario...", MsgButtons::Ok, MsgIcon::Information);
  qor::FileDialogRequest request;
  request.open = true;
  request.defaultExt = "kzn";
  request.initialName = (folders.Data() / "*.kzn").string();
  std::string path;
  if (!qor::App().FileDialog(request, path)) return false;
  if (!doc.OnOpenDocument(path)) {
    // Nothing half-opened stays behind the welcome page.
    m_host.ClearToNewDocument();
    m_host.UpdateViews();
    return false;
  }
  m_host.UpdateViews();
  // The file name without folder and extension: "Data/ridge.kzn" gives "ridge", the title offered
  // first.
  const std::string chosen = std::filesystem::path(path).stem().string();
  // From here on the chosen scenario is loaded, so giving up a name must also clear the document
  // and update the views.
  if (!AskFileTitle(chosen, copy)) {
    m_host.ClearToNewDocument();
    m_host.UpdateViews();
    return false;
  }
  // A new title makes the scenario a copy, whichever way it was opened.
  const bool asCopy = copy || m_fileTitle != chosen;
  // If "ridge" was only opened but its title is protected, the user has to choose another, say
  // "ridge2". That makes asCopy true, and the display name must then change as well.
  if (!AskDisplayName(doc.GetScenarioTitle(), asCopy)) {
    m_host.ClearToNewDocument();
    m_host.UpdateViews();
    return false;
  }
  doc.SaveScenarioAs(m_fileTitle, m_displayName);
  doc.SetModifiedFlag(true);
  // A scenario opened under its own title gets no closing message.
  if (asCopy) {
    const std::string game = GameTitle();
    Box("The " + game + " Scenario Wizard has completed the construction of a\r\ncopy of the " + game +
            " you selected.",
        "Scenario Wizard complete...", MsgButtons::Ok, MsgIcon::Information);
  }
  return true;
}

// Empties the title in the wizard and the host before asking. AskName writes its result only on
// success, so after a cancel both stay empty and no earlier title is left.
bool CScenarioWizard::AskFileTitle(const std::string& initial, bool copy) {
  m_fileTitle.clear();
  m_host.SetScenarioFileTitle(std::string());
  const std::string game = GameTitle();
  NameQuestion q;
  q.checkValidity = true;
  q.protectedNames = &m_fileNames;
  q.reservedText = "The current scenario file name is reserved for " + game +
                   "\r\nscenarios produced by Brannock Company.  Please select another name.";
  q.reservedCaption = "Reserved file name...";
  q.copyText = "In order to make a copy of this\r\nscenario, you must specify a new name.";
  q.copyCaption = "Reserved file name...";
  q.explanation =
      std::string("Please specify a scenario file title for this scenario.  This is the title from\r\n") +
      "which all scenario file names will be derived.  After you have completed this\r\n" +
      "scenario, you can port it to other computers by copying all of the files in the\r\n" +
      "'Data' subdirectory of your '" + game + "' install directory that start\r\n" +
      "with the name that you specify here.";
  if (!AskName(q, initial, copy, &m_fileTitle)) return false;
  m_host.SetScenarioFileTitle(m_fileTitle);
  return true;
}

// Works like AskFileTitle, but leaves checkValidity false: a display name is not a file name and
// may contain a colon or a slash.
bool CScenarioWizard::AskDisplayName(const std::string& initial, bool copy) {
  m_displayName.clear();
  m_host.SetScenarioDisplayName(std::string());
  const std::string game = GameTitle();
  NameQuestion q;
  q.protectedNames = &m_scenarioNames;
  q.reservedText = "The current scenario display name is reserved for " + game +
                   "\r\nscenarios produced by Brannock Company.  Please select another name.";
  q.reservedCaption = "Reserved display name...";
  q.copyText = "In order to make a copy of this\r\nscenario, you must specify a new display name.";
  q.copyCaption = "Choose new display name...";
  q.explanation =
      std::string("Please specify a display name for this scenario.  This is the title that will\r\n") +
      "be displayed during the 'Start New Game' dialog and at the top of the main window\r\n" +
      "after the scenario is loaded.  This name is stored in the friendly 'Mission' component\r\n" +
      "and the 'Order' component, should you wish to change it later.\r\n" +
      "NOTE:  Creating different names for these two components can have unpredictable results.";
  if (!AskName(q, initial, copy, &m_displayName)) return false;
  m_host.SetScenarioDisplayName(m_displayName);
  return true;
}

// Tests the candidate before showing anything, so an acceptable initial name is taken without a
// question. Copying "ridge" fails silently on the first pass, then explains and asks; "ridge"
// typed again brings the copy message, and an unlisted "ridge2" is accepted. False means the user
// cancelled, with *accepted untouched.
bool CScenarioWizard::AskName(const NameQuestion& q, const std::string& initial, bool copy,
                              std::string* accepted) {
  CNewNameDialog dialog;
  std::string candidate = initial;
  bool firstPass = true;
  for (;;) {
    // An empty name gets no message of its own; the question is just put again. A new scenario
    // starts this way, as its initial name is empty.
    bool ok = !candidate.empty();
    // This test speaks up on the first pass too. OK in the box leads on to the name dialog, Cancel
    // ends the question.
    if (q.checkValidity && !qor::IsValidFileTitle(candidate)) {
      ok = false;
      if (Box("You must provide a valid Win32 file name.", "File name invalid...", MsgButtons::OkCancel,
              MsgIcon::Error) == MsgResult::Cancel)
        return false;
    }
    // The first pass stays silent: a shipped scenario's own title is the
    // usual start of a copy.
    if (Listed(*q.protectedNames, candidate)) {
      ok = false;
      if (!firstPass &&
          Box(q.reservedText, q.reservedCaption, MsgButtons::OkCancel, MsgIcon::Error) == MsgResult::Cancel)
        return false;
    }
    // Compared with the name the copy started from, not with the last one typed.
    if (copy && candidate == initial) {
      ok = false;
      if (!firstPass &&
          Box(q.copyText, q.copyCaption, MsgButtons::OkCancel, MsgIcon::Error) == MsgResult::Cancel)
        return false;
    }
    if (ok) {
      *accepted = candidate;
      return true;
    }
    Box(q.explanation, "Question", MsgButtons::Ok, MsgIcon::Question);
    // Puts the rejected name back into the dialog, so the user can correct it instead of typing it
    // again.
    dialog.m_name = candidate;
    if (!qor::App().RunDialog(dialog)) return false;
    candidate = dialog.m_name;
    firstPass = false;
  }
}
