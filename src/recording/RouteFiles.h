#pragma once
// The two files derived from a recording as it lies on disk: the route-free
// copy and the route export, plus the whole-file read they share. Everything
// here works on the bytes read now, never on the loaded recording; the files
// are written by WriteFileReplacing (platform/FileSaving.h).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exception.h"

using ByteBuffer = std::vector<uint8_t>;

// The whole file, read now. Throws EOutOfMemory("Out of memory") when the
// buffer cannot be had, and an Exception naming the file when it cannot be
// opened or read whole.
ByteBuffer ReadWholeFile(const std::string& name);

// Record size of the layout the bytes show (24016 or 14416). Throws an
// Exception naming the file when it is too short to tell.
uint64_t RouteRecordSize(const ByteBuffer& bytes, const std::string& name);

// Records that the derived files cover: every whole record and a partial last one.
uint64_t CoveredRecords(uint64_t size, uint64_t recordSize);

// The recording with every covered record header stripped of its position.
// Takes the bytes by value so that a caller can hand its buffer over.
ByteBuffer RouteFreeCopy(ByteBuffer bytes, uint64_t recordSize);

// One "latitude,longitude" line per covered record, CR LF ends, '.' always.
std::string RouteExport(const ByteBuffer& bytes, uint64_t recordSize);

// value as C's "%f" prints it in the "C" locale, whatever the process locale.
std::string FormatFixed6(double value);
