#pragma once
#include "cloud/context.h"
