/*
 * Small helpers for files, number text and error text, built on std::filesystem, std::to_chars and
 * the system error category.
 */
#include "platform/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>

bool FileExists(const std::string& name) {
    if (name.empty()) return false;
    std::error_code error;
    // The error_code form returns false for a missing or unreachable path instead of throwing.
    return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

std::string FloatToStr(double value) {
    char buffer[64];
    // A 15-digit general form of a double fits well within 64 characters.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    // "1e+20" -> "1E20", "1e-05" -> "1E-5", "inf" -> "INF".
    std::size_t e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        bool negative = !exponent.empty() && exponent[0] == '-';
        if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
        // Leading zeros go, but one digit always stays: "05" becomes "5" and "00" becomes "0".
        exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
        text = mantissa + "E" + (negative ? "-" : "") + exponent;
    }
    // Upper case turns "inf" into "INF" and "nan" into "NAN"; the exponent letter is already 'E'.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ErrorText(int error) { return std::system_category().message(error); }
