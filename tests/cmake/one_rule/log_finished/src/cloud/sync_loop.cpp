// A line whose argument is translated when it is made.
void log_status(const RequestContext& context, bool on) {
  context.add_log(log_text("log_auto_sync_status",
                           {on ? _("enabled") : _("disabled")}));
}
