  // Detects credit by the payment's key, so the interface language has no influence.
  request.credit_payment = panel_->payment_key() == QLatin1String("credit");
  // The callback captures locals by reference, so it must run before this scope ends.
  printing::send_document(page_->window(), printers, {}, name,
                          [&](const printing::PrintTarget& target) {
                            printing::print_receipt(doc, printers, target);
                          });
