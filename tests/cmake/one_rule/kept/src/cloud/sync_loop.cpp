// Lines kept as keys, a translated argument a line of its own; a text of the tables elsewhere.
void log_status(const RequestContext& context, bool on) {
  context.add_log(log_text("log_auto_sync_status", {log_text(on ? "enabled" : "disabled")}));
  context.add_log(LogText::plain(reason));
  outcome.server_error = _("error_server_unavailable");
}
