// The wrapper runs the transactions' own statements.
void begin(Connection& conn) { conn.execute(QStringLiteral("BEGIN IMMEDIATE")); }
