/*
 * Runs the small entry dialogs without a screen: choosing from a list, naming, entering a number
 * or a time, and five effect values. A test queues a script on the fake application, which runs it
 * in place of the user when the dialog opens; the script types into controls and presses buttons.
 * The test then checks the result, the dialog's members and the messages shown. A refused OK
 * leaves the dialog open, and since the script has ended the run counts as not confirmed.
 */
#include "common/dialogs/entry_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/app_services.h"
#include "common/testing/fake_app.h"

using qor::DialogController;
using qor::testing::FakeApp;

namespace {

// The answer of a user who picks the row at `row` (-1: none) and presses OK,
// then Cancel if the dialog is still open.
FakeApp::DialogAnswer PickRow(int row) {
  // The row is captured by value because the script runs after this function has returned. Casting
  // to a reference throws if some other dialog is opened.
  return [row](DialogController& d) {
    auto& chooser = dynamic_cast<CListChoiceDialog&>(d);
    if (row >= 0) chooser.SelectRow(row);
    chooser.PressOK();
  };
}

// The answer of a user who types texts into controls and presses OK once.
FakeApp::DialogAnswer Type(std::vector<std::pair<int, std::string>> texts) {
  // The result of PressOK is dropped: a refused entry is seen by the test through RunDialog and
  // the messages.
  return [texts](DialogController& d) {
    for (const auto& [id, text] : texts) d.SetControlText(id, text);
    d.PressOK();
  };
}

TEST(ListChoiceDialog, ShowsSortedAndAnswersInTheCallersOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int preset;
    std::vector<std::string> rows;
    int presetRow;  // the row highlighted on opening
    int pickRow;    // -2: keep the preset; -1: cancel
    int expected;
  };
  // The answer is found by text, not by row. With {"b", "a", "b"} the rows are a, b, b, and
  // picking row 1 or row 2 looks up "b" in the caller's list and gives 0. For the same reason a
  // preset of 2 in {"x", "y", "x"} highlights row 0 and comes back as 0.
  const Case cases[] = {
      {"duplicates shown sorted, either b gives the first", {"b", "a", "b"}, -1, {"a", "b", "b"}, -1, 2, 0},
      {"the other duplicate row", {"b", "a", "b"}, -1, {"a", "b", "b"}, -1, 1, 0},
      {"sorted ignoring case", {"delta", "Bravo", "alpha"}, -1, {"alpha", "Bravo", "delta"}, -1, 1, 1},
      {"preset index highlighted and kept", {"c", "a", "b"}, 2, {"a", "b", "c"}, 1, -2, 2},
      {"preset of a duplicate gives the first equal", {"x", "y", "x"}, 2, {"x", "x", "y"}, 0, -2, 0},
      {"cancel answers -1", {"a", "b"}, -1, {"a", "b"}, -1, -1, -1},
      {"cancel keeps -1 over a preset", {"a", "b"}, 1, {"a", "b"}, 1, -1, -1},
      {"an empty list cannot be confirmed", {}, -1, {}, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeApp app;
    CListChoiceDialog dialog(c.names);
    dialog.m_chosenIndex = c.preset;
    std::vector<std::string> rows;
    // No row of the table expects -9, so a script that never ran cannot pass for "nothing
    // highlighted", which is -1.
    int presetRow = -9;
    bool stayedOpen = false;
    app.AnswerDialogs({[&](DialogController& d) {
      auto& chooser = dynamic_cast<CListChoiceDialog&>(d);
      rows = chooser.Rows();
      presetRow = chooser.SelectedRow();
      if (c.pickRow == -1) return chooser.PressCancel();
      if (c.pickRow >= 0) chooser.SelectRow(c.pickRow);
      // PressOK returns false when the dialog refuses to close, as it must with an empty list.
      stayedOpen = !chooser.PressOK();
    }});
    const bool ok = app.RunDialog(dialog);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(presetRow, c.presetRow);
    // The index counts only after OK. A cancel over a preset of 1 has to answer -1, whatever the
    // member still holds.
    const int answer = ok ? dialog.m_chosenIndex : -1;
    EXPECT_EQ(answer, c.expected);
    if (c.names.empty()) {
      EXPECT_TRUE(stayedOpen);
    }
  }
}

TEST(ListChoiceDialog, OkWithoutARowStaysOpenAndThePromptIsTheCallers) {
  FakeApp app;
  CListChoiceDialog fromNames({"a"});
  EXPECT_EQ(fromNames.m_prompt, "");
  CListChoiceDialog withParent;
  EXPECT_EQ(withParent.m_prompt, "Choose the weapon to edit from list");
  // Opened directly rather than through RunDialog, so the test can press OK itself and look at the
  // dialog while it is still open.
  fromNames.Open();
  EXPECT_FALSE(fromNames.PressOK());
  EXPECT_EQ(fromNames.GetResult(), DialogController::Result::Open);
  // The refusal is silent: with no row highlighted, OK does nothing and shows no message.
  EXPECT_TRUE(app.messages.empty());
  fromNames.SetPrompt("Choose a unit");
  fromNames.Open();
  EXPECT_EQ(fromNames.ControlText(CListChoiceDialog::kPrompt), "Choose a unit");
}

TEST(ListChoiceDialog, TheApplicationsChooserRunsIt) {
  FakeApp app;
  // The services' own Choose, not the fake's script.
  qor::AppServices& base = app;
  app.AnswerDialogs({PickRow(0), [](DialogController& d) { d.PressCancel(); }});
  // The qualified call reaches the base version even where the fake overrides it. Row 0 shows
  // "alpha", which is index 1 in the caller's list; the second call cancels, so its preset of 0 is
  // not returned.
  EXPECT_EQ(base.AppServices::Choose("Choose the AI Order", {"zulu", "alpha"}, -1), 1);
  EXPECT_EQ(base.AppServices::Choose("Choose the AI Order", {"zulu", "alpha"}, 0), -1);
  EXPECT_EQ(app.dialogsRun, (std::vector<std::string>{"Edit", "Edit"}));
}

TEST(NewNameDialog, AcceptsUpTo256CharactersAndEmpty) {
  FakeApp app;
  struct Case {
    std::string typed;
    bool ok;
  };
  // The limit is inclusive: 256 characters pass and 257 do not. An empty name is accepted too, so
  // a caller that needs a name has to check for that itself.
  const Case cases[] = {{std::string(256, 'n'), true}, {"", true}, {std::string(257, 'n'), false}};
  for (const Case& c : cases) {
    CNewNameDialog dialog;
    dialog.m_name = "old";
    app.messages.clear();
    app.AnswerDialogs({Type({{CNewNameDialog::kName, c.typed}})});
    EXPECT_EQ(app.RunDialog(dialog), c.ok);
    // A refused text never reaches the member, which keeps "old".
    EXPECT_EQ(dialog.m_name, c.ok ? c.typed : "old");
    if (!c.ok) {
      ASSERT_EQ(app.messages.size(), 1u);
      EXPECT_EQ(app.messages[0].text, "Enter no more than 256 characters.");
      EXPECT_EQ(dialog.FailedControl(), CNewNameDialog::kName);
    }
  }
  // The text question is the same dialog with the caller's words.
  qor::AppServices& base = app;
  std::string value = "Tank";
  // Only compared with null after the call, since the dialog it pointed to may be gone by then.
  CNewNameDialog* seen = nullptr;
  app.AnswerDialogs({[&](DialogController& d) {
    seen = dynamic_cast<CNewNameDialog*>(&d);
    EXPECT_EQ(d.ControlText(CNewNameDialog::kName), "Tank");
    d.SetControlText(CNewNameDialog::kName, "Tank 2");
    d.PressOK();
  }});
  EXPECT_TRUE(base.AppServices::AskText("Enter a new name", "Rename", value));
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(value, "Tank 2");
  EXPECT_EQ(app.dialogsRun.back(), "Rename");
}

TEST(EnterNumberDialog, BoundsOfBothForms) {
  struct Case {
    const char* typed;
    bool floatForm;
    int minimum;
    int maximum;
    bool ok;
    const char* message;  // the refusal, when refused
  };
  // Text that is not a number is refused before the range is looked at, but 99999999999 is all
  // digits and so gets the range message although it does not fit an int. The float form compares
  // the whole part with its bounds: 10.99 counts as 10 and passes, 11 fails, and 0.99 counts as 0
  // and fails.
  const Case cases[] = {
      {"0", false, 0, 10000, true, ""},
      {"10000", false, 0, 10000, true, ""},
      {"-1", false, 0, 10000, false, "Please enter an integer between 0 and 10000."},
      {"10001", false, 0, 10000, false, "Please enter an integer between 0 and 10000."},
      {"12x", false, 0, 10000, false, "Please enter an integer."},
      {"", false, 0, 10000, false, "Please enter an integer."},
      {"99999999999", false, 0, 10000, false, "Please enter an integer between 0 and 10000."},
      {"1.0", true, 1, 10, true, ""},
      {"10.99", true, 1, 10, true, ""},
      {"0.99", true, 1, 10, false, "Please enter an integer between 1 and 10."},
      {"11", true, 1, 10, false, "Please enter an integer between 1 and 10."},
      {"10.9", true, 1, 10, true, ""},
      {"0.5", true, 1, 10, false, "Please enter an integer between 1 and 10."},
      {"ten", true, 1, 10, false, "Please enter a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FakeApp app;
    app.AnswerDialogs({Type({{CEnterNumberDialog::kValue, c.typed}})});
    bool ok = false;
    if (c.floatForm) {
      // This form is run with its own default bounds, so the minimum and maximum in its table rows
      // have to match them.
      CEnterFloatDialog dialog;
      EXPECT_EQ(dialog.m_minimum, 1);
      EXPECT_EQ(dialog.m_maximum, 10);
      ok = app.RunDialog(dialog);
      EXPECT_FLOAT_EQ(dialog.m_value, ok ? std::stof(c.typed) : 1.0f);
      if (!ok) {
        EXPECT_EQ(dialog.FailedControl(), CEnterFloatDialog::kValue);
      }
    } else {
      CEnterNumberDialog dialog;
      dialog.m_minimum = c.minimum;
      dialog.m_maximum = c.maximum;
      dialog.m_value = 5;
      ok = app.RunDialog(dialog);
      // The typed text is converted only when it was accepted, because stoi throws on an entry
      // such as "". After a refusal the starting 5 must still be there.
      EXPECT_EQ(dialog.m_value, ok ? std::stoi(c.typed) : 5);
      if (!ok) {
        EXPECT_EQ(dialog.FailedControl(), CEnterNumberDialog::kValue);
      }
    }
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_TRUE(app.messages.empty());
    } else {
      ASSERT_EQ(app.messages.size(), 1u);
      EXPECT_EQ(app.messages[0].text, c.message);
      EXPECT_EQ(app.messages[0].icon, qor::MsgIcon::Warning);
    }
  }
}

TEST(EnterNumberDialog, DefaultsAndPrompt) {
  CEnterNumberDialog number;
  EXPECT_EQ(number.m_value, 1);
  EXPECT_EQ(number.m_minimum, 1);
  EXPECT_EQ(number.m_maximum, 10000);
  EXPECT_EQ(number.m_prompt, "Enter the maximum engagement range for this group in meters.");
  // Set before Open, which fills the controls from the members.
  number.m_prompt = "Enter the laying time";
  number.Open();
  EXPECT_EQ(number.ControlText(CEnterNumberDialog::kPrompt), "Enter the laying time");
  EXPECT_EQ(number.ControlText(CEnterNumberDialog::kValue), "1");
}

TEST(TimeEntryDialog, SplitsAndComposes) {
  struct Case {
    int preset;
    const char* hours;  // typed over the split; null keeps it
    const char* minutes;
    const char* seconds;
    int shownHours, shownMinutes, shownSeconds;
    bool ok;
    int total;
    int storedHours;
  };
  // Hours are not cut at a day: 90061 seconds shows as 25, 1, 1. On OK the total keeps all 25
  // hours while m_hours holds the remainder after whole days, 25 % 24 = 1; 30 hours likewise gives
  // 108000 and 6. Hours run from 0 to 32767, and minutes and seconds stop at 59.
  const Case cases[] = {
      {90061, nullptr, nullptr, nullptr, 25, 1, 1, true, 90061, 1},
      {0, "30", "0", "0", 0, 0, 0, true, 108000, 6},
      {3599, nullptr, nullptr, nullptr, 0, 59, 59, true, 3599, 0},
      {0, "32767", "59", "59", 0, 0, 0, true, 32767 * 3600 + 3599, 32767 % 24},
      {61, nullptr, "60", nullptr, 0, 1, 1, false, 61, 0},
      {61, nullptr, nullptr, "60", 0, 1, 1, false, 61, 0},
      {61, "32768", nullptr, nullptr, 0, 1, 1, false, 61, 0},
      {61, "-1", nullptr, nullptr, 0, 1, 1, false, 61, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    FakeApp app;
    CTimeEntryDialog dialog;
    dialog.m_total = c.preset;
    app.AnswerDialogs({[&](DialogController& d) {
      EXPECT_EQ(d.ControlText(CTimeEntryDialog::kHours), std::to_string(c.shownHours));
      EXPECT_EQ(d.ControlText(CTimeEntryDialog::kMinutes), std::to_string(c.shownMinutes));
      EXPECT_EQ(d.ControlText(CTimeEntryDialog::kSeconds), std::to_string(c.shownSeconds));
      // A null leaves the shown text alone, so pressing OK must compose the same total out of the
      // split parts.
      if (c.hours) d.SetControlText(CTimeEntryDialog::kHours, c.hours);
      if (c.minutes) d.SetControlText(CTimeEntryDialog::kMinutes, c.minutes);
      if (c.seconds) d.SetControlText(CTimeEntryDialog::kSeconds, c.seconds);
      d.PressOK();
    }});
    EXPECT_EQ(app.RunDialog(dialog), c.ok);
    // A refused part leaves the whole total as it was, 61 in these rows.
    EXPECT_EQ(dialog.m_total, c.total);
    if (c.ok) {
      EXPECT_EQ(dialog.m_hours, c.storedHours);
    }
    EXPECT_EQ(app.messages.size(), c.ok ? 0u : 1u);
  }
}

TEST(IFEffectsDialog, FiveValuesInTheRecordsOrder) {
  FakeApp app;
  CIFEffectsDialog dialog;
  // The five values all differ, so two swapped fields would show, and they include both limits, 0
  // and 100.
  app.AnswerDialogs({Type({{CIFEffectsDialog::kPGM, "1"},
                           {CIFEffectsDialog::kDPICM, "2"},
                           {CIFEffectsDialog::kHE, "0"},
                           {CIFEffectsDialog::kNuclear, "100"},
                           {CIFEffectsDialog::kChemical, "5"}})});
  ASSERT_TRUE(app.RunDialog(dialog));
  EXPECT_EQ(
      (std::vector<int>{dialog.m_pgm, dialog.m_dpicm, dialog.m_he, dialog.m_nuclear, dialog.m_chemical}),
      (std::vector<int>{1, 2, 0, 100, 5}));

  // The first field out of range fails; nothing is taken after it.
  CIFEffectsDialog refused;
  // The 7 is in range, so the check has to pass over it and stop at 101.
  app.AnswerDialogs({Type({{CIFEffectsDialog::kPGM, "7"}, {CIFEffectsDialog::kHE, "101"}})});
  EXPECT_FALSE(app.RunDialog(refused));
  EXPECT_EQ(refused.FailedControl(), CIFEffectsDialog::kHE);
  EXPECT_EQ(app.messages.back().text, "Please enter an integer between 0 and 100.");
}

}  // namespace
