#include "cloud/service_answer.h"

#include "cloud/pulls/frame.h"
