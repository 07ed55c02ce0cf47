// The shared saver over a real data folder: the own name, the dialog, the
// protected names and every way out, each leaving the old file as it was
// unless the new one was written whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "common/data_file.h"
#include "common/testing/fake_app.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::ReadBytes;
using qor::testing::WriteBytes;

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w'};

// A builder in the Vantage Suite mode that protects the game map "armor".
class ProtectingApp : public qor::testing::FakeApp {
 public:
  bool IsProtectedSaveName(qor::ProtectKind kind, const std::string& name) override {
    if (kind != qor::ProtectKind::GameMap || (name != "armor.gmp" && name != "ARMOR.GMP")) return false;
    MessageBox("protected " + name, "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return true;
  }
};

struct Case {
  const char* what;
  std::string own;  // the object's own name
  std::vector<std::optional<std::string>>
      dialogs;       // names chosen, relative to the data folder; nullopt cancels
  bool failHalfWay;  // the writer fails after some bytes
  bool ok;
  std::string stored;   // the name held afterwards
  const char* written;  // the file holding "new" afterwards (null: none)
  size_t dialogsShown;
  std::vector<std::string> messages;  // texts shown, in order
};

TEST(SharedSaver, TableOfCases) {
  const std::string outside = "/tmp/qor-outside-saver.gmp";
  const Case cases[] = {
      {"own name writable", "mine.gmp", {}, false, true, "mine.gmp", "mine.gmp", 0, {}},
      {"wildcard default asks", "*.gmp", {"fresh.gmp"}, false, true, "fresh.gmp", "fresh.gmp", 1, {}},
      {"protected own name: message, then dialog",
       "armor.gmp",
       {"fresh.gmp"},
       false,
       true,
       "fresh.gmp",
       "fresh.gmp",
       1,
       {"protected armor.gmp"}},
      {"protected chosen name: message and the dialog again",
       "",
       {"ARMOR.GMP", "fresh.gmp"},
       false,
       true,
       "fresh.gmp",
       "fresh.gmp",
       2,
       {"protected ARMOR.GMP"}},
      {"an existing file that cannot be replaced asks",
       "blocked.gmp",
       {std::nullopt},
       false,
       false,
       "blocked.gmp",
       nullptr,
       1,
       {}},
      {"cancel at the first dialog", "", {std::nullopt}, false, false, "", nullptr, 1, {}},
      {"cancel after a chosen name failed",
       "",
       {"blocked.gmp", std::nullopt},
       false,
       false,
       "",
       nullptr,
       2,
       {"The file blocked.gmp could not be written."}},
      {"a write failing half way keeps the old file",
       "old.gmp",
       {std::nullopt},
       true,
       false,
       "old.gmp",
       nullptr,
       1,
       {}},
      {"a name outside the data folder is refused",
       "",
       {outside, std::nullopt},
       false,
       false,
       "",
       nullptr,
       2,
       {"must be saved inside the data folder"}},
      {"another letter case replaces the existing file",
       "OLD.GMP",
       {},
       false,
       true,
       "OLD.GMP",
       "old.gmp",
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qor::testing::TempDir dir;
    ProtectingApp app;
    app.GetFolders().SetBase(dir.path());
    const fs::path data = app.GetFolders().Data();
    fs::create_directories(data);
    WriteBytes(data / "old.gmp", kOld);
    // A name that exists and cannot be opened for writing, even by root: a
    // folder, with a file of its own that must survive.
    fs::create_directories(data / "blocked.gmp");
    WriteBytes(data / "blocked.gmp" / "inner", kOld);
    for (const auto& d : c.dialogs) {
      if (!d) {
        app.AnswerFileDialogs({std::nullopt});
      } else {
        app.AnswerFileDialogs({d->front() == '/' ? *d : (data / *d).string()});
      }
    }
    std::string name = c.own;
    const bool ok = qor::SaveDataFile(
        name, "gmp",
        [&](std::FILE* f) {
          std::fputs(c.failHalfWay ? "ne" : "new", f);
          return !c.failHalfWay;
        },
        qor::RefuseProtected(qor::ProtectKind::GameMap));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(name, c.stored);
    EXPECT_EQ(app.fileDialogs.size(), c.dialogsShown);
    for (const auto& request : app.fileDialogs) {
      EXPECT_FALSE(request.open);
      EXPECT_EQ(request.defaultExt, "gmp");
      EXPECT_EQ(request.initialName, (data / "*.gmp").string());
    }
    ASSERT_EQ(app.messages.size(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_NE(app.messages[i].text.find(c.messages[i]), std::string::npos) << app.messages[i].text;
    }
    // Whatever was not written whole is as it was, byte for byte.
    EXPECT_EQ(ReadBytes(data / "old.gmp"), c.written && std::string(c.written) == "old.gmp" ? kNew : kOld);
    EXPECT_EQ(ReadBytes(data / "blocked.gmp" / "inner"), kOld);
    if (c.written) {
      EXPECT_EQ(ReadBytes(data / c.written), kNew);
    }
    // No half-made file is left beside the targets, and no new file in another case.
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, c.written && std::string(c.written) != "old.gmp" ? 3u : 2u);
    EXPECT_FALSE(fs::exists(outside));
  }
}

}  // namespace
