// Encloses a value between an opening control and the closing isolate, balancing its own controls
// first so none reaches past the fence.
QString fenced(const QString& value, char16_t opening) {
  return QChar(opening) + with_direction_controls_balanced(value) + QChar(kPopDirectionalIsolate);
}
