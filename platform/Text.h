#pragma once
// Text helpers every subsystem shares: ASCII case folding and the conversion of
// numbers in data files, which always use '.' whatever the user's locale says.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// The conversion error raised when a text that should be a number is none.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string UpperCase(const std::string& s);
char UpperChar(char c);
bool SameText(const std::string& a, const std::string& b);

// Decimal numbers: optional spaces, a sign, digits with an optional '.', an
// optional exponent, optional spaces. Nothing else (no hex, no "inf", no ',').
bool TryStrToFloat(const std::string& text, double& value);
// As above; raises EConvertError with the text in its message when it is no number.
double StrToFloat(const std::string& text);
bool TryStrToInt(const std::string& text, int32_t& value);
int32_t StrToInt(const std::string& text);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform
