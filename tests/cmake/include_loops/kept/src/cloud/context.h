#pragma once
// Never "#include "cloud/pulls/frame.h"": the frame includes this.
struct Context {};
