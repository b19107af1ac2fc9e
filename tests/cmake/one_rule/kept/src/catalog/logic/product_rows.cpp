// Gives an SQL assignment list that clears both flags together, ready for a SET clause.
QString whole_row_unsent() { return QStringLiteral("is_synced = 0, pending_stock_only = 0"); }
