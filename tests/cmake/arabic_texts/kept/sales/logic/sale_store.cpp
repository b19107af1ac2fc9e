// Logic stores its own Arabic values.
const QString kLogAction = QStringLiteral("تعديل");
