// Reports failure with an Arabic message while answered is false, otherwise success with an empty
// message.
StepResult UssdSession::open() {
  if (!answered) return {false, QStringLiteral("المودم لا يستجيب"), false};
  return {true, QString(), false};
}
