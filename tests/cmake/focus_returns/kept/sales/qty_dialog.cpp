void QtyPriceDialog::move_to_price() {
  // The dialog's own keys move between its fields.
  price_entry_->setFocus(Qt::TabFocusReason);
}
