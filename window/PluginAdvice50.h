#pragma once
// TPluginAdvice50, the "意见提交" panel: a text of at least 16 bytes, once runs of
// spaces and line breaks are single spaces, goes to the server with the system's
// information; a shorter one is refused in the dialog panel and stays for correction.

#include "framework/EditControls.h"
#include "window/SmallPanel50.h"

class TPluginAdvice50 : public TSmallPanel50<TSkinnedPluginAdvice> {
public:
    explicit TPluginAdvice50(penta::Component* owner = nullptr);

    penta::Memo* Memo = nullptr;
    TVevevuTextBtn* SubmitButton() const { return TextButtons[0]; }
    TVevevuTextBtn* CancelButton() const { return TextButtons[1]; }

    void SetMemoSpaces(int left, int top, int right, int bottom);
    void SetMemoColor(penta::TColor value);

    void ShowPanel() override;
    void Submit();

protected:
    void LayoutContent() override;
    void ButtonClick(TVevevuButton* button) override;

private:
    // Cuts what the user typed or pasted to the packet's bytes, at a character's end.
    void KeepAdviceInField();
    int memoLeft_ = 0, memoTop_ = 0, memoRight_ = 0, memoBottom_ = 0;
};
