#pragma once
// The platform's exception family: every error that an event handler can let
// escape is one of these, shown by the application's exception display.
#include <stdexcept>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    const std::string& GetMessage() const { return Message; }
    std::string Message;
};

// Raised by a range-checked element access outside an array.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// Raised when memory for a recording cannot be had.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};
