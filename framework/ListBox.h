#pragma once
// The system list box as a control: GBK items, the selected index, a background
// colour, and its mouse and key events through the framework.

#include <string>
#include <vector>

#include "framework/WinControl.h"

namespace penta {

class ListBox : public WinControl {
public:
    explicit ListBox(Component* owner = nullptr);
    ~ListBox() override;

    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    void clear() { setItems({}); }

    int itemIndex() const;
    void setItemIndex(int index);

    bool bordered() const { return bordered_; }
    void setBordered(bool on) { bordered_ = on; }

protected:
    void createParams(CreateParams& params) override;
    void handleCreated() override;
    HBRUSH childColorBrush(HDC dc) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fill();

    std::vector<std::string> items_;
    int pendingIndex_ = -1;
    bool bordered_ = false;
    HBRUSH brush_ = nullptr;
    TColor brushColor_ = clNone;
    HFONT fontHandle_ = nullptr;
};

} // namespace penta
