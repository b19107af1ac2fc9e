// True for a remote id that begins with "st_", matched case-sensitively.
bool sent_by_this_computer(const QString& remote_id) {
  return remote_id.startsWith(QLatin1String("st_"));
}
