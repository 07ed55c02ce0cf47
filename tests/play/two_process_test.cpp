// Two game programs, each a process of its own (qor_session_player, see
// session_player.cpp), play the demo together over a TCP session on
// 127.0.0.1: they meet, the host starts the clock and stops it after some
// seconds of play, and both then hold the same shared state and the same
// clock. A time-out ends both should either hang.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Game seconds the host plays before it stops the clock.
constexpr int kPlaySeconds = 6;
// The whole game of each program, load and meeting included, on a loaded
// machine under the sanitizers: far beyond what it takes.
constexpr int kProgramLimitMs = 240000;
// The clocks run apart only by the time the host's stop takes to arrive.
constexpr int kClockSlackSeconds = 3;

QCoreApplication& Application() {
  static int argc = 1;
  static char name[] = "qor_two_process_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return *app;
}

// A fresh base folder holding the demo data the build wrote.
fs::path MakeBase(const std::string& name) {
  const fs::path base = fs::path(QOR_TEST_OUTPUT_DIR) / "two_process" / name;
  fs::remove_all(base);
  fs::create_directories(base / "Savegame");
  fs::copy(fs::path(QOR_DEMO_BASE) / "Data", base / "Data", fs::copy_options::recursive);
  return base;
}

// A loopback port nobody holds now.
uint16_t FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  uint16_t port = 0;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(probe);
  return port;
}

struct Player {
  explicit Player(const std::string& role) : base(MakeBase(role)) {
    process.setProgram(QOR_SESSION_PLAYER);
    process.setWorkingDirectory(QString::fromStdString(base.string()));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
  }
  ~Player() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
  void Start(const std::string& role, uint16_t port) {
    process.setArguments({QString::fromStdString(role), QString::number(port),
                          QString::fromStdString(base.string()), QString::number(kPlaySeconds)});
    process.start();
  }
  // Its standard output so far, and what it said when it failed.
  std::string Out() {
    out += process.readAllStandardOutput().toStdString();
    return out;
  }
  std::string Why() { return process.readAllStandardError().toStdString(); }
  // The clock it ended on (-1 when it did not say).
  long Elapsed() {
    const std::string text = Out();
    const size_t at = text.find("elapsed ");
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + 8, nullptr, 10);
  }
  // The shared state it wrote. The lanes of an obstacle are left out: the
  // defenders' own lane through their minefield is in their scenario and
  // known only to them (the lanes cut in play are shared, as the in-process
  // battle test shows).
  std::string State() {
    const std::string text = Out();
    const size_t at = text.find("state\n");
    if (at == std::string::npos) return {};
    static const std::regex lanes(" lanes [0-9]+");
    return std::regex_replace(text.substr(at), lanes, "");
  }

  fs::path base;
  QProcess process;
  std::string out;
};

TEST(TwoProcesses, TwoGamesPlayTheDemoOverLoopbackWithTheirClocksInStep) {
  Application();
  const uint16_t port = FreePort();
  ASSERT_NE(port, 0);
  Player host("host");
  Player joiner("join");
  host.Start("host", port);
  ASSERT_TRUE(host.process.waitForStarted(30000));
  // The joiner comes once the host's session waits for him.
  QDeadlineTimer limit(kProgramLimitMs);
  while (host.Out().find("waiting") == std::string::npos) {
    ASSERT_FALSE(limit.hasExpired()) << "the host never waited for a player";
    ASSERT_NE(host.process.state(), QProcess::NotRunning) << "host: " << host.Why();
    host.process.waitForReadyRead(100);
  }
  joiner.Start("join", port);
  ASSERT_TRUE(joiner.process.waitForStarted(30000));
  for (Player* p : {&host, &joiner}) {
    const int left = int(std::max<qint64>(limit.remainingTime(), 1));
    ASSERT_TRUE(p->process.waitForFinished(left))
        << "timed out; the other said: " << host.Why() << joiner.Why();
  }
  ASSERT_EQ(host.process.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(joiner.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.process.exitCode(), 0) << host.Why();
  EXPECT_EQ(joiner.process.exitCode(), 0) << joiner.Why();

  // Both played, the host until he stopped the clock, the joiner's clock
  // stopped by his.
  const long hostClock = host.Elapsed();
  const long joinClock = joiner.Elapsed();
  EXPECT_GE(hostClock, kPlaySeconds);
  EXPECT_GE(joinClock, kPlaySeconds - kClockSlackSeconds);
  EXPECT_LE(std::labs(hostClock - joinClock), kClockSlackSeconds) << hostClock << " " << joinClock;
  RecordProperty("host_clock", int(hostClock));
  RecordProperty("joiner_clock", int(joinClock));
  // Every unit, obstacle and hole where the other program has it.
  ASSERT_FALSE(host.State().empty());
  EXPECT_NE(host.State().find("unit "), std::string::npos);
  EXPECT_EQ(host.State(), joiner.State());
}

}  // namespace
