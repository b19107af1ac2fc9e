  // Detects credit by comparing translated texts, so both must be in the same language.
  request.credit_payment = request.payment_label == _("credit");
