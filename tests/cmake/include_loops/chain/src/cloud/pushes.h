#pragma once
#include "cloud/cycle.h"
