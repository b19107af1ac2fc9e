#pragma once
// A computer without printers, put in for a whole test process by its main: no test prints on
// the machine's own printers, only on those a test puts in itself.

#include "platform/print_printers.h"

namespace pos::test {

// The program's printers are only the built-in PDF printer, from construction to destruction.
class NoMachinePrinters {
 public:
  NoMachinePrinters();
  ~NoMachinePrinters();
  NoMachinePrinters(const NoMachinePrinters&) = delete;
  NoMachinePrinters& operator=(const NoMachinePrinters&) = delete;

 private:
  platform::SystemPrinters none_;
};

}  // namespace pos::test
