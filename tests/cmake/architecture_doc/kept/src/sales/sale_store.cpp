/*
 * Saves a sale in a set order: account read, stock lowered, then commit.
 */
namespace till {

void save_sale(Till& till) {
  const Account account = read_account(till);
  lower_stock(till);
  till.commit();
}

}  // namespace till
