#include "cloud/context.h"

#include "cloud/pulls/frame.h"
