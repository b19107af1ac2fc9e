#pragma once
#include "cloud/pushes.h"
