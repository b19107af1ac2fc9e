// "موظف" stands for the employee nobody signed in as; a comment is never read.
/* "تنبيه" and "خطأ" */
const QString kDefaultEmployee = QStringLiteral("موظف");
void SalesTab::warn() { show_warning(window(), _("warning"), _("empty_cart_warning")); }
const QString kLink = "http://example.com";  // "رابط"
const char kQuote = '"';                     // "نهاية"
