// Rewrites the customer debt recorded with a sale, finding the sale by id.
void f() { run("UPDATE sales_transactions SET customer_debt_after = ? WHERE id = ?"); }
