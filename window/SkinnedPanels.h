#pragma once
// The panel contracts as skinned windows: each class is a TVevevuPanel that the
// hub reaches through its contract. Concrete panels derive from these.

#include "controls/VevevuPanel.h"
#include "contracts/PanelBases.h"

class TSkinnedPluginUser : public TVevevuPanel, public TCustomPluginUser {
public:
    using TVevevuPanel::TVevevuPanel;
};

class TSkinnedPluginChat : public TVevevuPanel, public TCustomPluginChat {
public:
    using TVevevuPanel::TVevevuPanel;
};

class TSkinnedPluginScore : public TVevevuPanel, public TCustomPluginScore {
public:
    using TVevevuPanel::TVevevuPanel;
    void HidePanel() override { hide(); }
};

// Shows the panel and gives it the focus when it can take it.
void ShowSkinnedPanel(TVevevuPanel& panel);

class TSkinnedPluginAction : public TVevevuPanel, public TCustomPluginAction {
public:
    using TVevevuPanel::TVevevuPanel;
    void ShowPanel() override { ShowSkinnedPanel(*this); }
};

class TSkinnedPluginOption : public TVevevuPanel, public TCustomPluginOption {
public:
    using TVevevuPanel::TVevevuPanel;
    void ShowPanel() override { ShowSkinnedPanel(*this); }
};

class TSkinnedPluginEvents : public TVevevuPanel, public TCustomPluginEvents {
public:
    using TVevevuPanel::TVevevuPanel;
    void ShowEvents(const std::string& Text) override { ShowSkinnedPanel(*this); }
};

class TSkinnedPluginAdvice : public TVevevuPanel, public TCustomPluginAdvice {
public:
    using TVevevuPanel::TVevevuPanel;
    void ShowPanel() override { ShowSkinnedPanel(*this); }

protected:
    void HidePanel() override { hide(); }
    std::string GetSystemInfoText() override;
};

class TSkinnedPluginTip : public TVevevuPanel, public TCustomPluginTip {
public:
    using TVevevuPanel::TVevevuPanel;
};

// The dialog contract on a skinned panel: Enter answers 1, Escape 2; a run shows
// the form that holds the dialog (the earlier edition leaves it as it is), clears
// the text afterwards and gives the focus back to the window that had it.
class TSkinnedPluginDialog : public TVevevuPanel, public TCustomPluginDialog {
public:
    explicit TSkinnedPluginDialog(penta::Component* owner = nullptr);

    void setCaption(const std::string& Caption) override { TVevevuPanel::setCaption(Caption); }
    void SetLifeCount(int Seconds) override { TVevevuPanel::SetLifeCount(Seconds); }
    bool InModal() override { return TVevevuPanel::InModal(); }
    void ResetInModal() override { TVevevuPanel::SetInModal(false); }
    void SetModalResult(TDialogResult Result) override { TVevevuPanel::SetModalResult(Result); }
    int ShowModal() override;

protected:
    void keyDown(WORD& key, unsigned shift) override;
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
