/*
 * Runs the network side of a multiplayer mission: it sends requests to the other players, reads
 * their messages and turns these into state flags, question boxes and calls on the SessionHost.
 * DispatchNetworkMessages drains the link, checks with HoldsStanding that the sender may send that
 * type, and passes the message to React, which answers or hands over to an On... handler. Start
 * and surrender requests share m_waitList, the names still to answer, so beginning one clears the
 * list of the other. Senders are judged by the name and group the session gives them, not by what
 * their payload claims.
 */
#include "net/multiplayer_session.h"

#include <algorithm>
#include <cstring>

#include "common/app_services.h"
#include "common/archive.h"
#include "net/chat_line.h"
#include "net/comm_link.h"

namespace qor::net {
SessionHost::~SessionHost() = default;
}  // namespace qor::net

using namespace qor::net;
using qor::AppServices;
using qor::AppState;
using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

namespace {

// The text a payload begins with, up to its zero byte or its end.
std::string LeadingText(const uint8_t* payload, size_t length, size_t* used = nullptr) {
  // A payload need not hold a zero byte, so the search is bounded by length. `used` counts the
  // zero byte when there is one and never exceeds length, so callers may go on at payload + used.
  // For the 7 bytes "Ann", zero, "xyz" the text is "Ann" and used is 4; without the zero byte,
  // used would equal the length.
  const auto* end = static_cast<const uint8_t*>(std::memchr(payload, 0, length));
  const size_t n = end ? size_t(end - payload) : length;
  if (used) *used = end ? n + 1 : n;
  return std::string(reinterpret_cast<const char*>(payload), n);
}

// Only a count of exactly 1 takes the singular: Record(1, 0) gives "1 win, 0 losses".
std::string Record(int wins, int losses) {
  return std::to_string(wins) + " win" + (wins == 1 ? "" : "s") + ", " + std::to_string(losses) + " loss" +
         (losses == 1 ? "" : "es");
}

const char* TeamName(int side) { return side == 1 ? "enemy" : "friend"; }

}  // namespace

namespace qor::net {

// Maps a message type to what its sender must be, which HoldsStanding then tests against the
// roster. A type not listed here falls to kSide, which asks only that the sender is in some group,
// so a new message that only a team-mate or the server may send needs its own case.
Standing StandingFor(int type) {
  switch (type) {
    case msg::kSurrenderRequest:
    case msg::kSurrenderAgreed:
    case msg::kSurrenderRefused:
    case msg::kPassUnits:
    case msg::kPassObstacles:
    case msg::kPassHoles: return Standing::kTeamMate;
    case msg::kTeamSurrendered: return Standing::kOpponent;
    case msg::kJoinAccepted:
    case msg::kVersion:
    case msg::kJoinRefused:
    case msg::kSaveRequest:
    case msg::kMissionResult: return Standing::kServer;
    case msg::kWrongVersion: return Standing::kVersionAsked;
    // A joiner asks before he is in a team; a line of chat is anybody's.
    case msg::kJoinRequest:
    case msg::kChat: return Standing::kAnyPlayer;
    // The handshakes of play, the clock stop (any player's, as every
    // player's Stop halts every clock) and the records of play.
    default: return Standing::kSide;
  }
}

bool IsValidSaveName(const std::string& name) {
  if (name.empty() || name.size() > kMaxSaveName) return false;
  for (const char c : name) {
    // strchr also matches the terminating zero of its set, so a zero byte within the name is
    // refused too. The cast keeps bytes from 128 up from comparing as negative, so they pass.
    if (std::strchr("*.:?\\/", c) || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

}  // namespace qor::net

// The record is loaded by screen name, so a stored name has to replace the initial one first. An
// empty stored name leaves m_screenName as it was.
CMultiplayerSession::CMultiplayerSession(SessionHost& host) : m_host(host), m_receive(kSessionReceiveBuffer) {
  const std::string name = m_host.LoadScreenName();
  if (!name.empty()) m_screenName = name;
  m_host.LoadRecord(m_screenName, m_wins, m_losses);
}

// QuitSession still uses the link and the host, so it runs before the link is released. A role of
// 0 means the session has already been left, and the quit is not repeated.
CMultiplayerSession::~CMultiplayerSession() {
  m_host.StoreScreenName(m_screenName);
  if (m_role != 0) QuitSession();
  m_link.reset();
}

AppServices& CMultiplayerSession::App() { return m_host.App(); }

// --- links and players ---------------------------------------------------------------------------

void CMultiplayerSession::AttachLink(std::unique_ptr<CMessage> link, int role) {
  m_link = std::move(link);
  m_role = role;
}

SessionService* CMultiplayerSession::Players() const {
  // A session service set in m_players wins over the one behind the link. A transport that is not
  // a CSessionLink has no players, so callers must expect null.
  if (m_players) return m_players;
  if (!m_link) return nullptr;
  auto* session = dynamic_cast<CSessionLink*>(m_link->GetTransport());
  return session ? session->Session() : nullptr;
}

// Finds a player by id, first copying the current roster into m_seen so that names and groups are
// as fresh as the session's. With a session present, the own id gives null, which makes
// IsKnownPlayer and HoldsStanding turn down messages that carry it. The pointer refers to an entry
// of m_seen.
const PlayerInfo* CMultiplayerSession::PlayerOf(uint32_t sender) const {
  if (SessionService* players = Players()) {
    if (sender == players->OwnId()) return nullptr;
    for (const PlayerInfo& p : players->Players()) m_seen[p.id] = p;
  }
  // What a player sent before he left is read after the roster dropped him:
  // he keeps the name and team he last had.
  auto it = m_seen.find(sender);
  return it != m_seen.end() ? &it->second : nullptr;
}

std::string CMultiplayerSession::SenderName(uint32_t sender) const {
  const PlayerInfo* p = PlayerOf(sender);
  return p ? p->name : std::string();
}

int CMultiplayerSession::SenderGroup(uint32_t sender) const {
  const PlayerInfo* p = PlayerOf(sender);
  return p ? p->group : kNoGroup;
}

// The group the session reports comes first; while it reports none, the group is derived from the
// team name of m_side. Without that fallback a player not yet grouped would match no team-mate.
int CMultiplayerSession::OwnGroup() const {
  SessionService* players = Players();
  const int group = players ? players->OwnGroup() : kNoGroup;
  return group != kNoGroup ? group : GroupOfTeam(TeamName(m_side));
}

bool CMultiplayerSession::IsTeamMate(uint32_t sender) const {
  const int group = SenderGroup(sender);
  return group != kNoGroup && group == OwnGroup();
}

// Gives the side as seen from here: 2 for the own group, 1 for another group, -1 when either group
// is unknown.
int CMultiplayerSession::SideOfSender(uint32_t sender) const {
  const int group = SenderGroup(sender);
  const int own = OwnGroup();
  if (group == kNoGroup || own == kNoGroup) return -1;
  return group == own ? 2 : 1;
}

bool CMultiplayerSession::IsKnownPlayer(uint32_t sender) const { return PlayerOf(sender) != nullptr; }

// The gate for every message read by DispatchOnce. An unknown sender fails for all types, even
// those open to any player. The group comparisons first rule out kNoGroup, since two ungrouped
// players would otherwise count as team-mates.
bool CMultiplayerSession::HoldsStanding(int type, uint32_t sender) const {
  if (!IsKnownPlayer(sender)) return false;
  const int group = SenderGroup(sender);
  switch (StandingFor(type)) {
    case Standing::kAnyPlayer: return true;
    case Standing::kSide: return group != kNoGroup;
    case Standing::kTeamMate: return group != kNoGroup && group == OwnGroup();
    case Standing::kOpponent: return group != kNoGroup && OwnGroup() != kNoGroup && group != OwnGroup();
    case Standing::kServer: return IsServerPeer(sender);
    case Standing::kVersionAsked:
      return m_server &&
             std::find(m_versionAskedOf.begin(), m_versionAskedOf.end(), sender) != m_versionAskedOf.end();
  }
  return false;
}

// Counts a refusal both in the total and under its reason; the reason is used as an index, so
// m_refusals needs a place for each PeerRefusal value.
void CMultiplayerSession::NoteRefusal(qor::PeerRefusal why) {
  if (why == qor::PeerRefusal::kNone) return;
  ++m_refused;
  ++m_refusals[size_t(why)];
}

// The session's host (its first player), or the only other player of a
// two-player game, who may be the one judging the mission.
bool CMultiplayerSession::IsServerPeer(uint32_t sender) const {
  SessionService* players = Players();
  if (!players) return false;
  const std::vector<PlayerInfo> all = players->Players();
  if (all.empty()) return false;
  // The host is taken to be the player with the lowest id, wherever he stands in the list: with
  // ids 7, 4 and 9 it is 4. The same pass notes whether the sender is still in the roster, as
  // m_seen is not consulted here and a player who has left does not qualify.
  uint32_t host = all.front().id;
  bool known = false;
  for (const PlayerInfo& p : all) {
    host = std::min(host, p.id);
    known = known || p.id == sender;
  }
  if (!known || sender == players->OwnId()) return false;
  return sender == host || all.size() == 2;
}

bool CMultiplayerSession::Send(const uint8_t* payload, size_t length, int type, bool toTeam,
                               const std::string& destination) {
  // Checking the length first also keeps the conversion to int in range, as kMaxPayload is 14963.
  if (!m_link || length > kMaxPayload) return false;
  return m_link->SendFramedMessage(payload, int(length), type, toTeam ? 1 : 0, destination) != 0;
}

bool CMultiplayerSession::SendText(int type, const std::string& text, bool toTeam,
                                   const std::string& destination) {
  // The size, not the first zero byte, sets the length, so text with zero bytes inside travels
  // whole. RequestSave and the kWrongVersion answer depend on this. The closing zero is sent as
  // well.
  return Send(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1, type, toTeam, destination);
}

bool CMultiplayerSession::SendName(int type, bool toTeam, const std::string& destination) {
  return SendText(type, m_screenName, toTeam, destination);
}

// The payload is the screen name, a zero byte, then the unit bytes. OnStartRequest and
// OnStartAccepted find the units by skipping past that zero, so the name must come first and be
// terminated.
bool CMultiplayerSession::SendOwnUnitList(int type) {
  std::vector<uint8_t> payload(m_screenName.begin(), m_screenName.end());
  payload.push_back(0);
  const std::vector<uint8_t> units = m_host.OwnUnitList();
  payload.insert(payload.end(), units.begin(), units.end());
  return Send(payload.data(), payload.size(), type, false, "");
}

void CMultiplayerSession::SendJoinRequest() {
  std::vector<uint8_t> out;
  {
    // The order wins, name, losses, side is the one OnJoinRequest reads, and both must change
    // together. The values are copied to locals because the archive calls take variables they can
    // also read into. Flush comes before `out` is sent.
    CArchive ar(&out);
    int wins = m_wins;
    int losses = m_losses;
    int side = m_side;
    std::string name = m_screenName;
    ar.Short(wins);
    ar.String(name);
    ar.Short(losses);
    ar.Short(side);
    ar.Flush();
  }
  Send(out.data(), out.size(), msg::kJoinRequest, false, "");
}

bool CMultiplayerSession::HasLivePeers() {
  SessionService* players = Players();
  int count = 0;
  return m_link && m_link->IsConnected() && players && players->CountPlayers(count) && count > 1;
}

bool CMultiplayerSession::ListTeamPlayers() {
  SessionService* players = Players();
  if (!m_link || !m_link->IsConnected() || !players) return false;
  // The old list is cleared only once the link is known to stand, so a failed connection check
  // leaves it unchanged.
  m_teamList.clear();
  return players->ListTeamPlayers(m_teamList);
}

// --- handshakes ----------------------------------------------------------------------------------

bool CMultiplayerSession::RequestStart() {
  m_awaitingStartAnswers = true;
  m_answersComplete = false;
  m_allAccepted = false;
  m_waitList.clear();
  SessionService* players = Players();
  if (!players || !players->ListAllPlayers(m_waitList)) {
    m_awaitingStartAnswers = false;
    return false;
  }
  // With nobody to ask, no answer would ever arrive to finish the request, so it counts as
  // accepted by all.
  if (m_waitList.empty()) {
    m_awaitingStartAnswers = false;
    m_answersComplete = true;
    m_allAccepted = true;
    return true;
  }
  SendOwnUnitList(msg::kStartRequest);
  return true;
}

// Asks the team-mates for agreement and stays pending until each name in m_waitList has agreed.
// With no team-mates, or none that can be listed, the request is withdrawn at once and nothing is
// sent.
void CMultiplayerSession::RequestTeamSurrender() {
  m_surrenderPending = true;
  m_waitList.clear();
  SessionService* players = Players();
  if (!players || !players->ListTeamPlayers(m_waitList) || m_waitList.empty()) {
    m_surrenderPending = false;
    return;
  }
  SendName(msg::kSurrenderRequest, true);
}

bool CMultiplayerSession::RequestSave(const std::string& saveName) {
  if (!IsValidSaveName(saveName)) return false;
  // The payload is the screen name, a zero byte and the save name; the receiver skips the first
  // text and checks the second with IsValidSaveName again.
  std::string payload = m_screenName;
  payload.push_back('\0');
  payload += saveName;
  m_saveName = saveName;
  return SendText(msg::kSaveRequest, payload);
}

void CMultiplayerSession::PrepareQuit() {
  int count = 0;
  if (SessionService* players = Players()) players->CountPlayers(count);
}

// Leaves the session but keeps the m_link object, since DispatchOnce may still be using it further
// up the call stack. m_role must be cleared after DeleteLobbyPosting, which does nothing unless
// the role is 1.
void CMultiplayerSession::QuitSession() {
  if (m_link) m_link->Disconnect();
  if (m_posted && !m_talkId.empty()) m_host.DeleteTalkEntry(m_talkId);
  m_talkId.clear();
  // A posting still listed names a game nobody can join any more.
  DeleteLobbyPosting();
  m_role = 0;
  AppState& state = App().State();
  state.multiplayerSession = false;
}

void CMultiplayerSession::DeleteLobbyPosting() {
  // Clearing m_gameFile after the deletion makes a second call harmless.
  if (m_role != 1 || !m_posted || m_gameFile.empty()) return;
  m_host.DeletePostedGame(m_gameFile);
  m_gameFile.clear();
}

// Sends the line and returns the form for the own display, which has two more spaces: for Ann
// typing "hi" the others get "Ann->hi" and the caller gets "Ann->  hi", both with a line end.
std::string CMultiplayerSession::SendChat(const std::string& entry) {
  const std::string sent = m_screenName + "->" + entry;
  if (m_posted && !m_talkId.empty()) m_host.PostLobbyChat(m_talkId, sent);
  SendText(msg::kChat, sent + "\r\n");
  return m_screenName + "->  " + entry + "\r\n";
}

void CMultiplayerSession::DropLink() {
  if (m_link) m_link->Disconnect();
  m_link.reset();
  m_role = 0;
}

// --- dispatch ------------------------------------------------------------------------------------

bool CMultiplayerSession::DispatchNetworkMessages() {
  // A question box runs an event loop whose idle steps call back in here:
  // reading on there would open a box inside the box for every request
  // that arrives. The messages wait until the question is answered.
  if (m_dispatching) return true;
  // The guard also protects m_receive: React works on a pointer into that buffer, and a nested
  // read would overwrite the payload while a box is open.
  m_dispatching = true;
  const bool result = DispatchOnce();
  m_dispatching = false;
  return result;
}

int CMultiplayerSession::QuestionBit(int type, uint32_t sender) const {
  // The requests that put a question to the player, one bit each: of each,
  // one is asked per dispatch, and the same request again behind it opens
  // no second box (its sender asks again while he still needs an answer).
  switch (type) {
    case msg::kStartRequest: return 1;
    // Once this player has agreed to a surrender, repeats take no bit; they still reach React,
    // which drops them without a box.
    case msg::kSurrenderRequest: return IsTeamMate(sender) && !m_surrenderAnswered ? 2 : 0;
    default: return 0;
  }
}

bool CMultiplayerSession::DispatchOnce() {
  // What arrived before a peer left is still read (the link is asked
  // whether it still stands only afterwards): a surrender or a result is
  // often the last thing a leaving player sends.
  int asked = 0;
  // m_link is tested on each round because a reaction can end the session through the host.
  while (m_link && m_link->PendingCount(0) > 0) {
    int length = 0;
    uint32_t sender = 0;
    const int type = m_link->ReadMessage(m_receive.data(), m_receive.size(), &length, &sender);
    if (type == 0 || length < 0) break;
    if (!HoldsStanding(type, sender)) {
      NoteRefusal(qor::PeerRefusal::kNotEntitled);
      continue;
    }
    if (const int bit = QuestionBit(type, sender)) {
      if (asked & bit) continue;
      asked |= bit;
    }
    // React returns false to stop reading for now, as after an agreed start. The remaining
    // messages stay in the link for the next dispatch, and the connection check below is skipped
    // this time.
    if (!React(type, m_receive.data(), size_t(length), sender)) return true;
    // A reaction may have ended the mission and the session with it.
    if (m_role == 0) return true;
  }
  if (!m_link || !m_link->IsConnected()) {
    App().MessageBox("Your connection has been broken!\r\nThe game will be terminated.", "Disconnected!",
                     MsgButtons::Ok, MsgIcon::Warning);
    QuitSession();
    m_host.QuitMissionForBrokenLink();
    return false;
  }
  return true;
}

// Acts on one message whose sender has already passed HoldsStanding. The result tells DispatchOnce
// whether to read on, not whether the message was accepted: refused and ignored messages return
// true as well.
bool CMultiplayerSession::React(int type, const uint8_t* p, size_t n, uint32_t sender) {
  AppServices& app = App();
  // A payload that is not even its sender's text is nobody's message.
  const std::string name = n > 0 ? LeadingText(p, n) : std::string();
  auto refuse = [this] {
    NoteRefusal(qor::PeerRefusal::kNotEntitled);
    return true;
  };
  switch (type) {
    case msg::kStartRequest:
      // A running clock means the start was settled before, so the answer goes out without asking
      // the player again.
      if (app.IsClockRunning()) {
        SendOwnUnitList(msg::kStartAccepted);
        return true;
      }
      OnStartRequest(p, n, sender);
      return !m_startAgreed;
    case msg::kStartRefused: {
      // Only a player who was asked answers, for himself.
      const std::string real = SenderName(sender);
      if (std::find(m_waitList.begin(), m_waitList.end(), real) == m_waitList.end()) return refuse();
      // The first refusal settles the request. The wait list is kept, so a later refusal by
      // another player who was asked passes the check above but opens no second box.
      if (m_awaitingStartAnswers) {
        m_awaitingStartAnswers = false;
        m_answersComplete = true;
        m_allAccepted = false;
        app.MessageBox(real + " has refused your request to start.", "Qor", MsgButtons::Ok, MsgIcon::Warning);
      }
      return true;
    }
    case msg::kSurrenderRequest:
      if (m_surrenderAnswered) return true;
      if (app.MessageBox(SenderName(sender) + " wishes to surrender.  Do you concur?", "Urgent!",
                         MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
        m_surrenderAnswered = true;
        // The requester waits for every team-mate's agreement.
        SendName(msg::kSurrenderAgreed, false, SenderName(sender));
      } else {
        // A refusal goes to the whole team, while an agreement goes to the requester alone.
        SendName(msg::kSurrenderRefused, true);
      }
      return true;
    case msg::kStartAccepted: OnStartAccepted(p, n, sender); return true;
    case msg::kSurrenderAgreed: {
      // An agreement that matches no open request is answered with a reset, which makes team-mates
      // clear their surrender flags, m_surrenderAnswered among them, so that a later request is
      // put to them afresh.
      if (!m_surrenderPending || m_surrenderRefused) SendText(msg::kSurrenderReset, "");
      // Each team-mate agrees for himself only.
      auto it = std::find(m_waitList.begin(), m_waitList.end(), SenderName(sender));
      if (it != m_waitList.end()) m_waitList.erase(it);
      if (m_waitList.empty()) m_surrenderPending = false;
      return true;
    }
    case msg::kStartQuery:
      if (app.IsClockRunning())
        SendOwnUnitList(msg::kStartAccepted);
      else
        SendName(msg::kStartRefused);
      return true;
    case msg::kSurrenderRefused:
      if (!m_surrenderPending || m_surrenderRefused) SendText(msg::kSurrenderReset, "");
      app.MessageBox(SenderName(sender) + " refused your request to surrender", "Surrender Canceled!",
                     MsgButtons::Ok, MsgIcon::Error);
      m_surrenderRefused = true;
      return true;
    case msg::kTeamSurrendered:
      if (m_teamSurrendered) return true;
      // Set before the mission is closed, so a repeated message cannot count a second win.
      m_teamSurrendered = true;
      OnMissionOver(true);
      return true;
    case msg::kSurrenderReset:
      // The other team takes back only what it told us: its surrender.
      m_teamSurrendered = false;
      if (!IsTeamMate(sender)) return true;
      m_surrenderPending = false;
      m_surrenderAnswered = false;
      m_surrenderRefused = false;
      return true;
    case msg::kJoinAccepted: OnJoinAccepted(p, n); return true;
    case msg::kClockStopped:
      m_host.StopClock();
      app.ShowMessageAtMapPoint("Clock Stopped", "Clock Stopped by " + SenderName(sender) + ".", -99.0f,
                                -99.0f);
      TailRule();
      return true;
    case msg::kJoinRequest: OnJoinRequest(p, n, sender); return true;
    case msg::kVersion:
      if (!m_versionPending) return true;
      m_versionPending = false;
      if (name != m_versionText) {
        // The side goes ahead of the name as two bytes, low byte first, so side 1 becomes the
        // bytes 1 and 0. The string is built with its length, since the high byte is often zero.
        std::string answer(2, '\0');
        answer[0] = char(m_side & 0xFF);
        answer[1] = char((m_side >> 8) & 0xFF);
        SendText(msg::kWrongVersion, answer + m_screenName);
        m_joinPending = false;
        m_joinRefused = false;
        m_versionMismatch = true;
        app.MessageBox(name, "Error!", MsgButtons::Ok, MsgIcon::Error);
      } else {
        m_versionMismatch = false;
      }
      return true;
    case msg::kWrongVersion: {
      if (n < 2) return true;
      // Rebuilds the side from low and high byte; going through int16_t restores a negative value,
      // so the bytes 255 and 255 give -1.
      const int side = int(int16_t(p[0] | (p[1] << 8)));
      if (side != m_side) return true;
      // Told once, under the name the session knows him by.
      m_versionAskedOf.erase(std::remove(m_versionAskedOf.begin(), m_versionAskedOf.end(), sender),
                             m_versionAskedOf.end());
      app.MessageBox(SenderName(sender) + " could not join because he has the wrong version of Qor.",
                     "Player Abort!", MsgButtons::Ok, MsgIcon::Error);
      return true;
    }
    case msg::kJoinRefused:
      if (!m_joinPending) return true;
      m_joinPending = false;
      m_versionPending = false;
      m_versionMismatch = false;
      m_joinRefused = true;
      app.MessageBox(name + " (team captain) has refused your request to join the game.", "Request Denied!",
                     MsgButtons::Ok, MsgIcon::Error);
      return true;
    case msg::kChat: {
      // The line is shown under the name the session knows its sender by,
      // whatever name it claims, and as one line.
      const std::string line = ShownChatLine(SenderName(sender), name);
      if (m_posted && !m_talkId.empty()) m_host.PostLobbyChat(m_talkId, line);
      m_host.ShowChatLine(line + "\r\n");
      TailRule();
      return true;
    }
    case msg::kSaveRequest: {
      size_t used = 0;
      (void)LeadingText(p, n, &used);
      const std::string who = SenderName(sender);
      const std::string saveName = LeadingText(p + used, n - used);
      if (!IsValidSaveName(saveName)) {
        NoteRefusal(qor::PeerRefusal::kMalformed);
        return true;
      }
      if (app.MessageBox(who + " wishes to save the game as \"" + saveName + "\".  Do you concur?",
                         "Save Game?", MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
        m_saveName = saveName;
        m_host.SaveGameFile(saveName);
      }
      return true;
    }
    case msg::kMissionResult:
      if (m_resultReported) return true;
      // Exactly "lost" is booked as a win on this side; any other text, an empty one included, is
      // booked as a loss.
      OnMissionOver(name == "lost");
      m_resultReported = true;
      return true;
    case msg::kUnitList:
    case msg::kSmoke:
    case msg::kUnitDestroyed:
    case msg::kEngagement:
    case msg::kBreach:
    case msg::kFireMission:
      m_host.ReceiveSyncPayload(type, p, n, sender);
      TailRule();
      return true;
    case msg::kPassUnits:
    case msg::kPassObstacles:
    case msg::kPassHoles:
    case msg::kObstacleList:
    case msg::kHoleList: m_host.ReceiveSyncPayload(type, p, n, sender); return true;
    default: return true;
  }
}

// Repeats the one request still open, called after chat, a clock stop and the records of play, so
// that incoming traffic drives the repeats. At most one message goes out per call, with start
// before surrender before join.
void CMultiplayerSession::TailRule() {
  if (m_awaitingStartAnswers) {
    SendText(msg::kStartQuery, "");
  } else if (m_surrenderPending && !m_surrenderRefused) {
    SendName(msg::kSurrenderRequest);
  } else if (m_joinPending && !m_versionPending) {
    SendJoinRequest();
  }
}

void CMultiplayerSession::OnStartRequest(const uint8_t* p, size_t n, uint32_t sender) {
  size_t used = 0;
  (void)LeadingText(p, n, &used);
  // The sender's units are taken over before the question is put, and they stay whatever the
  // player answers.
  m_host.ReceiveUnitList(p + used, n - used, sender);
  m_host.CloseOrderWindow();
  if (App().MessageBox(SenderName(sender) + " requested to start the game.\nDo you concur?", "Qor Start",
                       MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes) {
    SendOwnUnitList(msg::kStartAccepted);
    m_startAgreed = true;
    m_host.StartClock();
  } else {
    SendName(msg::kStartRefused);
  }
}

void CMultiplayerSession::OnStartAccepted(const uint8_t* p, size_t n, uint32_t sender) {
  size_t used = 0;
  const std::string name = LeadingText(p, n, &used);
  auto it = std::find(m_waitList.begin(), m_waitList.end(), name);
  // Only the named player answers for himself.
  if (it == m_waitList.end() || SenderName(sender) != name) return;
  // Striking the name off also means that a second acceptance from the same player finds no entry,
  // so his unit list is taken only once per request.
  m_waitList.erase(it);
  m_host.ReceiveUnitList(p + used, n - used, sender);
  // After a refusal m_awaitingStartAnswers is already false, so late acceptances that empty the
  // list cannot turn the result into a success.
  if (m_waitList.empty() && m_awaitingStartAnswers) {
    m_awaitingStartAnswers = false;
    m_answersComplete = true;
    m_allAccepted = true;
  }
}

// Handles a request to join on the side that serves the game. A request for the other side is
// passed over in silence, as only a captain of that side should answer. The question shows the
// name and record from the payload, but the answer is addressed by session name.
void CMultiplayerSession::OnJoinRequest(const uint8_t* p, size_t n, uint32_t sender) {
  if (!m_server) return;
  int wins = 0;
  int losses = 0;
  int side = 0;
  std::string name;
  try {
    CArchive ar(p, n, "join request");
    ar.Short(wins);
    ar.String(name);
    ar.Short(losses);
    ar.Short(side);
  } catch (const qor::ArchiveError&) {
    NoteRefusal(qor::PeerRefusal::kMalformed);
    return;
  }
  if (side != m_side) return;
  // The answer goes to the player who really asked, by his session name.
  const std::string asker = SenderName(sender);
  if (asker.empty()) return;
  const std::string question =
      name + " (" + Record(wins, losses) + ") would like to join the game on your team.";
  if (App().MessageBox(question, "Request", MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
    SendName(msg::kJoinRefused, false, asker);
    return;
  }
  std::vector<uint8_t> out;
  {
    CArchive ar(&out);
    // The zero is written in two places and OnJoinAccepted reads both without using them. Leaving
    // one out would shift every field after it.
    int zero = 0;
    int w = m_wins;
    int l = m_losses;
    int s = m_side;
    std::string captain = m_screenName;
    std::string mission = m_missionName;
    std::string file = m_missionFile;
    ar.Short(zero);
    ar.Short(w);
    ar.Short(l);
    ar.String(captain);
    ar.String(mission);
    ar.Short(zero);
    ar.Short(s);
    ar.String(file);
    ar.Flush();
  }
  Send(out.data(), out.size(), msg::kJoinAccepted, false, asker);
  // Entering the sender here is what lets his kWrongVersion through HoldsStanding. He is listed
  // once, however often he asks, and React removes him when that message is handled.
  if (std::find(m_versionAskedOf.begin(), m_versionAskedOf.end(), sender) == m_versionAskedOf.end())
    m_versionAskedOf.push_back(sender);
  SendText(msg::kVersion, m_versionText, false, asker);
}

void CMultiplayerSession::OnJoinAccepted(const uint8_t* p, size_t n) {
  // An acceptance counts only while a join is open, so a repeated one cannot change the mission or
  // show the box again.
  if (!m_joinPending) return;
  int zero = 0;
  int wins = 0;
  int losses = 0;
  int side = 0;
  std::string captain;
  std::string mission;
  std::string file;
  try {
    CArchive ar(p, n, "join answer");
    ar.Short(zero);
    ar.Short(wins);
    ar.Short(losses);
    ar.String(captain);
    ar.String(mission);
    ar.Short(zero);
    ar.Short(side);
    ar.String(file);
  } catch (const qor::ArchiveError&) {
    NoteRefusal(qor::PeerRefusal::kMalformed);
    return;
  }
  // Nothing is stored until the whole payload has been read, so a malformed answer leaves the
  // mission as it was and the join still open.
  m_missionName = mission;
  m_missionFile = file;
  App().MessageBox("You have joined the mission, " + mission + ", as a member of\r\nthe " +
                       (side == 1 ? "enemy" : "friendly") + " team.  Your team captain is " + captain + " (" +
                       Record(wins, losses) + ").",
                   "Joined!", MsgButtons::Ok, MsgIcon::Warning);
  m_joinPending = false;
  m_joinRefused = false;
}

// Books the result in the record, once per call; the callers keep repeats out with
// m_teamSurrendered and m_resultReported. The mission is finished here only when the clock is not
// running.
void CMultiplayerSession::OnMissionOver(bool won) {
  m_host.AnnounceMissionOver(won);
  if (won)
    ++m_wins;
  else
    ++m_losses;
  m_host.PostArenaResults(won);
  if (!App().IsClockRunning()) m_host.FinishMission();
}
