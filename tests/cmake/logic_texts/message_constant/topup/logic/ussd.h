// A constant of the module holds the Arabic words.
namespace ussd_text {
inline const QString kNoPort =
    QStringLiteral("لم يتم اختيار منفذ المودم");
}
