/*
 * Defines the module version record and gives positive numbers an explicit plus sign.
 */
#include "common/CommonFunctions50.h"

TFileVersionInfomation ModuleVersion;

std::string SignedIntText(std::int64_t Value) {
    std::string text = std::to_string(Value);
    return Value > 0 ? "+" + text : text;
}
