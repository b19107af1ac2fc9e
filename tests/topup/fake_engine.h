/*
 * Answers top-up calls with what the test set beforehand. FakeEngine hands out the session it
 * currently holds, whose start and reply both take the next result from one queue, while sends
 * return the same result each time. A Gate comes before the recording in sends and steps, so a
 * held call has been neither recorded nor answered. The engine and the session each have their own
 * gate and mutex.
 */
#pragma once
// A top-up engine that answers as the test says: sends and menu steps return scripted results,
// and can be held until the test lets them go (a result that comes after its window closed).

#include <QStringList>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "topup/logic/topup_engine.h"

namespace pos::topup {

class Gate {
 public:
  void hold() {
    std::lock_guard l(m_);
    open_ = false;
  }
  void release() {
    {
      std::lock_guard l(m_);
      open_ = true;
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once.
    cv_.notify_all();
  }
  void pass() {
    std::unique_lock l(m_);
    cv_.wait(l, [this] { return open_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = true;
};

class FakeSession : public MenuSession {
 public:
  StepResult open() override {
    std::lock_guard l(m_);
    return open_result;
  }
  StepResult start(const QString& code) override { return step(code); }
  StepResult reply(const QString& text) override { return step(text); }
  void close() override {
    std::lock_guard l(m_);
    ++closes;
  }
  int close_count() {
    std::lock_guard l(m_);
    return closes;
  }
  QStringList sent_texts() {
    std::lock_guard l(m_);
    return sent;
  }

  StepResult open_result{true, QString(), false};
  std::deque<StepResult> steps;
  Gate gate;

 private:
  StepResult step(const QString& text) {
    // The gate is passed before m_ is taken; waiting with the mutex held would block close_count()
    // and sent_texts() in the test.
    gate.pass();
    std::lock_guard l(m_);
    sent << text;
    // An exhausted queue fails the step instead of waiting, and the text has already been
    // recorded.
    if (steps.empty()) return {false, QStringLiteral("no more steps"), false};
    StepResult r = steps.front();
    steps.pop_front();
    return r;
  }
  std::mutex m_;
  QStringList sent;
  int closes = 0;
};

class FakeEngine : public TopupEngine {
 public:
  SendResult send_ussd(const QString& port, const QString& baud, const QString& code) override {
    gate.pass();
    std::lock_guard l(m_);
    sends << port + "|" + baud + "|" + code;
    return result;
  }
  std::shared_ptr<MenuSession> new_session(const QString& port, const QString& baud) override {
    std::lock_guard l(m_);
    sessions << port + "|" + baud;
    return session;
  }
  QStringList sent_codes() {
    std::lock_guard l(m_);
    return sends;
  }

  SendResult result{true, QStringLiteral("Merci"), false, true};
  std::shared_ptr<FakeSession> session = std::make_shared<FakeSession>();
  QStringList sessions;
  Gate gate;

 private:
  std::mutex m_;
  QStringList sends;
};

}  // namespace pos::topup
