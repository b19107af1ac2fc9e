// A label and its value, the colon added on the statement's next line.
// clang-format off
void ShiftDialogs::show_difference(double diff) {
  diff_->configure(_(QStringLiteral("cash_register_difference_label"))
                   + QStringLiteral(": ") + signed_money(diff));
}
