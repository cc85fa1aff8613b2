#pragma once
#include <string>

#include "platform/Exception.h"

// True only for an existing regular file (a directory is not a file).
bool FileExists(const std::string& name);
// General format: at most 15 significant digits, no trailing zeros, '.' whatever the locale.
std::string FloatToStr(double value);
// errno's text: "No such file or directory".
std::string ErrorText(int error);
