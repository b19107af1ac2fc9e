#pragma once
// The modem engine's own texts. A result's message keeps the engine's Arabic text, which the
// top-up log and the phone app's requests store and send as it is; a screen shows the result's
// `EngineText` in the interface language instead.

#include <QString>

namespace pos::topup {

// Which of the engine's texts a result's message is; None when it is the network's reply.
enum class EngineText {
  None,
  NoSerial,
  NoPort,
  NoCode,
  Busy,
  NoAnswer,
  Rejected,
  StepRejected,
  NoReply,
  ConnectFailed,  // followed by the line's error
  SendFailed,     // followed by the line's error
  Lost,           // followed by the line's error
  NotSupported,
  Ended,
  Unreadable,  // an answer cut off, or one that is no text
};

// The stored and sent messages.
namespace ussd_text {
inline const QString kNoSerial = QStringLiteral("مكتبة المنفذ التسلسلي غير مثبّتة على هذا الجهاز");
inline const QString kNoPort = QStringLiteral("لم يتم اختيار منفذ المودم (COM Port) من الإعدادات");
inline const QString kNoCode = QStringLiteral("قالب كود USSD غير مضبوط من الإعدادات");
inline const QString kBusy = QStringLiteral("المودم مشغول بعملية أخرى - أعد المحاولة بعد انتهائها");
inline const QString kNoAnswer =
    QStringLiteral("المودم لا يستجيب - تحقق من توصيله واختيار المنفذ الصحيح");
inline const QString kRejected =
    QStringLiteral("رفض المودم/الشبكة الأمر (ERROR) - تحقق من كود USSD المضبوط");
inline const QString kStepRejected =
    QStringLiteral("رفض المودم/الشبكة الأمر (ERROR) - تحقق من الكود المُرسَل");
inline const QString kNoReply = QStringLiteral("لم يصل أي رد من الشبكة خلال المهلة المحدَّدة");
inline const QString kConnectFailed = QStringLiteral("تعذّر الاتصال بالمودم: ");
inline const QString kSendFailed = QStringLiteral("تعذّر الإرسال للمودم: ");
inline const QString kLost = QStringLiteral("انقطع الاتصال بالمودم: ");
inline const QString kNotSupported = QStringLiteral("العملية غير مدعومة من الشبكة");
inline const QString kEnded = QStringLiteral("انتهت الجلسة");
inline const QString kUnreadable = QStringLiteral("وصل من الشبكة رد ناقص أو غير مقروء");
}  // namespace ussd_text

// The message a result stores: the Arabic text, `detail` after the three leads that take one.
QString stored_engine_text(EngineText text, const QString& detail = QString());

// What a screen shows of a result: the engine's text in the interface language with its detail,
// or `message` as it came when the engine said nothing of its own.
QString shown_engine_text(EngineText text, const QString& detail, const QString& message);

}  // namespace pos::topup
