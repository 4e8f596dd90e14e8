#pragma once
// The display mode a table found when it opened. A game may switch the screen's
// resolution or depth while it runs; closing the table switches it back.

#include <compare>

struct TDisplayMode {
    int Width = 1024;
    int Height = 768;
    int BitsPerPixel = 32;
    bool operator==(const TDisplayMode&) const = default;
};

// The desktop's width, height and bits per pixel; 1024 x 768 x 32 when no device context
// can be had.
TDisplayMode CurrentDisplayMode();

// Records the mode at construction; at destruction switches the display back to it when
// any of the three values differs, and stores the change in the system's settings.
class TSavedDisplayMode {
public:
    TSavedDisplayMode() : saved_(CurrentDisplayMode()) {}
    ~TSavedDisplayMode();
    TSavedDisplayMode(const TSavedDisplayMode&) = delete;
    TSavedDisplayMode& operator=(const TSavedDisplayMode&) = delete;
    const TDisplayMode& Saved() const { return saved_; }

private:
    TDisplayMode saved_;
};
