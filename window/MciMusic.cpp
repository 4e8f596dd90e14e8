/*
 * Passes each music command string, converted from GBK to wide text, to the media control
 * interface.
 */
#include "window/MciMusic.h"

#include <windows.h>
#include <mmsystem.h>

#include "framework/GbkText.h"

void TMciMusic::SendCommand(const std::string& command) {
    mciSendStringW(penta::WideFromGbk(command).c_str(), nullptr, 0, nullptr);
}
