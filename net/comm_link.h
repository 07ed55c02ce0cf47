#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/session_service.h"

namespace qor::net {

// The receive ring between a link's receive thread (the one writer) and the
// main thread (the one reader): whole messages, each with its sender, put in
// by the writer and published at once; the reader takes them in pieces of
// any size. The indexes are atomics, so the two threads need no lock.
class ReceiveRing {
 public:
  static constexpr size_t kCapacity = 1 << 15;
  static constexpr size_t kHeader = 8;
  // Writer: false (nothing written) when the message does not fit now.
  bool TryPush(uint32_t sender, const uint8_t* bytes, size_t length);
  // Largest message the ring can ever take.
  static constexpr size_t MaxMessage() { return kCapacity - kHeader; }
  // Reader.
  bool HasData() const;
  // Copies at most `capacity` bytes of one sender's message into `out`; the
  // rest of the message comes with the next call. 0 when empty.
  size_t Read(uint8_t* out, size_t capacity, uint32_t* sender);
  // Reader: forgets everything (only while no writer runs).
  void Clear();

 private:
  void CopyIn(uint32_t at, const uint8_t* p, size_t n);
  void CopyOut(uint32_t at, uint8_t* p, size_t n) const;
  std::array<uint8_t, kCapacity> m_bytes{};
  std::atomic<uint32_t> m_write{0};
  std::atomic<uint32_t> m_read{0};
  // Reader only: what is left of the message being read.
  uint32_t m_left = 0;
  uint32_t m_sender = 0;
};

// What a link asks of the session layer when it opens.
struct OpenRequest {
  bool joining = false;
  std::string playerName;
  std::string password;
  std::string address;
};
// Gives the session the link stands on, opened as asked, or null when it
// could not be created or joined (the opener has told the user why).
using SessionOpener = std::function<std::unique_ptr<SessionService>(const OpenRequest&)>;
// The opener of a direct link: creating hosts a two-player session named
// "Harrow"; joining joins the session at the request's address. Failures
// are told to the user.
SessionOpener DirectOpener(std::function<std::unique_ptr<SessionService>()> make);

}  // namespace qor::net

// A link transport: moves the frames of CMessage between the players'
// programs, with the identity texts and flags every transport shares.
class CCommLink {
 public:
  CCommLink();
  virtual ~CCommLink();
  CCommLink(const CCommLink&) = delete;
  CCommLink& operator=(const CCommLink&) = delete;

  virtual int Open(int joining) { return 1; }
  virtual int Close() { return 1; }
  virtual int Join(const std::string& text) { return 1; }
  virtual int Host(const std::string& text) { return 1; }
  virtual int Disconnect() { return 1; }
  virtual std::string GetLocalAddress() { return ""; }
  virtual int Send(const uint8_t* bytes, int length, int toTeam, const std::string& playerName) { return 0; }
  virtual int HasData() { return m_ring.HasData() ? 1 : 0; }
  // Waits at most `wait` for data to read, so that a reader with nothing
  // else to do need not spin; true when some waits. A transport with no
  // receiver of its own does not wait.
  virtual bool WaitForData(qor::net::Millis wait) { return HasData() != 0; }
  // Copies at most `capacity` bytes of one sender's data; the number copied.
  virtual int Read(uint8_t* destination, int capacity, uint32_t* sender);
  virtual int PollConnected();

  void SetIdentity(const std::string& playerName, const std::string& password);
  void SetIdentity(const std::string& playerName, const std::string& password, const std::string& address);
  void SetCarrierLost() { m_carrierLost = true; }

  std::string m_address;
  std::string m_password;
  std::string m_playerName;
  std::atomic<bool> m_peerPresent{false};
  bool m_connected = false;
  bool m_carrierLost = false;
  bool m_opened = false;
  bool m_joiningStarted = false;
  bool m_hostingStarted = false;

 protected:
  qor::net::ReceiveRing m_ring;
};

// The transport over a multiplayer session: the dialog kind picks the
// session in the connection dialogs, the direct kind creates or joins one
// at an address; both come in through the opener. One thread watches for
// the second player and then turns receiver, copying every arriving message
// into the ring; it stops and is joined when the link disconnects or is
// destroyed.
class CSessionLink : public CCommLink {
 public:
  CSessionLink(int kind, qor::net::SessionOpener opener);
  ~CSessionLink() override;

  int Open(int joining) override;
  int Close() override { return Disconnect(); }
  int Join(const std::string& text) override;
  int Host(const std::string& text) override;
  int Disconnect() override;
  std::string GetLocalAddress() override;
  int Send(const uint8_t* bytes, int length, int toTeam, const std::string& playerName) override;
  int Read(uint8_t* destination, int capacity, uint32_t* sender) override;
  // Also returns early (false) when the session is lost.
  bool WaitForData(qor::net::Millis wait) override;
  int PollConnected() override;

  int Kind() const { return m_kind; }
  // The session the link stands on (null until opened): teams, players.
  qor::net::SessionService* Session() const { return m_session.get(); }
  // True once the session was lost; the loss is told to the user once, on
  // the main thread, by the first PollConnected or Read that sees it.
  bool SessionLost() const { return m_lost.load(); }

 private:
  void StartWaiter();
  void Run();
  void StopThreads();
  // From the receive thread: wakes a reader waiting for data.
  void MarkLost();
  void TellLoss();

  const int m_kind;
  qor::net::SessionOpener m_opener;
  std::unique_ptr<qor::net::SessionService> m_session;
  // Waits for the second player, then receives until stopped or lost.
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_lost{false};
  bool m_lossTold = false;
  // Guards the ring's fill: the receive thread waits on m_room for the
  // reader to make room, the reader on m_arrived for a message.
  std::mutex m_roomMutex;
  std::condition_variable m_room;
  std::condition_variable m_arrived;
};
