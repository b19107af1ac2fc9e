// A test printing on whatever printer the machine has.
#include <QPrinter>

void print_one() {
  QPrinter printer;
}
