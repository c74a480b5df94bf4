/*
 * Folds ASCII case, converts text to numbers and formats text. A conversion first goes through
 * CleanNumber, which checks the grammar and strips what std::from_chars would refuse, and
 * from_chars then computes the value. The Try functions leave their output untouched on failure;
 * StrToFloat and StrToInt build on them and throw instead.
 */
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace platform {

// Small letters lie 32 above their capitals, so 'a' (97) becomes 'A' (65). Other bytes, those of
// UTF-8 letters included, pass unchanged.
char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperCase(const std::string& s) {
    std::string r(s);
    for (char& c : r) c = UpperChar(c);
    return r;
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperChar(a[i]) != UpperChar(b[i])) return false;
    return true;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the grammar and returns the number without spaces and a leading '+'.
bool CleanNumber(const std::string& text, bool allowFraction, std::string& out) {
    size_t i = 0, n = text.size();
    while (i < n && IsSpace(text[i])) ++i;
    size_t end = n;
    while (end > i && IsSpace(text[end - 1])) --end;
    out.clear();
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    // Digits on both sides of the point count together, so "5." and ".5" are numbers but "." is
    // not.
    size_t digits = 0;
    while (i < end && IsDigit(text[i])) out += text[i++], ++digits;
    if (allowFraction && i < end && text[i] == '.') {
        out += text[i++];
        while (i < end && IsDigit(text[i])) out += text[i++], ++digits;
    }
    if (digits == 0) return false;
    if (allowFraction && i < end && (text[i] == 'e' || text[i] == 'E')) {
        out += text[i++];
        if (i < end && (text[i] == '+' || text[i] == '-')) out += text[i++];
        size_t expDigits = 0;
        while (i < end && IsDigit(text[i])) out += text[i++], ++expDigits;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (expDigits == 0) return false;
    }
    // Whatever is left over makes the text invalid, such as the second digit of "1 2", or the
    // point of "1.5" when no fraction is allowed.
    return i == end;
}

// The power of ten of the first non-zero digit of a number CleanNumber
// accepted (1 for "12.5", -3 for "0.00125e0"). The exponent saturates, which
// keeps the sign right for any exponent a file can hold.
int64_t DecimalMagnitude(const std::string& clean) {
    // Far beyond the digit count of any real text, yet small enough that ten times it plus a digit
    // still fits in 64 bits.
    constexpr int64_t Limit = int64_t(1) << 40;
    size_t i = (!clean.empty() && clean[0] == '-') ? 1 : 0;
    bool seen = false; // a non-zero digit
    bool fraction = false;
    int64_t integerDigits = 0, leadingFractionZeros = 0;
    for (; i < clean.size() && clean[i] != 'e' && clean[i] != 'E'; ++i) {
        if (clean[i] == '.') {
            fraction = true;
        } else if (fraction) {
            if (!seen && clean[i] == '0')
                ++leadingFractionZeros;
            else
                seen = true;
        } else if (seen || clean[i] != '0') {
            seen = true;
            ++integerDigits;
        }
    }
    // "1000" has four integer digits and gives 3; "0.05" has one zero after the point and gives
    // -2.
    int64_t magnitude = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    if (i < clean.size()) {
        ++i;
        bool negativeExponent = i < clean.size() && clean[i] == '-';
        if (i < clean.size() && (clean[i] == '-' || clean[i] == '+')) ++i;
        int64_t exponent = 0;
        for (; i < clean.size(); ++i) exponent = std::min(Limit, exponent * 10 + (clean[i] - '0'));
        magnitude += negativeExponent ? -exponent : exponent;
    }
    return magnitude;
}

} // namespace

bool TryStrToFloat(const std::string& text, double& value) {
    std::string clean;
    if (!CleanNumber(text, true, clean)) return false;
    double v = 0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (ptr != clean.data() + clean.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves v alone on overflow or underflow: give the limit.
        // Which limit depends on the number's decimal magnitude, not on the
        // exponent's sign alone: 0.000...1 is tiny, 1000...0e-1 is huge.
        bool negative = !clean.empty() && clean[0] == '-';
        // "1e400" has magnitude 400 and becomes infinity. "1000e-400" has 3 - 400 = -397 and
        // becomes 0. A leading minus then gives negative infinity or negative zero.
        v = DecimalMagnitude(clean) < 0 ? 0.0 : HUGE_VAL;
        if (negative) v = -v;
    } else if (ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

double StrToFloat(const std::string& text) {
    double v = 0;
    if (!TryStrToFloat(text, v)) throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

bool TryStrToInt(const std::string& text, int32_t& value) {
    std::string clean;
    if (!CleanNumber(text, false, clean)) return false;
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // Unlike the float conversion, a value out of range is refused and not clamped: "2147483648"
    // fails.
    if (ec != std::errc() || ptr != clean.data() + clean.size()) return false;
    value = v;
    return true;
}

int32_t StrToInt(const std::string& text) {
    int32_t v = 0;
    if (!TryStrToInt(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // A va_list cannot be read twice, so the measuring pass uses up a copy and the printing pass
    // the original.
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result;
    // An empty result and a formatting error, which gives a negative size, both return an empty
    // string.
    if (size > 0) {
        // One byte more for the terminating zero vsnprintf writes, which the result leaves out.
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        result.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    return result;
}

} // namespace platform
