// Reduces a name to a comparison form, dropping format characters and the tatweel U+0640: " ALI
// Ben" becomes "ali ben".
QString as_read(const QString& name) {
  QString out;
  for (const QChar c : name)
    if (c.category() != QChar::Other_Format && c != QChar(0x0640)) out += c;
  return out.simplified().toCaseFolded();
}
