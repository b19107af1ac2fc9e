QString money(double value) { return isolated(format_currency(value)); }
