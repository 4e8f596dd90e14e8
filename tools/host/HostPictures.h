#pragma once
// The host's own pictures: face pictures in <host directory>\Face\Big and \Face\Small
// (numbered PNG files the plug-in shows beside the seats), the same faces as BMP and PNG
// files in \Face\ itself (where the earlier edition looks), and the image list of user
// icons. All are drawn here, so the hall ships no picture files.

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace penta::hall {

constexpr int kFaceCount = 4;

// Writes the face pictures that are missing below the host directory (GBK, ending in a
// backslash); false when a file could not be written.
bool ensureFacePictures(const std::string& hostDirectory);

// An image list of 16 x 16 user icons; the caller destroys it with ImageList_Destroy.
HIMAGELIST createUserIcons();

// The user icons' image list, destroyed with its owner.
class UserIcons {
public:
    UserIcons() : list_(createUserIcons()) {}
    ~UserIcons() {
        if (list_) ImageList_Destroy(list_);
    }
    UserIcons(const UserIcons&) = delete;
    UserIcons& operator=(const UserIcons&) = delete;

    HIMAGELIST get() const { return list_; }

private:
    HIMAGELIST list_;
};

// The plug-in's visible table window on this thread, if there is one.
HWND findTableWindow();
// The first window of the class among the descendants of parent, or null.
HWND findChildOfClass(HWND parent, const wchar_t* className);
// What the window shows on screen, written as a PNG file (path in GBK); false when
// nothing was written.
bool captureWindowPng(HWND window, const std::string& path);

} // namespace penta::hall
