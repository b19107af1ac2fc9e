// The filter told by the text the drop-down shows: a live language switch changes the answer.
void CustomersView::load_customers() {
  customers::CustomerFilter filter;
  if (balance_filter_->currentText() == _(QStringLiteral("crm_balance_has_debt")))
    filter.balance = customers::BalanceFilter::has_debt;
}
