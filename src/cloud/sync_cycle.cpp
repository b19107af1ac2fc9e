#include "cloud/sync_cycle.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "cloud/activity_upload.h"
#include "cloud/debt_backfills.h"
#include "cloud/deletion_wait.h"
#include "cloud/device_identity.h"
#include "cloud/pulls/pulls.h"
#include "cloud/service_answer.h"
#include "cloud/sync_payload.h"
#include "cloud/upload_answer.h"
#include "core/db.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

constexpr double kUploadTimeout = 300;
// The pulls overwrite what the service holds: they wait for the pushes still sending.
constexpr auto kPushesWait = std::chrono::minutes(5);

constexpr PushKind kAfterBackfills[] = {
    PushKind::PurchaseReceipts, PushKind::SupplierPayments, PushKind::CustomerPayments,
    PushKind::Expenses,         PushKind::WageEmployees,    PushKind::WageTransactions,
};

// The context with its settings read again where they could not be read before; the settings
// still unread, which stop the cycle: an address left to its default would send the key where
// the shop never sent it, and a key taken for none would tell the shop it is not registered.
std::pair<RequestContext, QStringList> with_settings_read(const RequestContext& given) {
  Background* shared = given.shared.get();
  if (!shared) return {given, {}};
  const QStringList unread = shared->identity.unread_settings();
  if (unread.isEmpty()) return {given, {}};
  if (unread != QStringList{QStringLiteral("api_key")}) shared->identity.read_settings();
  if (unread.contains(QStringLiteral("api_key"))) shared->read_key_row_again();
  return {shared->context(), shared->identity.unread_settings()};
}

// The name of a setting Identity::read_settings reads, as a line names it.
LogText setting_named(const QString& key) {
  if (key == QLatin1String("server_url")) return log_text("cloud_setting_server_url");
  if (key == QLatin1String("website_url")) return log_text("cloud_setting_website_url");
  if (key == QLatin1String("api_key")) return log_text("cloud_setting_api_key");
  return log_text("cloud_setting_store_id");
}

// True when the upload carried a sale or a customer, which a payment may be waiting for.
bool carried_what_payments_wait_for(const SyncPayload& payload) {
  return carried_rows_of(payload, {"sales_transactions", "customers"});
}

}  // namespace

CycleRun run_sync(const RequestContext& given, const CycleSetup& setup) {
  CycleRun run;
  const std::pair<RequestContext, QStringList> settled = with_settings_read(given);
  const RequestContext& context = settled.first;
  if (!settled.second.isEmpty()) {
    for (const QString& key : settled.second)
      context.add_log(log_text("log_cloud_setting_unread", {setting_named(key)}));
    return run;
  }
  Background* shared = context.shared.get();
  const int unreachable_before = shared ? shared->unreachable.load() : 0;
  // Once a request has found the service unreachable, the others would only wait the same way.
  const auto unreachable = [&] {
    return shared && shared->unreachable.load() != unreachable_before;
  };
  // A stop, or a restore holding the writers, ends the cycle at its next step.
  const auto ending = [&] {
    return context.stopped() || (shared && shared->cycles_held.load() > 0);
  };
  QString failure;
  try {
    context.add_log(log_text("log_sync_starting"));
    // Before any pull can move products between categories.
    const std::set<qint64> filled_before = category_ids_with_products();
    sync_activity_log(context);
    if (setup.pushes && !unreachable() && !ending())
      launch_push(setup.pushes, PushKind::Recipes, context);
    // The backfills set old rows pending before the pushes that carry them are launched.
    backfill_supplier_debt_sync_once();
    backfill_customer_debt_sync_once();
    backfill_customer_opening_debts_once();
    // The payments and the upload carry a customer's name, by which the service knows its records.
    pulls::CustomersAnswer customers;
    if (!unreachable() && !ending()) pulls::take_customer_renames(context, customers);
    if (!unreachable() && !ending()) pulls::settle_sale_resends(context);
    if (setup.pushes && !unreachable() && !ending()) {
      for (const PushKind kind : kAfterBackfills) launch_push(setup.pushes, kind, context);
    }
    if (!unreachable() && !ending()) {
      relay_deletions(context);
      relay_purchase_edits(context, setup.paid_of);
    }
    if (!context.has_store_id() || !context.has_api_key()) {
      context.add_log(log_text("log_sync_disabled"));
      return run;
    }
    run.registered = true;
    bool pull = !unreachable() && !ending();
    if (pull) {
      // A product sold here takes what another computer changed in it first, so the upload
      // sends only its stock as news.
      pulls::pull_products_under_stock_moves(context);
      SyncPayload payload;
      QString device;
      bool deletions_wait = false;
      {
        auto conn = connect_db();
        deletions_wait = DeletionWaitsForPayments::any_waits(conn);
      }
      // Her payments, launched above, end first: the upload then carries her deletion once they
      // went, so the service counts them before it weighs the deletion.
      if (deletions_wait && setup.pushes) wait_pushes_idle(*setup.pushes, context, kPushesWait);
      {
        // Read in one read transaction, closed before the request goes out. The device id
        // first: it may be written, and a read transaction that cannot end closes the
        // connection, which the payload read needs no more.
        auto conn = connect_db();
        device = device_id(conn);
        payload = build_sync_payload(conn);
      }
      if (payload.empty()) {
        pull = false;
      } else {
        net::RequestOptions options;
        options.headers = with_device({{"X-API-Key", context.api_key().value_or(QString())},
                                       {"X-Store-ID", context.store_id.value_or(QString())},
                                       {"Content-Type", "application/json"}},
                                      device);
        options.body = std::move(payload.body);
        options.timeout = kUploadTimeout;
        const auto answer = context.make_request(
            QStringLiteral("POST"), context.server_url + QStringLiteral("/stores/sync"), options);
        customers.upload_sent(payload);
        if (!answer) throw std::runtime_error("no answer");
        run.uploaded = true;
        run.status = answer->status;
        // No answer of the service (a page, or a status it never answers with): whatever it
        // took, every row goes again.
        const std::optional<json::Value> reply = service_answer(*answer);
        if (reply) {
          // The service's ids of the customers it took, stored with the marks before anything
          // else reads them.
          auto conn = connect_db();
          const UploadAnswer taken = take_upload_answer(conn, payload, *reply);
          run.marked = taken.marked;
          context.add_log(log_text("log_sync_success_counted",
                                   {log_count("count_products", payload.products),
                                    log_count("count_customers", payload.customers),
                                    log_count("count_suppliers", payload.suppliers),
                                    log_count("count_deletions", payload.deletions)}));
          for (const LogText& line : taken.lines) context.add_log(line);
          // The payments held back for these sales and customers go now, once the launch above
          // has ended.
          if (setup.pushes && carried_what_payments_wait_for(payload) && !unreachable() &&
              !ending() && wait_pushes_idle(*setup.pushes, context, kPushesWait))
            launch_push(setup.pushes, PushKind::CustomerPayments, context);
        } else if (answer->status >= 200 && answer->status < 300) {
          context.add_log(log_text("log_sync_no_answer", {answer->status}));
        } else {
          context.add_log(log_text("log_sync_failed_code", {answer->status}));
        }
      }
    }
    if (!unreachable() && !ending()) {
      pull_categories_from_server(context);
      pull_catalog_updates_for_products(context);
      delete_categories_emptied(context, filled_before);
    }
    if (pull && !unreachable() && !ending() &&
        (!setup.pushes || wait_pushes_idle(*setup.pushes, context, kPushesWait)) && !ending()) {
      pulls::run_all_pulls(context, &customers);
      run.pulled = true;
    }
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // The pushes launched here end before the cycle does, so what they meet is told with it.
  if (setup.pushes) wait_pushes_idle(*setup.pushes, context, kPushesWait);
  run.unreachable = unreachable();
  if (run.unreachable) {
    // One line for the whole cycle, however many requests found the service gone.
    if (!failure.isEmpty()) std::fprintf(stderr, "Sync cycle: %s\n", qUtf8Printable(failure));
    context.add_log(log_text("log_service_unreachable"));
  } else if (!failure.isEmpty()) {
    context.add_log(log_text("log_sync_error", {failure}));
  }
  return run;
}

}  // namespace pos::cloud
