// The stored messages of the engine; a screen shows its typed result through the text tables.
namespace ussd_text {
inline const QString kNoPort = QStringLiteral("لم يتم اختيار منفذ المودم");
}
QString stored_engine_text(EngineText text);
