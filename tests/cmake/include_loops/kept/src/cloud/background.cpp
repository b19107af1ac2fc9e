#include "cloud/background.h"

#include "cloud/pulls/frame.h"
