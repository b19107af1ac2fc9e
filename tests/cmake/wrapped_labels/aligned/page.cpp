// Wraps the note's text and centres it in the column by the layout's alignment.
void build(QVBoxLayout* column, QLabel* note) {
  note->setWordWrap(true);
  column->addWidget(note, 0, Qt::AlignHCenter);
}
