// Names that only look like the printer classes.
void log_printer(const QString& name) { std::puts(qPrintable(name)); }
struct QPrinters {};
platform::PrinterSurface* surface = nullptr;
