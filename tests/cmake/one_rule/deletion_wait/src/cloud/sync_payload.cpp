// The deletion waits for her payments by a condition of its own, which the payments push and the
// cycle do not read.
const QString kDeletionWaits = QStringLiteral(
    "table_name = 'customers' AND EXISTS (SELECT 1 FROM customer_payments p WHERE "
    "p.customer_id = deleted_records.local_id AND p.is_synced = 0)");
