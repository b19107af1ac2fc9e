#pragma once
#include "cloud/answer.h"
#include "cloud/context.h"
#include "core/db.h"
