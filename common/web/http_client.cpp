/*
 * Runs bounded GETs with libcurl, on the calling thread or on a thread per request. Get checks the
 * address, sets up a handle whose callbacks watch size and cancellation through a Transfer on its
 * stack, and turns curl's result into an Error. Client::Start runs Get on a new thread that shares
 * a Job with the caller and leaves the answer there under the job's mutex. The client's mutex
 * guards its list of entries; where both are held, it is taken before a job's, and threads are
 * joined with neither held.
 */
#include "common/web/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <mutex>

namespace qor::http {

namespace {

// libcurl's global set-up is not safe to run beside other threads: done once,
// before the first transfer.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Shared by Get and the two curl callbacks. curl holds a bare pointer to it, so it must live until
// curl_easy_perform returns.
struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Called once per block of the body. The limit itself is allowed: with maxBytes 10 and 8 bytes
// held, 2 more are kept, while 3 more end the transfer and none of them is added.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// A result other than 0 makes curl abort, which Get reports as Cancelled. curl also calls this
// while no data moves, so a stalled transfer can be stopped.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  size_t rest = 0;
  if (StartsWithNoCase(address, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(address, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  if (address.size() <= rest) return false;
  const char first = address[rest];
  if (first == '/' || first == '?' || first == '#') return false;
  // Blanks and control bytes have no place in an address sent as it stands.
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F;
  });
}

std::string PercentEncode(std::string_view value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    // isalnum follows the C locale and may accept bytes from 0x80, which must be encoded.
    if (std::isalnum(b) && b < 0x80) {
      out += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High half first: "&" is 0x26 and becomes "%26".
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

std::string WithQuery(std::string base, const std::vector<std::pair<std::string, std::string>>& fields) {
  bool first = base.find('?') == std::string::npos;
  for (const auto& [key, value] : fields) {
    base += first ? '?' : '&';
    first = false;
    base += PercentEncode(key);
    base += '=';
    base += PercentEncode(value);
  }
  return base;
}

Response Get(const Request& request, const std::atomic<bool>* cancel) {
  Response response;
  if (!IsWebAddress(request.url)) {
    response.error = Error::BadAddress;
    response.cause = "not an http or https address";
    return response;
  }
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    // The error keeps its default, Error::Transfer.
    response.cause = "no transfer handle";
    return response;
  }
  Transfer transfer;
  transfer.maxBytes = request.maxBytes;
  transfer.cancel = cancel;
  curl_slist* headers = nullptr;
  if (request.reload) {
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
  }
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Only the web: no file, mail or other scheme, also not by a redirect.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Get may run on several threads at once, and curl's use of signals for timeouts does not go
  // with threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // curl reads 0 as "use the default" here and as "no limit" for the whole time, so the floor of 1
  // keeps both bounds in force.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request.connectTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, request.totalTimeoutMs));
  // Refuses an answer by its announced size; OnData bounds one that announces none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "My Session");
  // The machine's own addresses never go through a proxy.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // curl keeps this pointer without copying the list, so the list is freed only after the
  // transfer.
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Progress calls are off by default; without this line OnProgress would not run and `cancel`
  // would have no effect.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  if (code == CURLE_OK) {
    if (response.status >= 200 && response.status < 300) {
      response.error = Error::None;
      response.body = std::move(transfer.body);
    } else {
      response.error = Error::Status;
      response.cause = "status " + std::to_string(response.status);
    }
  } else {
    response.cause = curl_easy_strerror(code);
    switch (code) {
      case CURLE_OPERATION_TIMEDOUT: response.error = Error::Timeout; break;
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT: response.error = Error::Connect; break;
      case CURLE_FILESIZE_EXCEEDED: response.error = Error::TooLarge; break;
      case CURLE_ABORTED_BY_CALLBACK: response.error = Error::Cancelled; break;
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT: response.error = Error::BadAddress; break;
      // OnData's refusal arrives as a write error, which has no case of its own, so the flag tells
      // it from other failures.
      default: response.error = transfer.tooLarge ? Error::TooLarge : Error::Transfer; break;
    }
  }
  if (headers) curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

// --- background requests -------------------------------------------------------------------

bool Job::IsDone() const {
  std::lock_guard lock(m_mutex);
  return m_done;
}

bool Job::WaitFor(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(m_mutex);
  // The condition is tested before waiting and after each wake-up, so a job already done returns
  // at once and a stray wake-up does not count as done.
  return m_doneChanged.wait_for(lock, timeout, [this] { return m_done; });
}

Response Job::Result() const {
  std::lock_guard lock(m_mutex);
  return m_done ? m_response : Response{};
}

Client::~Client() {
  // Cancelling first keeps the joins short. The entries are joined outside the lock because a
  // callback still running may call into the client. The client must not be destroyed from a
  // callback, as that thread would then join itself.
  CancelAll();
  std::vector<Entry> entries;
  {
    std::lock_guard lock(m_mutex);
    entries.swap(m_entries);
  }
  for (Entry& e : entries) {
    if (e.thread.joinable()) e.thread.join();
  }
}

std::shared_ptr<Job> Client::Start(Request request, Callback done) {
  GlobalInit();
  // Joins the threads of requests finished by now, so that the list does not grow with every
  // Start.
  Reap(false);
  auto job = std::make_shared<Job>();
  std::thread thread([job, request = std::move(request), done = std::move(done)] {
    Response response = Get(request, &job->m_cancel);
    // Runs before m_done is set, so whoever waits for the job also waits for the callback, and a
    // Start made from the callback does not reap and join its own thread.
    if (done) done(response);
    {
      std::lock_guard lock(job->m_mutex);
      job->m_response = std::move(response);
      job->m_done = true;
    }
    job->m_doneChanged.notify_all();
  });
  std::lock_guard lock(m_mutex);
  m_entries.push_back({job, std::move(thread)});
  return job;
}

void Client::CancelAll() {
  std::lock_guard lock(m_mutex);
  for (Entry& e : m_entries) e.job->Cancel();
}

// All jobs share one deadline: with 1000 ms, if the first takes 700, the next has 300 left. The
// jobs are copied so that the lock is not held while waiting; requests started later are not
// waited for.
bool Client::WaitAll(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  std::vector<std::shared_ptr<Job>> jobs;
  {
    std::lock_guard lock(m_mutex);
    for (Entry& e : m_entries) jobs.push_back(e.job);
  }
  for (const auto& job : jobs) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // Past the deadline the wait is 0, which still answers true for a job already done.
    if (!job->WaitFor(std::max(left, std::chrono::milliseconds(0)))) return false;
  }
  Reap(false);
  return true;
}

size_t Client::Running() const {
  std::lock_guard lock(m_mutex);
  return static_cast<size_t>(
      std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.job->IsDone(); }));
}

void Client::Reap(bool all) {
  std::vector<Entry> finished;
  {
    std::lock_guard lock(m_mutex);
    // Entries to keep move to the front in their old order; the rest are taken out under the lock
    // and joined after it is released. With `all` set, running ones are taken too and the joins
    // wait for them.
    auto split = std::stable_partition(m_entries.begin(), m_entries.end(),
                                       [all](const Entry& e) { return !all && !e.job->IsDone(); });
    std::move(split, m_entries.end(), std::back_inserter(finished));
    m_entries.erase(split, m_entries.end());
  }
  for (Entry& e : finished) {
    if (e.thread.joinable()) e.thread.join();
  }
}

}  // namespace qor::http
