  request.credit_payment = panel_->payment_key() == QLatin1String("credit");
