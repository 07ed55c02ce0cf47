/*
 * Checks the address helpers first, then real requests against a TestHttpServer on the loopback
 * interface. Get is called directly and must report each kind of failure as its own Error. Client
 * runs the same kind of request in the background and hands back a Job to wait on. Replies must be
 * registered with Set before the request goes out, since an unknown path is answered with 404.
 */
#include "common/web/http_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/common/web/test_http_server.h"

namespace qor::http {
namespace {

using qor::testing::TestHttpServer;
using namespace std::chrono_literals;

TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
  const struct {
    std::string value;
    std::string encoded;
  } cases[] = {
      {"abcXYZ019", "abcXYZ019"},
      {"-._~", "-._~"},
      {"a&b=c+d/e f", "a%26b%3Dc%2Bd%2Fe%20f"},
      {"?#%", "%3F%23%25"},
      {"\xE9\x01\x7F", "%E9%01%7F"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.value), c.encoded) << c.value;
}

TEST(WithQuery, EncodesEveryKeyAndValue) {
  EXPECT_EQ(WithQuery("http://h/p.php", {{"screen_name", "A&B"}, {"wins", "2"}}),
            "http://h/p.php?screen_name=A%26B&wins=2");
  // An address that holds a query already goes on with "&".
  EXPECT_EQ(WithQuery("http://h/p.php?x=1", {{"y", "a b"}}), "http://h/p.php?x=1&y=a%20b");
}

TEST(IsWebAddress, OnlyHttpAndHttpsWithAHost) {
  const struct {
    const char* address;
    bool web;
  } cases[] = {
      {"http://example.invalid/a", true},
      {"HTTPS://example.invalid", true},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.invalid", false},
      {"http://a b", false},
      {"/usr/bin/xterm", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

class HttpGetTest : public ::testing::Test {
 protected:
  TestHttpServer m_server;
};

// Each case breaks one bound: 5000 bytes against maxBytes of 1000, or a 3000 ms delay against a
// total of 400 ms. The 404 reply does carry text, yet the body must come back empty.
TEST_F(HttpGetTest, AnswersAndFailuresWithinTheirBounds) {
  m_server.Set("/ok", {200, "hello", 0});
  m_server.Set("/missing", {404, "no such page", 0});
  m_server.Set("/big", {200, std::string(5000, 'x'), 0});
  m_server.Set("/slow", {200, "late", 3000});
  const struct {
    std::string url;
    Error error;
    std::string body;
  } cases[] = {
      {m_server.Url("/ok"), Error::None, "hello"},
      {m_server.Url("/missing"), Error::Status, ""},
      {m_server.Url("/big"), Error::TooLarge, ""},
      {m_server.Url("/slow"), Error::Timeout, ""},
      {"http://127.0.0.1:" + std::to_string(TestHttpServer::DeadPort()) + "/", Error::Connect, ""},
      {"file:///etc/passwd", Error::BadAddress, ""},
  };
  for (const auto& c : cases) {
    Request request;
    request.url = c.url;
    request.maxBytes = 1000;
    request.totalTimeoutMs = 400;
    const Response response = Get(request);
    EXPECT_EQ(response.error, c.error) << c.url << ": " << response.cause;
    EXPECT_EQ(response.body, c.body) << c.url;
  }
}

TEST_F(HttpGetTest, BackgroundRequestsRunBesideTheCallerAndAreCancelledWithTheClient) {
  m_server.Set("/a", {200, "first", 0});
  m_server.Set("/slow", {200, "late", 10000});
  auto start = std::chrono::steady_clock::now();
  {
    Client client;
    std::shared_ptr<Job> job = client.Start({m_server.Url("/a")});
    ASSERT_TRUE(job->WaitFor(5s));
    EXPECT_EQ(job->Result().body, "first");
    std::shared_ptr<Job> slow = client.Start({m_server.Url("/slow")});
    // The count includes the finished "/a", so 2 means the slow request has reached the server.
    // Without this wait the client could be destroyed before anything was sent.
    ASSERT_TRUE(m_server.WaitForRequests(2, 5s));
    EXPECT_FALSE(slow->IsDone());
    EXPECT_EQ(client.Running(), 1u);
    // Destroying the client does not wait for the server's answer.
  }
  // The slow answer is due after 10 s, so staying under 5 s shows that the destructor cancelled
  // the request.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace qor::http
