// Decomposes the name and drops grave accents, so "Client Espèces" matches the unaccented text.
bool looks_like_the_cash_customer(const QString& name) {
  return name.normalized(QString::NormalizationForm_KD).remove(QChar(0x0300)) ==
         QStringLiteral("Client Especes");
}
