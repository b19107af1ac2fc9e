#include "sales/logic/quick_add.h"

#include <algorithm>

namespace pos::sales {

int moved_selection(int index, int step, int count) {
  if (count <= 0) return index;
  if (index < 0) return 0;
  // Backward moves only stop at the first card: an index left beyond a shorter new list
  // stays beyond it until the moves bring it back.
  return step < 0 ? std::max(0, index + step) : std::min(count - 1, index + step);
}

}  // namespace pos::sales
