#pragma once
// The Windows half of the common helpers: module version blocks, keyboard focus,
// media playback through MCI command strings and the system description of feedback.

#include "common/CommonFunctions50.h"

#include <windows.h>

#include <string>

// Reads the version block of FileName into Info: the ten strings of the first
// translation, the fixed information and, when ExtraKey is not empty, that key's value
// into ExtraValue. Returns false (with Info cleared) when the file has no version block.
bool GetFileVersionInfomation(const std::wstring& FileName, TFileVersionInfomation& Info,
                              const std::string& ExtraKey = {});

// Fills ModuleVersion from the version block of the loaded module's own file. Called
// once when the library loads, before the class factory is registered.
void LoadModuleVersion(HMODULE Module);

// True when the window with the keyboard focus is Wnd or one of its descendants.
bool IsFocusInside(HWND Wnd);

// Starts playing a sound or music file (GBK path) through the media control interface
// and returns true; returns false when the file does not exist. While a table is open
// the sound is handed to the process's player (framework/MediaPlayer.h) and the
// caller goes on at once; otherwise the commands are sent from the calling thread.
bool PlayMedia(const std::string& FileName);

// Opens a link's text with the system shell when ShellAddress (common/PlayerText.h)
// allows it, in the given show state; returns true when the shell was asked.
bool OpenShellAddress(const std::string& Text, int Show);

// "width*height, OS SP, host version, module version, clock GHz, memory MB": the system
// description sent with a feedback report. Blocks the caller for about half a second.
std::string GetSystemInfoText();
