// Resolves the stored name to its identity before translating, so names sharing an identity share
// a label.
QString customer_label(const QString& stored_name) {
  return translate_customer_name(customer_identity(stored_name));
}
