// The same name in another module is not the engine's constant; the log line comes from a key.
void relay(const RequestContext& context, Result& r) {
  r.message = kNoPort;
  context.add_log(_("log_relay_done", {QStringLiteral("10")}));
  log_activity(QStringLiteral("نظام"), QStringLiteral("تحديث"), QStringLiteral("المحل"),
               QString(), QStringLiteral("تم مسح بيانات المحل من السيرفر (ID: ") + id + ")");
}
