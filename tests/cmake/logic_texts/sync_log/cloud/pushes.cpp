// The sync log is shown on the cloud page and the sync bar.
void log_pushed(const RequestContext& context, int count) {
  context.add_log(QStringLiteral("تم رفع ") + QString::number(count) +
                  QStringLiteral(" منتج"));
}
