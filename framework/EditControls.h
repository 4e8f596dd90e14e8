#pragma once
// The system's check box and multi-line edit as controls: GBK texts, a background
// colour given through the parent's colour messages, and the system font of the control
// set from the control's Font.

#include <functional>
#include <string>

#include "framework/WinControl.h"

namespace penta {

// A control of a system class whose font and background come from the control.
class SystemControl : public WinControl {
public:
    using WinControl::WinControl;
    ~SystemControl() override;

protected:
    void handleCreated() override;
    HBRUSH childColorBrush(HDC dc) override;

private:
    HBRUSH brush_ = nullptr;
    TColor brushColor_ = clNone;
    HFONT fontHandle_ = nullptr;
};

class CheckBox : public SystemControl {
public:
    explicit CheckBox(Component* owner = nullptr);
    ~CheckBox() override;

    bool checked() const;
    void setChecked(bool on);

protected:
    void createParams(CreateParams& params) override;
    void handleCreated() override;
    void captionChanged() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool checked_ = false;
};

class Memo : public SystemControl {
public:
    explicit Memo(Component* owner = nullptr);
    ~Memo() override;

    // The text, lines joined by "\r\n".
    std::string text() const;
    void setText(const std::string& text);
    void clear() { setText(""); }
    // Adds a line below the present ones.
    void addLine(const std::string& line);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    // Characters the user may type; 0 means no limit.
    void setMaxLength(int characters);
    // Called after the user typed, pasted or undid something, so that the owner can hold the
    // text to a rule of its own.
    std::function<void()> onUserEdit;
    // Puts the caret after the last character.
    void caretToEnd();

protected:
    void createParams(CreateParams& params) override;
    void handleCreated() override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string pendingText_;
    bool readOnly_ = false;
    int maxLength_ = 0;
};

} // namespace penta
