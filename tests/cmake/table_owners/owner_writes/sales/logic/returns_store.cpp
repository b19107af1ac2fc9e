// Deletes a return by id, then updates products_fts with no condition, so every row there is
// touched.
void f() { run("DELETE FROM sales_returns WHERE id = ?"); run("UPDATE products_fts SET x = 1"); }
