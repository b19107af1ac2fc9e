#pragma once
// One temporary folder per test process holding every temporary file and folder it makes, its
// children's included: a child that ends at once (death tests, crash tests) skips its own
// clean-up, and the parent's removal of this folder takes its leftovers too.

#include <QByteArray>

namespace pos::test {

class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

 private:
  QByteArray path_;
  QByteArray previous_;
  bool had_previous_ = false;
};

}  // namespace pos::test
