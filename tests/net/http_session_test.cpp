#include "net/http_session.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <atomic>
#include <mutex>
#include <thread>

#include "core/qstring_printer.h"
#include "support/closing_listener.h"
#include "support/cloud_stand_in.h"

namespace pos::net {
namespace {

using namespace std::chrono_literals;
using test::CloudReply;
using test::CloudStandIn;

class HttpSessionTest : public ::testing::Test {
 protected:
  HttpSessionTest() {
    // The recorder locks because one test sends through this session from six threads. It returns
    // at once, so the 2000 and 4000 ms pauses of a full retry run are noted but not waited for.
    session.set_sleep_function([this](std::chrono::milliseconds ms) {
      std::lock_guard guard(mutex);
      sleeps.push_back(ms.count());
    });
  }

  std::vector<long long> recorded_sleeps() {
    std::lock_guard guard(mutex);
    return sleeps;
  }

  CloudStandIn cloud;
  HttpSession session{RetryPolicy::standard()};
  std::mutex mutex;
  std::vector<long long> sleeps;
};

// --- What goes out -------------------------------------------------------------------------

TEST_F(HttpSessionTest, SendsTheCallersHeadersAndOrderedJsonBody) {
  RequestOptions o;
  o.headers = {{"X-Store-ID", "s1"}, {"X-API-Key", "k-1"}};
  o.json = json::Value::object({{"status", "open"}, {"name", "محل"}, {"amount", 150.0}});
  session.post(cloud.base_url() + "/stores/s1/update_status", o);

  const auto reqs = cloud.requests_to("POST", "/stores/s1/update_status");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].header("X-Store-ID"), "s1");
  EXPECT_EQ(reqs[0].header("X-API-Key"), "k-1");
  EXPECT_EQ(reqs[0].header("Content-Type"), "application/json");
  // Compared as exact text, so the key order, the space after each colon and comma, the unescaped
  // Arabic and the ".0" of 150.0 are all part of the contract. Parsing the body first would hide a
  // change in any of them.
  EXPECT_EQ(reqs[0].text(), QString(R"({"status": "open", "name": "محل", "amount": 150.0})"));
}

TEST_F(HttpSessionTest, AddsNoHeaderTheCallerDidNotName) {
  session.del(cloud.base_url() + "/stores/s1/wage-employees/7",
              {.headers = {{"X-Store-ID", "s1"}, {"X-API-Key", "k"}}});
  session.get(cloud.base_url() + "/health");

  const auto del = cloud.requests_to("DELETE", "/stores/s1/wage-employees/7");
  ASSERT_EQ(del.size(), 1u);
  // A request without a body must not claim a type for one. The session adds Content-Type by
  // itself only for a JSON body, as the first test shows.
  EXPECT_FALSE(del[0].has_header("Content-Type"));
  EXPECT_TRUE(del[0].body.isEmpty());
  const auto health = cloud.requests_to("GET", "/health");
  ASSERT_EQ(health.size(), 1u);
  EXPECT_FALSE(health[0].has_header("X-API-Key"));
  EXPECT_FALSE(health[0].has_header("X-Store-ID"));
  EXPECT_FALSE(health[0].has_header("Content-Type"));
}

TEST_F(HttpSessionTest, ContentTypeOnABodylessGetIsSentWhenNamed) {
  session.get(
      cloud.base_url() + "/stores/s1/flexy-requests",
      {.headers = {{"Content-Type", "application/json"}}, .params = {{"status", "pending"}}});
  const auto reqs = cloud.requests_to("GET", "/stores/s1/flexy-requests");
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].header("Content-Type"), "application/json");
  EXPECT_EQ(reqs[0].target, "/stores/s1/flexy-requests?status=pending");
}

TEST_F(HttpSessionTest, RawBodyGoesAsItIsAndANamedTypeIsNotDoubled) {
  // The length is passed explicitly because the data holds a zero byte. Without it the array would
  // stop there, at 8 bytes instead of 10, and the test would no longer prove that binary bodies
  // survive.
  const QByteArray png("\x89PNG\r\n\x1a\n\0\x01", 10);
  session.put(cloud.base_url() + "/raw", {.body = png});
  session.post(cloud.base_url() + "/typed",
               {.headers = {{"Content-Type", "text/plain"}}, .json = json::Value("x")});
  session.put(cloud.base_url() + "/empty-put");

  const auto raw = cloud.requests_to("PUT", "/raw");
  ASSERT_EQ(raw.size(), 1u);
  EXPECT_EQ(raw[0].body, png);
  EXPECT_FALSE(raw[0].has_header("Content-Type"));
  const auto typed = cloud.requests_to("POST", "/typed");
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].header("Content-Type"), "text/plain");
  EXPECT_EQ(typed[0].text(), "\"x\"");
  const auto empty = cloud.requests_to("PUT", "/empty-put");
  ASSERT_EQ(empty.size(), 1u);
  // A PUT without a body still states a length of zero, so the receiver knows that nothing
  // follows.
  EXPECT_EQ(empty[0].header("Content-Length"), "0");
}

TEST_F(HttpSessionTest, QueryParametersArePercentEncodedInOrder) {
  session.get(cloud.base_url() + "/parts-catalog",
              {.params = {{"activity", "car_parts"}, {"search", "زيت محرك & 5/30+"}, {"e", ""}}});
  const auto reqs = cloud.requests_to("GET", "/parts-catalog");
  ASSERT_EQ(reqs.size(), 1u);
  const std::vector<std::pair<QString, QString>> expected = {
      {"activity", "car_parts"}, {"search", "زيت محرك & 5/30+"}, {"e", ""}};
  EXPECT_EQ(reqs[0].query, expected);
  // %D8%B2 is the UTF-8 form of the first Arabic letter. In the next check a space becomes %20 and
  // the plus sign %2B, since a bare plus is commonly read back as a space.
  EXPECT_TRUE(reqs[0].target.startsWith("/parts-catalog?activity=car_parts&search=%D8%B2"));
  EXPECT_TRUE(reqs[0].target.contains("%20%26%205%2F30%2B"));
}

// The separator depends on what is already there: "?" when there is no query, "&" after x=2, and
// nothing extra after a trailing "?". A fragment has to stay last, so the query goes in before
// #top.
TEST(UrlWithParams, JoinsOntoWhatTheAddressAlreadyHas) {
  struct Case {
    QString url;
    Pairs params;
    QString expected;
  } cases[] = {
      {"http://h/p", {}, "http://h/p"},
      {"http://h/p", {{"a", "1"}}, "http://h/p?a=1"},
      {"http://h/p?x=2", {{"a", "1"}}, "http://h/p?x=2&a=1"},
      {"http://h/p?", {{"a", "1"}}, "http://h/p?a=1"},
      {"http://h/p#top", {{"a b", "c=d"}}, "http://h/p?a%20b=c%3Dd#top"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(url_with_params(c.url, c.params), c.expected) << c.url.toStdString();
}

TEST_F(HttpSessionTest, UnsafeHeadersAndAddressesAreRefusedBeforeAnythingIsSent) {
  const QString base = cloud.base_url();
  struct Case {
    QString url;
    Pairs headers;
  } cases[] = {
      {base + "/x", {{"X-API-Key", "k\r\nX-Evil: 1"}}},
      {base + "/x", {{"Bad Name", "v"}}},
      {"ftp://127.0.0.1/x", {}},
      {"127.0.0.1:" + QString::number(cloud.port()) + "/x", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    try {
      session.get(c.url, {.headers = c.headers});
      ADD_FAILURE() << "sent " << c.url.toStdString();
    } catch (const HttpError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::InvalidRequest) << c.url.toStdString();
    }
  }
  EXPECT_TRUE(cloud.requests().empty());
}

// --- What comes back -----------------------------------------------------------------------

TEST_F(HttpSessionTest, ResponseCarriesStatusHeadersBodyAndJson) {
  cloud.on("POST", "/stores/s1/purchase-receipt",
           {.status = 201, .body = R"({"receipt_id": 42})", .headers = {{"X-Trace", "t1"}}});
  const Response r = session.post(cloud.base_url() + "/stores/s1/purchase-receipt");
  EXPECT_EQ(r.status, 201);
  // The header was set as X-Trace and is read as x-trace: lookup ignores case, as HTTP header
  // names do.
  EXPECT_EQ(r.header("x-trace"), "t1");
  EXPECT_EQ(r.json().object().value("receipt_id").toInt(), 42);

  cloud.on("GET", "/not-json",
           {.status = 404, .body = "<html>no</html>", .content_type = "text/html"});
  const Response bad = session.get(cloud.base_url() + "/not-json");
  EXPECT_EQ(bad.status, 404);
  EXPECT_EQ(bad.text(), "<html>no</html>");
  // A body that is not JSON gives a null value and no exception, and the 404 is an ordinary
  // response. Callers therefore have to look at the status themselves.
  EXPECT_TRUE(bad.json().isNull());
}

TEST_F(HttpSessionTest, ABodyOverTheCapIsAnError) {
  cloud.on("GET", "/big", {.body = QByteArray(20000, 'a')});
  // The cap is inclusive: 20000 bytes pass under a cap of 20000. Only a larger body is an error.
  EXPECT_EQ(session.get(cloud.base_url() + "/big", {.max_body_bytes = 20000}).body.size(), 20000);
  try {
    session.get(cloud.base_url() + "/big", {.max_body_bytes = 1000});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::TooLarge);
  }
}

TEST_F(HttpSessionTest, AStreamedBodyGoesToItsSinkUnderTheCapAndIsSentOnce) {
  QByteArray body(300000, '\0');
  // The pattern repeats every 251 bytes, which is out of step with power-of-two buffers: 16384
  // leaves a remainder of 69. Two such blocks delivered in the wrong order would therefore change
  // the bytes compared below.
  for (qsizetype i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251);
  cloud.on("GET", "/file", {.body = body, .content_type = "application/zip"});
  QByteArray streamed;
  int pieces = 0;
  const auto sink = [&](const char* data, qint64 size) {
    EXPECT_GT(size, 0);
    streamed.append(data, size);
    ++pieces;
    return true;
  };
  const Response r = session.get(cloud.base_url() + "/file",
                                 {.max_body_bytes = 300000, .body_sink = sink, .idle_timeout = 5});
  EXPECT_EQ(r.status, 200);
  // With a sink the bytes are not kept in the response as well. More than one piece must arrive,
  // which shows that the body was not gathered whole before being handed over.
  EXPECT_TRUE(r.body.isEmpty());
  EXPECT_EQ(streamed, body);
  EXPECT_GT(pieces, 1);

  // The same sink is used again and appends, so the earlier 300000 bytes have to go first or the
  // limit check below would count them.
  streamed.clear();
  try {
    session.get(cloud.base_url() + "/file", {.max_body_bytes = 100000, .body_sink = sink});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::TooLarge);
  }
  // The sink may already hold part of the body when the error comes, so a caller has to discard
  // what it stored. What it holds never exceeds the cap.
  EXPECT_LE(streamed.size(), 100000);

  // A sink that cannot store ends the transfer; a 503 of a streamed request is not repeated.
  try {
    session.get(cloud.base_url() + "/file",
                {.body_sink = [](const char*, qint64) { return false; }});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Other);
  }
  cloud.on("GET", "/busy", {.status = 503, .body = "busy"});
  EXPECT_EQ(session.get(cloud.base_url() + "/busy", {.body_sink = sink}).status, 503);
  EXPECT_EQ(cloud.count("GET", "/busy"), 1);
}

TEST_F(HttpSessionTest, ATimeOutIsAnErrorNotAHangAndIsNotRepeated) {
  cloud.on("GET", "/slow", {.delay = 5s});
  const auto start = std::chrono::steady_clock::now();
  try {
    session.get(cloud.base_url() + "/slow", {.timeout = 0.3});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Timeout);
  }
  // The bound lies between the 0.3 s limit and the 5 s delay. It cannot show a repeat, because
  // four tries of 0.3 s take only 1.2 s; the count on the next line does that.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(cloud.count("GET", "/slow"), 1);
}

// --- Retries -------------------------------------------------------------------------------

TEST_F(HttpSessionTest, RetriedStatusesAreRepeatedOnlyForMethodsSafeToRepeat) {
  struct Case {
    QString method;
    int status;
    bool repeated;
  } cases[] = {
      {"GET", 503, true},     {"PUT", 500, true},     {"DELETE", 502, true}, {"HEAD", 504, true},
      {"OPTIONS", 429, true}, {"POST", 503, false},   {"POST", 429, false},  {"GET", 404, false},
      {"GET", 501, false},    {"DELETE", 401, false},
  };
  for (const Case& c : cases) {
    cloud.clear_requests();
    {
      std::lock_guard guard(mutex);
      sleeps.clear();
    }
    const QString path = "/r/" + c.method + QString::number(c.status);
    cloud.on(c.method, path, {.status = c.status});
    const QString what = c.method + ' ' + QString::number(c.status);
    if (c.repeated) {
      try {
        session.request(c.method, cloud.base_url() + path);
        ADD_FAILURE() << what.toStdString() << ": answer returned";
      } catch (const HttpError& e) {
        // Running out of tries turns the last answer into an exception that carries its status. A
        // status that is not repeated comes back as a plain response, so callers of GET must
        // handle both.
        EXPECT_EQ(e.kind(), ErrorKind::RetriesExhausted) << what.toStdString();
        EXPECT_EQ(e.status(), c.status) << what.toStdString();
      }
      // Four requests are the first try and three retries, yet only two pauses are recorded: the
      // first retry has a backoff of zero and does not reach the sleep function.
      EXPECT_EQ(cloud.count(c.method, path), 4) << what.toStdString();
      EXPECT_EQ(recorded_sleeps(), (std::vector<long long>{2000, 4000})) << what.toStdString();
    } else {
      EXPECT_EQ(session.request(c.method, cloud.base_url() + path).status, c.status)
          << what.toStdString();
      EXPECT_EQ(cloud.count(c.method, path), 1) << what.toStdString();
      EXPECT_TRUE(recorded_sleeps().empty()) << what.toStdString();
    }
  }
}

TEST_F(HttpSessionTest, ARecoveredAnswerIsReturned) {
  cloud.on_sequence("GET", "/flaky",
                    {{.status = 503}, {.status = 502}, {.status = 200, .body = "ok"}});
  const Response r = session.get(cloud.base_url() + "/flaky");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.text(), "ok");
  EXPECT_EQ(cloud.count("GET", "/flaky"), 3);
  EXPECT_EQ(recorded_sleeps(), (std::vector<long long>{2000}));
}

TEST_F(HttpSessionTest, ARefusedConnectionIsRepeatedForEveryMethodNothingWasSent) {
  // Nothing listens on this port, so the connection fails before a request can leave. That is why
  // POST may be repeated here, although it is not after a 503 or a broken exchange.
  const QString dead = "http://127.0.0.1:" + QString::number(test::unused_port());
  for (const QString method : {"GET", "POST", "DELETE"}) {
    {
      std::lock_guard guard(mutex);
      sleeps.clear();
    }
    try {
      session.request(method, dead + "/x");
      ADD_FAILURE() << "no error";
    } catch (const HttpError& e) {
      // After the last try the connection error itself is reported, not RetriesExhausted, which is
      // the kind used for repeated statuses.
      EXPECT_EQ(e.kind(), ErrorKind::ConnectionRefused);
      EXPECT_TRUE(e.is_connection_error());
    }
    EXPECT_EQ(recorded_sleeps(), (std::vector<long long>{2000, 4000})) << method.toStdString();
  }
}

TEST_F(HttpSessionTest, ABrokenExchangeIsNeverRepeatedForPost) {
  test::ClosingListener post_server;
  try {
    session.post(post_server.base_url() + "/stores/s1/expenses", {.json = json::Value::object()});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::ConnectionLost);
  }
  // Once a connection was made, the server may have acted on the POST, and a repeat could book the
  // expense twice. The GET below changes nothing, so it gets the full four tries.
  EXPECT_EQ(post_server.connections(), 1);

  test::ClosingListener get_server;
  EXPECT_THROW(session.get(get_server.base_url() + "/stores/s1/expenses"), HttpError);
  EXPECT_EQ(get_server.connections(), 4);
}

TEST_F(HttpSessionTest, ATlsFailureIsNeverRepeated) {
  test::ClosingListener not_tls;
  QString https = not_tls.base_url();
  // Only the scheme changes, so the session starts a TLS handshake with a listener that does not
  // speak TLS.
  https.replace("http://", "https://");
  try {
    session.get(https + "/x", {.timeout = 5});
    ADD_FAILURE() << "no error";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Tls) << e.what();
  }
  // The connection count is the real proof. Empty pauses alone would also fit one retry, since the
  // first retry does not sleep.
  EXPECT_EQ(not_tls.connections(), 1);
  EXPECT_TRUE(recorded_sleeps().empty());
}

TEST(RetryPolicyBackoff, FirstRetryWaitsOnlyWhenAsked) {
  RetryPolicy p = RetryPolicy::standard();
  EXPECT_EQ(p.backoff(1).count(), 0);
  EXPECT_EQ(p.backoff(2).count(), 2000);
  EXPECT_EQ(p.backoff(3).count(), 4000);
  // The flag moves the whole series one step earlier: retries 1 and 2 wait 2000 and 4000 ms, where
  // they waited 0 and 2000 before.
  p.first_retry_waits = true;
  EXPECT_EQ(p.backoff(1).count(), 2000);
  EXPECT_EQ(p.backoff(2).count(), 4000);
}

// An owner going away ends what is in flight at once, and nothing new starts.
TEST(HttpSessionCancel, EndsATransferAndAPauseInFlight) {
  CloudStandIn cloud;
  cloud.on("GET", "/slow", {.delay = 10s});
  for (const QString& url : {cloud.base_url() + "/slow",
                             "http://127.0.0.1:" + QString::number(test::unused_port()) + "/x"}) {
    // This session keeps its real sleep. At the dead port the first retry is immediate and the
    // second waits 2 s, so the cancel after 300 ms is meant to land in that pause; at /slow it
    // lands in the 10 s transfer.
    HttpSession fresh{RetryPolicy::standard()};
    std::atomic<int> kind{-1};
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
      try {
        fresh.get(url);
      } catch (const HttpError& e) {
        kind = static_cast<int>(e.kind());
      }
    });
    std::this_thread::sleep_for(300ms);
    fresh.cancel();
    worker.join();
    EXPECT_EQ(kind, static_cast<int>(ErrorKind::Cancelled)) << url.toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << url.toStdString();
    // Cancelling is final for a session: a later request throws, and the count after the loop
    // shows that it never reached the server.
    EXPECT_THROW(fresh.get(cloud.base_url() + "/fast"), HttpError);
  }
  EXPECT_EQ(cloud.count("GET", "/fast"), 0);
}

TEST_F(HttpSessionTest, ASessionWithoutPolicyTriesOnce) {
  HttpSession plain;
  cloud.on("GET", "/down", {.status = 503});
  EXPECT_EQ(plain.get(cloud.base_url() + "/down").status, 503);
  EXPECT_EQ(cloud.count("GET", "/down"), 1);
}

// --- One session, many threads --------------------------------------------------------------

TEST_F(HttpSessionTest, ConsecutiveRequestsReuseTheConnection) {
  session.get(cloud.base_url() + "/a");
  session.get(cloud.base_url() + "/b");
  const auto reqs = cloud.requests();
  ASSERT_EQ(reqs.size(), 2u);
  // The port is the client's end of the connection, so equal ports mean that both requests
  // travelled over one connection.
  EXPECT_EQ(reqs[0].remote_port, reqs[1].remote_port);
}

TEST_F(HttpSessionTest, ThreadsShareOneSessionWithoutCrossedAnswers) {
  // The server returns each body unchanged and every body holds its own pair of t and i, so an
  // answer given to the wrong thread cannot match.
  cloud.on_request("POST", "/echo",
                   [](const test::RecordedRequest& r) { return CloudReply{.body = r.body}; });
  constexpr int kThreads = 6;
  constexpr int kEach = 15;
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        try {
          const auto body = json::Value::object({{"t", t}, {"i", i}});
          const Response r =
              session.post(cloud.base_url() + "/echo", {.json = body, .timeout = 10});
          if (r.status == 200 && r.body == json::dump(body).toUtf8()) ++good;
        } catch (...) {
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(good.load(), kThreads * kEach);
  EXPECT_EQ(cloud.count("POST", "/echo"), kThreads * kEach);
}

// --- Where credentials may go --------------------------------------------------------------

TEST(CredentialAddresses, OnlyHttpsOrThisComputer) {
  struct Case {
    QString url;
    bool allowed;
    bool plain_remote;
  } cases[] = {
      {"https://cloud.example.com/api", true, false},
      {"HTTPS://cloud.example.com", true, false},
      {"http://127.0.0.1:8000", true, false},
      {"http://127.5.6.7/x", true, false},
      {"http://localhost:5000/", true, false},
      {"http://LOCALHOST", true, false},
      {"http://[::1]:8080/x", true, false},
      {"http://cloud.example.com", false, true},
      {"HTTP://cloud.example.com", false, true},
      {"http://192.168.1.10:8000", false, true},
      {"http://127.0.0.1.evil.example", false, true},
      {"http://localhost.evil.example", false, true},
      {"http://127.0.0.1@evil.example/", false, true},
      {"http://", false, true},
      {"ftp://cloud.example.com", false, false},
      {"cloud.example.com", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(credentials_allowed(c.url), c.allowed) << c.url.toStdString();
    EXPECT_EQ(is_plain_http_to_remote_host(c.url), c.plain_remote) << c.url.toStdString();
  }
}

}  // namespace
}  // namespace pos::net
