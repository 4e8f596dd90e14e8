#pragma once
// TPluginComboBox: a drop-down combo box in its owner's colours whose edit field sits
// flat inside it (in the earlier edition a plain combo box in its own colour). Its
// edit field's keys come to onKeyDown and onKeyPress; its open list shows DropRows rows.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/WinControl.h"

class TPluginComboBox : public penta::WinControl {
public:
    explicit TPluginComboBox(penta::Component* owner = nullptr);
    ~TPluginComboBox() override;

    std::string Text();
    void SetText(const std::string& text);
    void SelectAll();
    // Replaces the edit field's selection by the text (GBK).
    void ReplaceSelection(const std::string& text);
    void SetItems(const std::vector<std::string>& items);
    void DropDown();
    void SetMaxChars(int value);
    // Height of the closed box; the list drops DropRows rows below it.
    void SetBoxHeight(int value);
    HWND EditHandle() const { return edit_; }
    int DropRows = 6;

    // Keys of the edit field: key down (a key set to 0 is swallowed) and characters.
    std::function<void(wchar_t& key)> onKeyPress;

protected:
    void createParams(penta::CreateParams& params) override;
    void handleCreated() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HBRUSH Brush();
    void PlaceEdit();

    HWND edit_ = nullptr;
    WNDPROC editProc_ = nullptr;
    HWND list_ = nullptr;
    WNDPROC listProc_ = nullptr;
    HBRUSH brush_ = nullptr;
    COLORREF brushColor_ = CLR_INVALID;
    HFONT fontHandle_ = nullptr;
    int maxChars_ = 200;
    int boxHeight_ = 20;
    std::vector<std::string> items_;
};
