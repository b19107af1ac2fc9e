// A widget file that shows an Arabic text of its own after a line that only names a link.
void QtyPriceDialog::confirm() {
  open_link(QStringLiteral("https://example.com/help"));  // "مساعدة" is a comment
  show_error(dialog_win(), QStringLiteral("خطأ"), _("qty_dialog_invalid", {error}));
}
