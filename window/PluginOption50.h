#pragma once
// TPluginOption50, the "游戏设置" panel: the main window places its check boxes in it and
// reads and writes them through OnConfigOption (the panel opens) and OnAcceptOption
// (OK); Cancel and the close button fire OnNoChange.

#include <functional>
#include <string>
#include <vector>

#include "window/SmallPanel50.h"

class TPluginOption50 : public TSmallPanel50<TSkinnedPluginOption> {
public:
    explicit TPluginOption50(penta::Component* owner = nullptr);

    TVevevuTextBtn* OKButton() const { return TextButtons[0]; }
    TVevevuTextBtn* CancelButton() const { return TextButtons[1]; }

    std::vector<std::string> Defaults; // kept for the form; the panel does not use it
    std::function<void()> OnAcceptOption, OnConfigOption, OnNoChange;

    void ShowPanel() override;
    void AcceptOptions() override;

protected:
    void ButtonClick(TVevevuButton* button) override;
};
