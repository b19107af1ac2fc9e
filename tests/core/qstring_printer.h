#pragma once
// Text comparisons whose failures show both sides as readable UTF-8.

#include <QString>
#include <string>

inline std::string test_text(const QString& text) { return text.toStdString(); }
inline std::string test_text(const char* text) { return text; }

#define EXPECT_TEXT_EQ(actual, expected) EXPECT_EQ(test_text(actual), test_text(expected))
