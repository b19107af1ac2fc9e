#include "cloud/answer.h"
#include "cloud/context.h"
