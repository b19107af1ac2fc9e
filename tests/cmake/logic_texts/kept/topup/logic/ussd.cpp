// A comment is never read: throw "خطأ"; r.message = "خطأ";
/* add_log("خطأ"); */
QString stored_engine_text(EngineText text) {
  if (text == EngineText::NoPort) return ussd_text::kNoPort;
  return QString();
}
SendResult failed(EngineText text) {
  SendResult r;
  r.message = stored_engine_text(text);
  r.text = text;
  if (r.message == ussd_text::kNoPort) std::cerr << "[topup] فشل الإرسال: " << "no port" << std::endl;
  return r;
}
