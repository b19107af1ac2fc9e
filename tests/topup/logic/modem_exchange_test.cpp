// The one-shot request and the menu session against a modem on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QSerialPort>
#include <QThread>
#include <future>

#include "core/translator.h"
#include "scaled_clock.h"
#include "support/fake_modem.h"
#include "support/language_guard.h"
#include "support/shown_texts.h"
#include "topup/logic/ussd.h"

namespace pos::topup {
namespace {

using namespace std::chrono_literals;
using test::ModemChunk;

const QString kRequest = "AT+CUSD=1,\"*610*0661234567*100*1234#\",15";

// The port is free again: nothing of the exchange holds it open.
bool port_free(const QString& port) {
  QSerialPort p;
  p.setPortName(port);
  const bool ok = p.open(QIODevice::ReadWrite);
  p.close();
  return ok && PortLock::try_lock(port) != nullptr;
}

class ModemExchange : public ::testing::Test {
 protected:
  SendResult send(const QString& code = "*610*0661234567*100*1234#", const QString& baud = "",
                  std::chrono::seconds timeout = 20s) {
    return send_ussd(modem.port(), baud, code, timeout, &clock);
  }
  test::FakeModem modem;
  ScaledClock clock;
};

TEST_F(ModemExchange, WritesExactlyTheThreeLines) {
  modem.answer(kRequest, {{"\r\nOK\r\n"}, {"\r\n+CUSD: 0,\"Rechargement effectue\",15\r\n", 20ms}});
  const SendResult r = send();
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.message, "Rechargement effectue");
  EXPECT_EQ(modem.lines(), (QStringList{"AT", "AT+CUSD=1", kRequest}));
  EXPECT_TRUE(port_free(modem.port()));
}

TEST_F(ModemExchange, QuotesAndLineBreaksNeverLeaveTheQuotedField) {
  modem.answer_prefix("AT+CUSD=1,", {{"\r\n+CUSD: 0,\"ok\",15\r\n"}});
  EXPECT_TRUE(send("*1\"2\r\n3#").success);
  EXPECT_EQ(modem.lines().last(), "AT+CUSD=1,\"*123#\",15");
}

TEST_F(ModemExchange, EachOutcomeGivesItsResult) {
  struct Case {
    const char* what;
    std::vector<ModemChunk> at;       // answer to "AT"
    std::vector<ModemChunk> request;  // answer to the request line
    bool echo;
    bool success;
    QString message;
    bool written;
  } cases[] = {
      {"reply", {{"\r\nOK\r\n"}}, {{"\r\n+CUSD: 0,\"Merci\",15\r\n"}}, false, true, "Merci", true},
      {"echo on",
       {{"\r\nOK\r\n"}},
       {{"\r\nOK\r\n\r\n+CUSD: 0,\"Merci\",15\r\n", 10ms}},
       true,
       true,
       "Merci",
       true},
      {"chunked",
       {{"\r\nOK\r\n"}},
       {{"\r\n+CUSD: 0,\"Solde: 1 2"}, {"50,00 DA\",15\r\n", 40ms}},
       false,
       true,
       "Solde: 1 250,00 DA",
       true},
      {"status only", {{"\r\nOK\r\n"}}, {{"\r\n+CUSD: 2\r\n"}}, false, true, "+CUSD: 2", true},
      {"status 4",
       {{"\r\nOK\r\n"}},
       {{"\r\n+CUSD: 4\r\n"}},
       false,
       false,
       ussd_text::kNotSupported,
       true},
      {"refused",
       {{"\r\nOK\r\n"}},
       {{"\r\n+CME ERROR: 100\r\n"}},
       false,
       false,
       ussd_text::kRejected,
       true},
      {"silence", {{"\r\nOK\r\n"}}, {}, false, false, ussd_text::kNoReply, true},
      {"modem mute", {}, {}, false, false, ussd_text::kNoAnswer, false},
      {"modem says ERROR", {{"\r\nERROR\r\n"}}, {}, false, false, ussd_text::kNoAnswer, false},
  };
  // Slower than the others, so a loaded machine never stretches the pause between two chunks
  // into the reply's quiet.
  const ScaledClock slow(2);
  for (const Case& c : cases) {
    test::FakeModem m;
    m.set_echo(c.echo);
    m.answer("AT", c.at);
    m.answer_prefix("AT+CUSD=1,", c.request);
    // The time-out counts the 1.8 s of the steps before the request too.
    const SendResult r = send_ussd(m.port(), "9600", "*222#", 5s, &slow);
    EXPECT_EQ(r.success, c.success) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    EXPECT_EQ(r.request_written, c.written) << c.what;
    EXPECT_TRUE(port_free(m.port())) << c.what;
  }
}

TEST_F(ModemExchange, ChecksInputsBeforeAnyPort) {
  struct Case {
    QString port;
    QString code;
    QString message;
  } cases[] = {
      {"", "*222#", ussd_text::kNoPort},
      {"", "", ussd_text::kNoPort},
      {modem.port(), "", ussd_text::kNoCode},
  };
  for (const Case& c : cases) {
    const SendResult r = send_ussd(c.port, "", c.code, 2s, &clock);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_TRUE(modem.lines().isEmpty());
}

TEST_F(ModemExchange, AMissingPortOrBadBaudRateIsAConnectionFailure) {
  for (const QString& port : {QString("/dev/pts/no-such-modem"), QString("/tmp")}) {
    const SendResult r = send_ussd(port, "", "*222#", 2s, &clock);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.message.startsWith(ussd_text::kConnectFailed)) << r.message.toStdString();
    EXPECT_GT(r.message.size(), ussd_text::kConnectFailed.size());
    EXPECT_FALSE(r.request_written);
  }
  EXPECT_EQ(send_ussd("/dev/pts/no-such-modem", "", "*222#", 2s, &clock).message,
            ussd_text::kConnectFailed + _("modem_error_not_found"));
  const SendResult bad = send_ussd(modem.port(), "fast", "*222#", 2s, &clock);
  EXPECT_TRUE(bad.message.startsWith(ussd_text::kConnectFailed));
  EXPECT_TRUE(modem.lines().isEmpty());
}

TEST_F(ModemExchange, APortInUseIsBusyAndNothingIsWritten) {
  UssdSession session(modem.port(), "", &clock);
  ASSERT_TRUE(session.open().success);
  const int lines = modem.lines().size();
  const SendResult r = send();
  EXPECT_TRUE(r.busy);
  EXPECT_EQ(r.message, ussd_text::kBusy);
  EXPECT_EQ(modem.lines().size(), lines);
  session.close();
  EXPECT_TRUE(port_free(modem.port()));
}

TEST_F(ModemExchange, AHangUpAfterTheRequestStillClosesThePort) {
  modem.hang_up_after("AT+CUSD=1,");
  const SendResult r = send("*222#", "", 5s);  // the steps before the request take 1.8 s of it
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.request_written);
  EXPECT_TRUE(PortLock::try_lock(modem.port()) != nullptr);
}

// A reply the modem keeps sending, in pieces.
std::vector<ModemChunk> reply_of(int characters, int pieces, bool closed) {
  std::vector<ModemChunk> out{{"\r\n+CUSD: 0,\""}};
  for (int i = 0; i < pieces; ++i)
    out.push_back({QByteArray(characters / pieces, 'x'), std::chrono::milliseconds(i ? 1 : 0)});
  if (closed) out.push_back({"\",15\r\n"});
  return out;
}

// A modem that answers with more than a reply can hold is not answering: what it sends is read
// up to 64 KB and the exchange fails as for no reply, instead of storing the flood.
TEST_F(ModemExchange, AReplyBeyondSixtyFourKilobytesIsNoReply) {
  struct Case {
    const char* what;
    std::vector<ModemChunk> answer;
    bool success;
    qsizetype message_size;
  };
  const Case cases[] = {
      {"one long reply", reply_of(200'000, 1, true), false, ussd_text::kNoReply.size()},
      {"a device that keeps sending", reply_of(1'600'000, 400, false), false,
       ussd_text::kNoReply.size()},
      {"a long reply within the budget", reply_of(60'000, 1, true), true, 60'000},
  };
  for (const Case& c : cases) {
    test::FakeModem m;
    m.answer_prefix("AT+CUSD=1,", c.answer);
    const SendResult r = send_ussd(m.port(), "", "*222#", 20s, &clock);
    EXPECT_EQ(r.success, c.success) << c.what;
    EXPECT_EQ(r.message.size(), c.message_size) << c.what;
    if (!c.success) {
      EXPECT_EQ(r.message, ussd_text::kNoReply) << c.what;
    }
    EXPECT_TRUE(r.request_written) << c.what;
    EXPECT_TRUE(port_free(m.port())) << c.what;
  }
}

// A whole answer followed by the modem's noise.
std::vector<ModemChunk> answer_then_noise(const QByteArray& answer, int noise_bytes, int pieces,
                                          const QByteArray& noise_unit = "x") {
  std::vector<ModemChunk> out{{answer}};
  QByteArray piece;
  while (piece.size() < noise_bytes / pieces) piece += noise_unit;
  for (int i = 0; i < pieces; ++i) out.push_back({piece, std::chrono::milliseconds(i ? 1 : 0)});
  return out;
}

// A top-up that went through must never read as failed, or the shop sends it again: the answer
// is taken as soon as its last line is in, whatever follows it.
TEST_F(ModemExchange, AWholeReplyIsTakenWhateverFollowsIt) {
  const QByteArray merci = "\r\n+CUSD: 0,\"Merci\",15\r\n";
  struct Case {
    const char* what;
    std::vector<ModemChunk> answer;
    QString message;
  };
  const Case cases[] = {
      {"a flood after the answer", answer_then_noise(merci, 1'600'000, 400), "Merci"},
      {"in the same burst", answer_then_noise(merci, 200'000, 1), "Merci"},
      {"quoted noise after the answer", answer_then_noise(merci, 200'000, 50, "\"zz\",15\r\n"),
       "Merci"},
      {"status only, then noise", answer_then_noise("\r\n+CUSD: 2\r\n", 200'000, 20), "+CUSD: 2"},
      {"quotes inside the text",
       answer_then_noise("\r\n+CUSD: 0,\"Code \"A1\", ok\",15\r\n", 100'000, 10),
       "Code \"A1\", ok"},
  };
  for (const Case& c : cases) {
    test::FakeModem m;
    m.answer_prefix("AT+CUSD=1,", c.answer);
    const SendResult r = send_ussd(m.port(), "", "*222#", 20s, &clock);
    EXPECT_TRUE(r.success) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    EXPECT_TRUE(port_free(m.port())) << c.what;
  }
  test::FakeModem m;
  m.answer_prefix("AT+CUSD=1,", answer_then_noise("\r\n+CUSD: 1,\"1- Oui\",15\r\n", 400'000, 100));
  UssdSession session(m.port(), "", &clock, 5s);
  ASSERT_TRUE(session.open().success);
  const StepResult step = session.start("*600#");
  EXPECT_TRUE(step.success);
  EXPECT_EQ(step.message, "1- Oui");
  EXPECT_TRUE(step.needs_reply);
}

// A refusal is the modem's last word: the exchange ends at once instead of waiting out its time.
TEST_F(ModemExchange, AnErrorEndsTheExchangeAtOnce) {
  for (const QByteArray& answer :
       {QByteArray("\r\nERROR\r\n"), QByteArray("\r\n+CME ERROR: 100\r\n")}) {
    test::FakeModem m;
    m.answer_prefix("AT+CUSD=1,", {{answer}});
    const auto start = clock.now();
    const SendResult r = send_ussd(m.port(), "", "*222#", 12s, &clock);
    EXPECT_EQ(r.message, ussd_text::kRejected);
    // The steps before the request take about 2 s of the modem's time.
    EXPECT_LT(clock.now() - start, 6s) << answer.constData();
  }
}

// Line noise: NULs and every other byte, but never "+CUSD:" nor "ERROR" (no two neighbours of
// theirs lie 37 apart).
QByteArray line_noise(int bytes) {
  QByteArray out(bytes, '\0');
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((i * 37) % 256);
  return out;
}

// A broken modem, or a device that is none, answers with anything: that is never a top-up that
// went through, never the line's bytes kept as the network's words, and it never holds the
// counter past the exchange's time-out, the steps before the request included.
TEST_F(ModemExchange, HostileAnswersAreClearFailuresWithinTheTimeOut) {
  struct Case {
    const char* what;
    QByteArray answer;
    bool success;
    EngineText text;
    QString message;
  };
  const Case cases[] = {
      {"a text never ended", "\r\nOK\r\n\r\n+CUSD: 0,\"abc", false, EngineText::Unreadable,
       ussd_text::kUnreadable},
      {"4 KB of binary with NULs", line_noise(4096), false, EngineText::NoReply,
       ussd_text::kNoReply},
      {"a UCS2 text of odd length", "\r\n+CUSD: 0,\"06270644064\",72\r\n", false,
       EngineText::Unreadable, ussd_text::kUnreadable},
      {"binary after +CUSD", "\r\n+CUSD: " + line_noise(2048), false, EngineText::Unreadable,
       ussd_text::kUnreadable},
      {"control bytes inside the text", QByteArray("\r\n+CUSD: 0,\"Solde\0\x1b[2J\",15\r\n", 28),
       false, EngineText::Unreadable, ussd_text::kUnreadable},
      // A status alone is kept as its own line, not with what the modem said before it.
      {"a status after OK", "\r\nOK\r\n\r\n+CUSD: 2\r\n", true, EngineText::None, "+CUSD: 2"},
  };
  // Slower than the others, so a loaded machine stretches no wait past the room given; the cases
  // run side by side, each on its own modem, and a time-out shorter than the counter's 20 s
  // keeps the test short.
  const ScaledClock slow(2);
  static constexpr auto kTimeout = 8s;
  const auto run = [&slow](const Case& c) {
    SCOPED_TRACE(c.what);
    test::FakeModem m;
    m.answer_prefix("AT+CUSD=1,", {{c.answer}});
    const auto start = slow.now();
    const SendResult r = send_ussd(m.port(), "", "*222#", kTimeout, &slow);
    // The modem's time, with room for a loaded machine below the 1.8 s of the steps before the
    // request.
    EXPECT_LT(slow.now() - start, kTimeout + 1s);
    EXPECT_EQ(r.success, c.success);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.message, c.message);
    EXPECT_TRUE(r.request_written);
    EXPECT_TRUE(port_free(m.port()));
    if (c.text != EngineText::Unreadable) return;
    // A step of a menu session reads its answer alike.
    test::FakeModem menu;
    menu.answer_prefix("AT+CUSD=1,", {{c.answer}});
    UssdSession session(menu.port(), "", &slow, 3s);
    ASSERT_TRUE(session.open().success);
    const StepResult step = session.start("*600#");
    EXPECT_FALSE(step.success);
    EXPECT_EQ(step.text, EngineText::Unreadable);
    EXPECT_FALSE(step.needs_reply);
  };
  // On threads of Qt's own, as the top-up windows' exchanges run: the serial port wants them.
  std::vector<std::unique_ptr<QThread>> runs;
  for (const Case& c : cases) {
    runs.emplace_back(QThread::create(run, std::cref(c)));
    runs.back()->start();
  }
  for (const auto& r : runs) r->wait();
  const test::LanguageGuard english("en");
  EXPECT_EQ(shown_engine_text(EngineText::Unreadable, {}, {}),
            "The network's answer was cut off or could not be read");
}

// The message keeps the engine's Arabic bytes, which the top-up log and the phone app's requests
// store and send; a screen shows the same result in the interface language.
TEST_F(ModemExchange, AScreenTellsTheEnginesTextsInTheInterfaceLanguage) {
  const test::LanguageGuard english("en");
  const SendResult no_port = send_ussd("", "", "*222#", 2s, &clock);
  EXPECT_EQ(no_port.message, ussd_text::kNoPort);
  EXPECT_EQ(shown_message(no_port), "No modem port (COM port) is chosen in the settings");
  const SendResult missing = send_ussd("/dev/pts/no-such-modem", "", "*222#", 2s, &clock);
  EXPECT_EQ(missing.message, ussd_text::kConnectFailed + _("modem_error_not_found"));
  EXPECT_EQ(shown_message(missing),
            "Could not connect to the modem: " + _("modem_error_not_found"));

  modem.answer_prefix("AT+CUSD=1,", {{"\r\n+CUSD: 0,\"Solde 100 DA\",15\r\n"}});
  const SendResult reply = send("*222#");
  EXPECT_EQ(shown_message(reply), "Solde 100 DA");  // the network's words as they came
}

TEST(EngineTexts, EachIsToldInEachLanguageAndStoredInArabic) {
  const EngineText all[] = {
      EngineText::NoSerial,     EngineText::NoPort,    EngineText::NoCode,
      EngineText::Busy,         EngineText::NoAnswer,  EngineText::Rejected,
      EngineText::StepRejected, EngineText::NoReply,   EngineText::ConnectFailed,
      EngineText::SendFailed,   EngineText::Lost,      EngineText::NotSupported,
      EngineText::Ended,        EngineText::Unreadable};
  const QString detail = "port 7 gone";
  for (const EngineText text : all) {
    const QString stored = stored_engine_text(text, detail);
    const int n = static_cast<int>(text);
    EXPECT_TRUE(test::has_arabic(stored)) << n;
    // The Arabic screen reads as the stored text; the others carry no Arabic word.
    EXPECT_EQ(shown_engine_text(text, detail, "reply"), stored) << n;
    const bool takes_detail = stored.endsWith(detail);
    for (const char* lang : {"en", "fr"}) {
      const test::LanguageGuard guard(lang);
      const QString shown = shown_engine_text(text, detail, "reply");
      EXPECT_FALSE(test::has_arabic(shown)) << lang << " " << n << " " << shown.toStdString();
      EXPECT_FALSE(shown.startsWith("modem_")) << lang << " " << n;
      EXPECT_EQ(shown.endsWith(": " + detail) || shown.endsWith(" : " + detail), takes_detail)
          << lang << " " << n << " " << shown.toStdString();
    }
  }
  const test::LanguageGuard english("en");
  EXPECT_EQ(shown_engine_text(EngineText::None, detail, "reply"), "reply");
  EXPECT_TRUE(stored_engine_text(EngineText::None).isEmpty());
}

class MenuSessionTest : public ModemExchange {};

TEST_F(MenuSessionTest, AnEmptyEndIsShownInTheInterfaceLanguageAndStoredInArabic) {
  const test::LanguageGuard english("en");
  modem.answer_prefix("AT+CUSD=1,", {{"\r\n+CUSD: 2\r\n"}});
  UssdSession session(modem.port(), "", &clock, 3s);
  ASSERT_TRUE(session.open().success);
  const StepResult r = session.start("*600#");
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.message, ussd_text::kEnded);
  EXPECT_EQ(shown_message(r), "The session is over");
  session.close();
  UssdSession no_port("", "", &clock);
  EXPECT_EQ(shown_message(no_port.open()), "No modem port (COM port) is chosen in the settings");
}

TEST_F(MenuSessionTest, AStepReplyBeyondSixtyFourKilobytesIsNoReply) {
  modem.answer_prefix("AT+CUSD=1,", reply_of(200'000, 4, true));
  UssdSession session(modem.port(), "", &clock, 5s);
  ASSERT_TRUE(session.open().success);
  const StepResult r = session.start("*600#");
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.message, ussd_text::kNoReply);
  session.close();
  EXPECT_TRUE(port_free(modem.port()));
}

TEST_F(MenuSessionTest, WalksAMenuAndCancelsOnClose) {
  modem.answer("AT+CUSD=1,\"*600#\",15",
               {{"\r\nOK\r\n"}, {"\r\n+CUSD: 1,\"1- Internet\n2) Appels\",15\r\n", 20ms}});
  modem.answer("AT+CUSD=1,\"2\",15", {{"\r\n+CUSD: 0,\"Offre activee\",15\r\n"}});
  UssdSession session(modem.port(), "115200", &clock);
  EXPECT_TRUE(session.open().success);
  const StepResult first = session.start("*600#");
  EXPECT_TRUE(first.success);
  EXPECT_TRUE(first.needs_reply);
  EXPECT_EQ(first.message, "1- Internet\n2) Appels");
  const StepResult last = session.reply("2");
  EXPECT_EQ(last.message, "Offre activee");
  EXPECT_FALSE(last.needs_reply);
  session.close();
  session.close();
  EXPECT_EQ(modem.lines(), (QStringList{"AT", "AT+CUSD=1", "AT+CUSD=1,\"*600#\",15",
                                        "AT+CUSD=1,\"2\",15", "AT+CUSD=2"}));
  EXPECT_TRUE(port_free(modem.port()));
  const StepResult after = session.reply("1");
  EXPECT_FALSE(after.success);
  EXPECT_TRUE(after.message.startsWith(ussd_text::kSendFailed));
}

TEST_F(MenuSessionTest, StepResults) {
  struct Case {
    const char* what;
    std::vector<ModemChunk> answer;
    bool success;
    QString message;
    bool needs_reply;
  } cases[] = {
      {"status 2 empty", {{"\r\n+CUSD: 2\r\n"}}, true, ussd_text::kEnded, false},
      {"status 4 empty", {{"\r\n+CUSD: 4\r\n"}}, false, ussd_text::kNotSupported, false},
      {"single quote", {{"\r\n+CUSD: 1,\"Menu\r\n"}}, false, ussd_text::kUnreadable, false},
      {"ERROR first", {{"\r\nERROR\r\n"}}, false, ussd_text::kStepRejected, false},
      {"ERROR after the reply",
       {{"\r\n+CUSD: 0,\"Fin\",15\r\n"}, {"\r\nERROR\r\n", 10ms}},
       true,
       "Fin",
       false},
      {"only OK", {{"\r\nOK\r\n"}}, false, ussd_text::kNoReply, false},
  };
  for (const Case& c : cases) {
    test::FakeModem m;
    m.answer_prefix("AT+CUSD=1,", c.answer);
    UssdSession session(m.port(), "", &clock, 3s);
    ASSERT_TRUE(session.open().success) << c.what;
    const StepResult r = session.start("*600#");
    EXPECT_EQ(r.success, c.success) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
    EXPECT_EQ(r.needs_reply, c.needs_reply) << c.what;
  }
}

TEST_F(MenuSessionTest, OpenFailuresLeaveNothingOpen) {
  UssdSession no_port("", "", &clock);
  EXPECT_EQ(no_port.open().message, ussd_text::kNoPort);
  modem.answer("AT", {});
  UssdSession mute(modem.port(), "", &clock);
  EXPECT_EQ(mute.open().message, ussd_text::kNoAnswer);
  EXPECT_TRUE(port_free(modem.port()));
  UssdSession missing("/dev/pts/no-such-modem", "", &clock);
  EXPECT_TRUE(missing.open().message.startsWith(ussd_text::kConnectFailed));
}

TEST_F(MenuSessionTest, ACloseDuringAStepEndsItWithinOnePoll) {
  UssdSession session(modem.port(), "", &clock);  // the step would wait 25 s
  ASSERT_TRUE(session.open().success);
  auto step = std::async(std::launch::async, [&] { return session.start("*600#"); });
  ASSERT_TRUE(modem.wait_for_line("AT+CUSD=1,\"*600#\""));
  const auto closed_at = clock.now();
  session.close();
  const StepResult r = step.get();
  // One 0.2 s poll and the cancel's 0.2 s, with room for a loaded machine: far from the 25 s
  // the step would wait.
  EXPECT_LE(clock.now() - closed_at, 3s);
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.message.startsWith(ussd_text::kLost));
  EXPECT_TRUE(port_free(modem.port()));
}

TEST_F(MenuSessionTest, AnUnpluggedModemEndsTheStep) {
  UssdSession session(modem.port(), "", &clock);
  ASSERT_TRUE(session.open().success);
  modem.hang_up_after("AT+CUSD=1,");
  const StepResult r = session.start("*600#");
  EXPECT_FALSE(r.success);
  EXPECT_TRUE(r.message.startsWith(ussd_text::kLost)) << r.message.toStdString();
  session.close();
  EXPECT_TRUE(PortLock::try_lock(modem.port()) != nullptr);
}

}  // namespace
}  // namespace pos::topup
