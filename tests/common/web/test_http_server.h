/*
 * One background thread accepts connections and handles them one after another, so a delayed reply
 * also holds up the requests behind it. The test's thread fills the reply table and reads the
 * recorded targets, both guarded by one mutex, and a condition variable announces each new target.
 * An atomic stop flag ends every wait early when the server is destroyed.
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 at a free port, run on a thread of its own
// by a test: it answers GET requests from a table of replies by path and
// keeps every request target it was sent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qor::testing {

// The query's fields of a request target as a web server decodes them ("+"
// stays "+": only "%XX" is decoded, as in a query sent without form
// encoding).
inline std::map<std::string, std::string> QueryFields(const std::string& target) {
  std::map<std::string, std::string> fields;
  const size_t q = target.find('?');
  if (q == std::string::npos) return fields;
  auto decode = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      // A "%" without two characters after it is kept as it stands.
      if (s[i] == '%' && i + 2 < s.size()) {
        out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  // The end moves past the size after the last field, which stops the loop: in "/p?a=1" the field
  // runs from 3 to 6, and the next start is 7.
  for (size_t at = q + 1; at <= target.size();) {
    size_t end = target.find('&', at);
    if (end == std::string::npos) end = target.size();
    const std::string pair = target.substr(at, end - at);
    const size_t eq = pair.find('=');
    // A field without "=" gets an empty value, and a repeated name keeps its last value.
    fields[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
    at = end + 1;
  }
  return fields;
}

class TestHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    int delayMs = 0;  // waits this long before answering
  };

  TestHttpServer() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which is read back below for Url.
    addr.sin_port = 0;
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    ::listen(m_fd, 16);
    // Started last, when the socket listens and all members exist. m_thread is declared before the
    // mutex and the tables, so starting it in an initialiser would let Serve run before they are
    // built.
    m_thread = std::thread([this] { Serve(); });
  }
  ~TestHttpServer() {
    // The order matters: the flag lets Serve return, the join waits for it, and only then is the
    // socket closed, so the thread never uses a closed descriptor.
    m_stop = true;
    m_thread.join();
    ::close(m_fd);
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return m_port; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  void Set(const std::string& path, Reply reply) {
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(reply);
  }
  // The request targets (path and query) received so far.
  std::vector<std::string> Targets() const {
    std::lock_guard lock(m_mutex);
    return m_targets;
  }
  // Counts all targets since the server was made, not since the call, and returns false if the
  // time runs out first.
  bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_received.wait_for(lock, timeout, [&] { return m_targets.size() >= count; });
  }

  // A port on which nothing listens.
  static int DeadPort() {
    // The socket is bound to get a port number but never listens, and it is closed before the
    // number is returned.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd p{m_fd, POLLIN, 0};
      // Wakes at least every 50 ms to look at the stop flag; a blocking accept would keep the
      // destructor waiting.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Handle(client);
      ::close(client);
    }
  }

  void Handle(int client) {
    std::string request;
    char buffer[4096];
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The header may arrive in pieces, so it is gathered until its blank line. A client that never
    // completes it is given up after 5 seconds.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until &&
           !m_stop) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<size_t>(n));
    }
    // In "GET /ok?x=1 HTTP/1.1" the spaces are at 3 and 11, so the target is "/ok?x=1" and the
    // path "/ok".
    const size_t first = request.find(' ');
    const size_t second = request.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    const std::string target = request.substr(first + 1, second - first - 1);
    const std::string path = target.substr(0, target.find('?'));
    Reply reply{404, "not found", 0};
    {
      // The reply is copied under the lock, so the delay and the sending below don't block Set or
      // Targets.
      std::lock_guard lock(m_mutex);
      if (auto it = m_replies.find(path); it != m_replies.end()) reply = it->second;
      m_targets.push_back(target);
    }
    // Announced before the delay, so a test can wait until a slow request is under way.
    m_received.notify_all();
    // Sleeps in short steps, so that a reply of many seconds doesn't hold up the destructor.
    for (int waited = 0; waited < reply.delayMs && !m_stop; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_stop) return;
    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                             " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n";
    const std::string all = head + reply.body;
    size_t sent = 0;
    while (sent < all.size()) {
      // A send may take only part of the data. MSG_NOSIGNAL turns a client that has hung up into
      // an error here, where SIGPIPE would end the test process.
      const ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  // Mutable, as the const methods Targets and WaitForRequests must lock it too.
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_received;
  std::map<std::string, Reply> m_replies;
  std::vector<std::string> m_targets;
};

}  // namespace qor::testing
