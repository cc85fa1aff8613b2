#pragma once
// The calibration side file "S2.txt" in the recording's folder: four-digit
// values at fixed positions (5k .. 5k+3 for slot k+1) and, for ten channels,
// a 12-character serial text at 50 .. 61. Characters the file does not
// supply keep the layout's default text.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recording/Recording.h"

constexpr std::size_t TenChannelCalibrationLength = 62;
constexpr std::size_t SixChannelCalibrationLength = 30;
constexpr std::size_t SerialNumberOffset = 50;
constexpr std::size_t SerialNumberLength = 12;

constexpr std::size_t CalibrationTextLength(bool tenChannels) {
    return tenChannels ? TenChannelCalibrationLength : SixChannelCalibrationLength;
}
// The layout's default text, CalibrationTextLength characters.
std::string_view DefaultCalibrationText(bool tenChannels);

// The recording's folder (up to and including its last '/') and "S2.txt".
std::string SideFilePath(const std::string& recordingName);

// The side file to read: SideFilePath, unless no regular file of that exact
// name is there and one whose name equals "S2.txt" ignoring ASCII case is
// (the recorder's card comes from a platform that ignores case); of several,
// the first in byte order of names.
std::string FindSideFile(const std::string& recordingName);

// Fills buffer with the layout's default text, then reads at most
// CalibrationTextLength characters of the file over it in text mode
// (carriage returns dropped, a Ctrl-Z byte ends the file). Returns false when
// the file cannot be opened or read; the buffer then holds the default text.
bool ReadCalibrationText(const std::string& path, bool tenChannels,
                         unsigned char (&buffer)[TenChannelCalibrationLength]);

// The parser: CalibrationValues of the layout's slots from the buffer, and
// for ten channels SerialNumber. Characters are not validated: each enters
// (c - '0') with its code, in 32-bit arithmetic stored as unsigned.
void ParseCalibration(Recording& r, const unsigned char* buffer);

// Sensitivity of the layout's slots: CalibrationValues / 10.0 in double,
// rounded once to float.
void ComputeSensitivity(Recording& r);

// The whole step for the recording named recordingName, with TenChannels
// already set: read the side file found by FindSideFile, or, when it cannot be
// opened, call notice and take the defaults; parse, with `parse` when given
// (the window's own parser) and ParseCalibration otherwise; compute
// Sensitivity. Returns true when the defaults were used.
bool LoadCalibration(Recording& r, const std::string& recordingName, const std::function<void()>& notice = {},
                     const std::function<void(unsigned char*)>& parse = {});
