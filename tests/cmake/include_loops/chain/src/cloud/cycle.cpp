#include "cloud/cycle.h"

#include "cloud/manager.h"
