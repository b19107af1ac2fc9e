// A finished text kept as a plain line.
void log_done(const RequestContext& context) {
  context.add_log(LogText::plain(_("log_status_confirmed")));
}
