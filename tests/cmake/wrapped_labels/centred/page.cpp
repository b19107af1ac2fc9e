// Centres the wrapped note through add_centred, and the title directly by the layout's alignment.
void build(QVBoxLayout* column, QLabel* note, QLabel* title) {
  note->setWordWrap(true);
  add_centred(column, note);
  column->addWidget(title, 0, Qt::AlignHCenter);
}
