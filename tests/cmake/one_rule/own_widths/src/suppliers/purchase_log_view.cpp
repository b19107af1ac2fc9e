// A page that gives its table's columns their widths itself.
void PurchaseLogView::fit_columns() {
  for (int i = 0; i < 8; ++i) table_->body()->setColumnWidth(i, widths_[i]);
}
