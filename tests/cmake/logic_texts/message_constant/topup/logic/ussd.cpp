// The result's message takes the constant, and the dialog shows the message.
SendResult send_ussd(const QString& port) {
  SendResult r;
  if (port.isEmpty()) r.message = ussd_text::kNoPort;
  return r;
}
