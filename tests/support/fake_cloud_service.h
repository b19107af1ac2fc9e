#pragma once
// The cloud service of one store, kept in memory behind the loopback stand-in: it stores what
// the computers of the store upload and push and serves it back by the rules the program relies
// on. Lists are complete. Sales, ledger rows and production orders are known by the identity
// they carry ("service_key"), or, sent without one, by the device that sends them (told by
// "X-Device-ID") and their id there: two computers' look-alike records stay two, and a record
// sent again from a restored or reset computer is the same record. A sale comes back as "st_" +
// its local id only to the devices that sent it, to the others under the service's own id.
// Debts move by the sales, receipts, payments and wage entries sent, never by an uploaded debt
// figure; a customer's other fields are kept as its last upload gave them, and a rename takes its
// sales and payments along. An uploaded customer that carries the service's id ("remote_id") is
// that customer, whichever computer sends it, and the name it carries stands. A payment is the
// customer's of the service's id it carries ("customer_remote_id"), whatever name it carries, and
// without one its customer's by name: an id or a name no customer holds is answered 404, and a
// sale under a name no customer holds counts for no one until it is sent again under a customer's
// name, which moves it there with its debt. A sale sent again takes what it carries (a correction),
// its debt moving by the difference; one that carries the service's id ("remote_id") is that sale,
// whichever computer sends it, and one whose id the service no longer holds is dropped. A customer
// deleted here keeps her sales and payments under her name; one uploaded again with "brought_back"
// (a computer still held records of hers) has her debt counted from them, and one uploaded under
// the id she had ("remote_id") is made again under it with the name the item carries, her sales
// and payments moved to that name and her debt counted from them. Expenses are known by
// their uuid. A repeated "Idempotency-Key" is the same record. Tombstones and deletion relays
// remove what they name, but a customer's that carries a debt other than hers here. A wrong store
// id or key is answered 401.
//
//   FakeCloudService service("s1", "key-1");
//   manager.set_server_url(service.base_url());

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

#include "support/cloud_stand_in.h"

namespace pos::test {

class FakeCloudService {
 public:
  FakeCloudService(const QString& store_id, const QString& api_key);
  ~FakeCloudService();
  FakeCloudService(const FakeCloudService&) = delete;
  FakeCloudService& operator=(const FakeCloudService&) = delete;

  QString base_url() const { return stand_in_.base_url(); }
  // The requests it received, for checks on what was sent.
  const CloudStandIn& stand_in() const { return stand_in_; }

  // The next request to `method` + `suffix` (below the store path) is applied, but answered
  // only after `delay`: a client that gives up sooner has lost its answer.
  void delay_next_answer(const QString& method, const QString& suffix,
                         std::chrono::milliseconds delay);

  // The next request to `method` + `suffix` is answered, and then, before any later request,
  // `body` is taken as a bulk upload from `device`: another computer's upload that lands between
  // two requests of this one.
  void upload_after_next_answer(const QString& method, const QString& suffix,
                                const QByteArray& body, const QString& device);

  // `hook` runs on the server thread each time a request to `method` + `path` (the whole path:
  // "/stores/sync") has been applied, just before its answer goes: a test arms a fault for the
  // moment the answer reaches the computer.
  void before_answering(const QString& method, const QString& path, std::function<void()> hook);

  // The bulk upload's answer names, for each customer item, the service's id of the customer it
  // took the item as; from now on it names none, as a service that does not.
  void answer_uploads_without_customer_ids();
  // A customer's deletion that carries `debt_seen` is taken only when her debt here (its count
  // and her opening debt) is that figure to the cent; otherwise she is kept with every record
  // and the answer lists the deletion's id under "kept_customers". From now on the answer lists
  // none, as a service that keeps her and does not say so.
  void answer_uploads_without_kept_customers();
  // From now on a customer's deletion is taken whatever debt it carries, as a service that does
  // not know `debt_seen`.
  void ignore_debt_seen();
  // From now on the customers list gives the customer named `name` the id of the one named
  // `other`, as a service at fault does: that id twice, and none for `name`.
  void list_customer_under_id_of(const QString& name, const QString& other);
  // The next `times` requests to `method` + `suffix` (below the store path) are answered 500 and
  // not applied; a GET is tried four times in all.
  void fail_next(const QString& method, const QString& suffix, int times = 1);
  // The next `times` requests to `method` + `suffix` are answered `status` and not applied, as
  // a service that refuses them, or turns them away for the key or a busy moment.
  void refuse_next(const QString& method, const QString& suffix, int status, int times = 1);
  // From now on a payment goes by its `customer_name` alone, as a service that does not know
  // `customer_remote_id`.
  void ignore_customer_remote_id();
  // The next bulk upload is answered 500 and nothing of it is kept.
  void refuse_next_upload();
  // The next request to `method` + `path` (the whole path: "/stores/sync") meets something
  // between the computer and the service, a proxy or a portal, which answers it `page` itself:
  // the service never sees that request.
  void answer_next_with_page(const QString& method, const QString& path, CloudReply page);
  // From now on a customer's debt never falls below 0: a payment larger than what is owed at
  // the moment it arrives is absorbed, as a service that applies each change in turn does. Such a
  // service keeps the debt on the customer's record, so a deleted customer's debt goes with her;
  // one brought back ("brought_back") has it counted again from her sales and payments.
  void keep_debts_from_falling_below_zero();
  // Every product uploaded from now on gets the same time stamp, as when a service that stamps
  // to the second takes them all within one second.
  void stamp_in_one_second();
  // A sale made on the phone, its fields as the sales pull lists them ("items_detail" as the
  // stored line text); gives the service's id.
  QString add_phone_sale(const QJsonObject& fields);
  // A record deleted at the service, as from the phone: a table as the bulk upload's tombstones
  // name it ("sales_transactions", "supplier_transactions", ...) and the service's id.
  void remove(const QString& table, const QString& id);
  // The debts as the service works them out from what it was sent.
  double customer_debt(const QString& name) const;
  double supplier_debt(const QString& name) const;
  // The customer as the service lists it, with its id and debt; empty when it holds none.
  QJsonObject customer(const QString& name) const;
  // The supplier as the service lists it, with its debt; empty when it holds none.
  QJsonObject supplier(const QString& name) const;
  // The product as the service holds it; empty when it holds none.
  QJsonObject product(const QString& barcode) const;

  // How many sales under that name came for a customer it did not hold then.
  int sales_without_owner(const QString& name) const;

  // How many records of a kind it holds: "products", "categories", "customers", "suppliers",
  // "sales", "customer_payments", "supplier_transactions", "expenses", "wage_employees",
  // "wage_transactions", "activity", "receipts", "production_orders".
  int count(const QString& kind) const;
  // The notes of the records of a kind it holds, in order: "customer_payments" or
  // "wage_transactions".
  QStringList notes(const QString& kind) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  CloudStandIn stand_in_;  // after the state: its handler reads it until the server stops
};

}  // namespace pos::test
