/*
 * Saves a sale by lowering the stock first, then reading the account, then committing.
 */
namespace till {

void save_sale(Till& till) {
  lower_stock(till);
  const Account account = read_account(till);
  till.commit();
}

}  // namespace till
