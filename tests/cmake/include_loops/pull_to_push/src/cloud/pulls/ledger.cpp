#include "cloud/pulls/pulls.h"

#include "cloud/pushes.h"
