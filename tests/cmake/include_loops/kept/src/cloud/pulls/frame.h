#pragma once
#include "cloud/context.h"
#include "core/db.h"
