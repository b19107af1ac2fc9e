#pragma once
// For tests that read through the text-recognition module: skipped in a build without it
// (POS_OCR_ENGINE off), where only its absence can be tested.

#include <gtest/gtest.h>

#ifdef POS_HAVE_OCR_ENGINE
#define POS_SKIP_WITHOUT_OCR_ENGINE() static_cast<void>(0)
#else
#define POS_SKIP_WITHOUT_OCR_ENGINE() GTEST_SKIP() << "built without the text-recognition module"
#endif
