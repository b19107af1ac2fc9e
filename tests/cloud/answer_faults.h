#pragma once
// Stops at a chosen point of what a computer does with a service's answer. The service arms an
// SQLite fault on the computer's sending thread as it answers (an I/O error, a full disk or a
// failed allocation at the nth call from there on); or, for a computer run as a child process,
// the child ends there as kill -9 ends it.
#include <QString>
#include <thread>

#include "cloud/cloud_sync_manager.h"
#include "support/fake_cloud_service.h"
#include "support/sqlite_faults.h"

namespace pos::test {

// Files opened from here on can take a fault: a fixture makes it before its program folders
// open their databases.
struct FaultableFiles {
  FaultableFiles();
};

// The manager of a computer of store "s1" with its key, on `service_url`, that never pauses.
void register_with(CloudSyncManager& manager, const QString& service_url);

// What a computer sends and whose answer it writes: "upload" (a whole sync cycle), "push:N"
// (the push of cloud::PushKind N), "activity" (the activity log's batches), "deletions" (the
// deletion relays), "customers" (the customers pull), "customers, then a kill" (the customers pull,
// the child then ended as kill -9 ends it before the sync log stores any line of the pull). Runs on
// the calling thread, for the program folder set.
void send(const QString& sender, CloudSyncManager& manager);

// While it lives, the `nth` SQLite call of `kind` on this thread after the service has applied
// a request to `method` + `path` and is about to answer it fails. Made before the request goes.
class AnswerFault {
 public:
  AnswerFault(FakeCloudService& service, const QString& method, const QString& path,
              SqliteFault kind, int nth);
  ~AnswerFault();
  AnswerFault(const AnswerFault&) = delete;
  AnswerFault& operator=(const AnswerFault&) = delete;

  // Whether the fault was reached; disarms it.
  bool reached();

 private:
  FakeCloudService& service_;
  QString method_, path_;
};

// Runs `sender` in a child process on the program folder `dir`, against `service`, and ends the
// child as kill -9 does at its sending thread's `nth` file read, write or sync after the service
// has applied its request to `method` + `path`. True when it was ended there, false when it
// ended by itself first.
bool kill_child_in_answer(FakeCloudService& service, const QString& method, const QString& path,
                          const QString& dir, const QString& sender, int nth);

}  // namespace pos::test
