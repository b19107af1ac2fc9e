#pragma once
// What page tests of the purchases and suppliers screens share: the main window stand-in that
// counts the cloud calls a page makes, one-statement writes, and typing into the page.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "core/db.h"
#include "ui/direct_sync_host.h"

namespace pos::test {

// A sidebar's width beside the page; each cloud call leaves its name in `calls`. A sync cycle
// starts only while `cycles` is set and ends when the test runs `pending`.
class CountingSyncHost : public QWidget, public DirectSyncHost {
 public:
  void trigger_direct_sync() override { calls << QStringLiteral("sync"); }
  void push_pending_purchase_receipts() override { calls << QStringLiteral("receipts"); }
  void push_purchase_deletions() override { calls << QStringLiteral("deletions"); }
  bool sync_products(std::function<void()> complete) override;

  QStringList calls;
  bool cycles = false;
  std::function<void()> pending;
};

// One statement, committed.
void exec_sql(const QString& sql, const db::Params& params = {});
QVariant scalar_of(const QString& sql);

// Keys typed or pressed into `widget`, then the events they start.
void type_into(QWidget* widget, const QString& text);
void press_key(QWidget* widget, Qt::Key key);

}  // namespace pos::test
