/*
 * Runs each read, write and removal as a QtKeychain job on a private thread. post queues the work
 * to home_, the job starts there, and its finished signal turns the result into the caller's
 * callback. Callbacks therefore run on that thread, not on the caller's.
 */
#include "cloud/keychain_store.h"

#include <qt6keychain/keychain.h>

#include <QMetaObject>

namespace pos::cloud {

namespace {

const QString kService = QStringLiteral("dorvane_Core");

}  // namespace

KeychainStore::KeychainStore() : home_(std::make_unique<QObject>()) {
  thread_.setObjectName(QStringLiteral("credential store"));
  // Queued calls run on the thread their target object belongs to, so this move is what brings the
  // work onto thread_.
  home_->moveToThread(&thread_);
  thread_.start();
}

KeychainStore::~KeychainStore() {
  thread_.quit();
  thread_.wait();
  // Its thread has ended: nothing runs on it any more.
  home_.reset();
}

void KeychainStore::post(std::function<void()> work) {
  // Queued even when called from thread_ itself, so the work does not run inside post.
  QMetaObject::invokeMethod(home_.get(), std::move(work), Qt::QueuedConnection);
}

void KeychainStore::read(const QString& name, std::function<void(Read)> done) {
  post([name, done = std::move(done)] {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setAutoDelete(true);
    job->setKey(name);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
      // The signal passes the job it was connected on, a ReadPasswordJob, so the cast holds.
      auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
      if (read->error() == QKeychain::NoError) {
        done({Answer::Found, read->textData()});
      } else if (read->error() == QKeychain::EntryNotFound) {
        // An absent entry is an answer of its own, distinct from a store that could not be read.
        done({Answer::Missing, QString()});
      } else {
        done({Answer::Failed, QString()});
      }
    });
    job->start();
  });
}

void KeychainStore::write(const QString& name, const QString& key, std::function<void(bool)> done) {
  post([name, key, done = std::move(done)] {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setAutoDelete(true);
    job->setKey(name);
    job->setTextData(key);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
      done(finished->error() == QKeychain::NoError);
    });
    job->start();
  });
}

void KeychainStore::remove(const QString& name, std::function<void(bool)> done) {
  post([name, done = std::move(done)] {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setAutoDelete(true);
    job->setKey(name);
    QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
      // An entry already absent counts as removed, so removing a name twice succeeds both times.
      done(finished->error() == QKeychain::NoError ||
           finished->error() == QKeychain::EntryNotFound);
    });
    job->start();
  });
}

std::shared_ptr<ApiKeyStore> system_key_store() {
  static const std::shared_ptr<ApiKeyStore> store = std::make_shared<KeychainStore>();
  return store;
}

}  // namespace pos::cloud
