#pragma once
// The wait cursor while a handler filters, counts or recomputes a long
// recording. Does nothing without a widget application (benchmarks, tools).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_;
};
