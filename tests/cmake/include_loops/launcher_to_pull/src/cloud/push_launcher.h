/*
 * Defines an empty type and brings the pull type to its includers.
 */
#pragma once
#include "cloud/pulls/pulls.h"

struct Launcher {};
