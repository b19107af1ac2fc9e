// A label closed by a colon of its own: "Qté:" in French.
void ReturnsPanel::build(QWidget* card) {
  auto* qty_lbl = new QLabel(_("quantity") + QLatin1Char(':'), card);
}
