// Formats the line's quantity through number_text rather than by its own rule.
QString InvoiceLine::quantity_text() const { return number_text(quantity); }
