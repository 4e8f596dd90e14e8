#pragma once
// TPluginEvents50, the "游戏活动" panel: an event notice of the game service with its
// title, the caption of its details button and the address that button opens, all
// taken from one message of fields separated by "@$".

#include <string>

#include "framework/EditControls.h"
#include "window/SmallPanel50.h"

class TPluginEvents50 : public TSmallPanel50<TSkinnedPluginEvents> {
public:
    explicit TPluginEvents50(penta::Component* owner = nullptr);

    penta::Memo* Memo = nullptr;
    TVevevuTextBtn* DetailsButton() const { return TextButtons[0]; }
    TVevevuTextBtn* CloseTextButton() const { return TextButtons[1]; }
    std::string EventsAddress;

    void SetMemoSpaces(int left, int top, int right, int bottom);
    void SetMemoColor(penta::TColor value);

    void ShowEvents(const std::string& Text) override;

protected:
    void LayoutContent() override;
    void ButtonClick(TVevevuButton* button) override;

private:
    int memoLeft_ = 0, memoTop_ = 0, memoRight_ = 0, memoBottom_ = 0;
};
