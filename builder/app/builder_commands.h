#pragma once

// The builder's command identifiers: a table of its own, since several
// numbers mean other commands in the game (33367 is the game's Escape and
// the builder's Add Package > Friendly). Code both programs share takes
// identifiers as parameters.
namespace qor::bid {

constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFileMru1 = 57616;
constexpr int kAppAbout = 57664;
constexpr int kAppExit = 57665;

}  // namespace qor::bid

namespace qor {

// The builder's three menu bars.
enum class BuilderMenuId { Full = 128, Wizard = 289, Vantage = 290 };

}  // namespace qor
