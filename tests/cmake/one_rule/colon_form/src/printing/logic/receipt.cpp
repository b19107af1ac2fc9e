// A form with its colon filled with a translated text.
void draw_total(RollPage& page, double total) {
  page.draw_line(QStringLiteral("%1: %2").arg(_(QStringLiteral("total")), money(total)));
}
