#pragma once
#include <charconv>

namespace mk {

// Floating-point std::to_chars / std::from_chars where the standard library has them; a
// fallback over printf and strtod that writes the same text where it has not (libc++ before
// 14, the browser build's).
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format);
// Plain decimal or exponent form, as std::from_chars with chars_format::general.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

namespace fallback {
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format, bool plain);
std::to_chars_result FloatToChars(char* first, char* last, float value, std::chars_format format);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
} // namespace fallback

} // namespace mk
