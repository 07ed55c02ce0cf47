#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qor::http {

// One GET. Every request is bounded: in the time it may take to connect, in
// its whole time and in the bytes of its answer, so a slow, dead or
// misbehaving server never holds the game up for long nor fills its memory.
struct Request {
  std::string url;  // http or https only
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  size_t maxBytes = 1 << 20;
  // Past any cache on the way (the lobby's lists and the link file change).
  bool reload = true;
};

enum class Error {
  None,
  BadAddress,  // not an http or https address
  Connect,     // no connection (name not found, refused, unreachable)
  Timeout,
  TooLarge,  // the answer grew past maxBytes
  Status,    // the server answered with a status other than 2xx
  Transfer,  // any other failure on the way
  Cancelled,
};

struct Response {
  Error error = Error::Transfer;
  long status = 0;    // HTTP status, 0 when none came
  std::string body;   // the answer's bytes (empty unless error is None)
  std::string cause;  // a short description of a failure, for logs
  bool Ok() const { return error == Error::None; }
};

// Fetches the address on the calling thread, within the request's bounds.
// `cancel`, when given, is watched during the transfer.
Response Get(const Request& request, const std::atomic<bool>* cancel = nullptr);

// True for an address this client fetches: "http://" or "https://" (any
// letter case) followed by a host.
bool IsWebAddress(std::string_view address);

// Percent-encodes every byte but the unreserved ones (letters, digits,
// "-", ".", "_", "~"): a value put into a query this way can never add a
// field, end one or change the address it is sent to.
std::string PercentEncode(std::string_view value);

// `base` followed by "?" (or "&" when it holds a query already) and the
// fields as key=value joined by "&", each key and value percent-encoded.
std::string WithQuery(std::string base, const std::vector<std::pair<std::string, std::string>>& fields);

// A request running on a thread of its own.
class Job {
 public:
  bool IsDone() const;
  // Waits up to `timeout`; true when the request has finished.
  bool WaitFor(std::chrono::milliseconds timeout) const;
  // The answer once done (an empty failure before).
  Response Result() const;
  // Asks the transfer to stop; it ends as Cancelled soon after.
  void Cancel() { m_cancel = true; }

 private:
  friend class Client;
  std::atomic<bool> m_cancel{false};
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_doneChanged;
  bool m_done = false;
  Response m_response;
};

// Background requests that the caller does not wait for (or waits for as
// it likes). Destroying the client cancels what still runs and waits for
// the threads to end, which the requests' bounds keep short.
class Client {
 public:
  using Callback = std::function<void(const Response&)>;

  Client() = default;
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Starts the request; `done`, when given, runs on the request's thread
  // once it has finished.
  std::shared_ptr<Job> Start(Request request, Callback done = nullptr);
  // Fire and forget: the answer is not read.
  void Post(Request request) { Start(std::move(request)); }
  // Cancels every running request.
  void CancelAll();
  // Waits until every request has finished; false when `timeout` passed first.
  bool WaitAll(std::chrono::milliseconds timeout);
  size_t Running() const;

 private:
  void Reap(bool all);

  struct Entry {
    std::shared_ptr<Job> job;
    std::thread thread;
  };
  mutable std::mutex m_mutex;
  std::vector<Entry> m_entries;
};

}  // namespace qor::http
