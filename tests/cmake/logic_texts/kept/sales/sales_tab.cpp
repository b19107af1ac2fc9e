// A widget file is the other check's: its literals are not read here.
void SalesTab::warn() { show_error(window(), QStringLiteral("خطأ"), r.message = QStringLiteral("خطأ")); }
