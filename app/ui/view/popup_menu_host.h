// A view host that serves only another host's pop-up menu.
#pragma once
#include <string>

#include "ui/view/view_host.h"

namespace qlm {

// A host that lends a view another host's pop-up menu (the menu, its
// plug-in items, the "Pop-up Menu" texts and the status line) and nothing
// else: the material preview opens the main window's view menu without
// becoming one of the frame's views.  NULL: a host that does nothing.
class CPopupMenuHost : public IViewHost {
public:
    explicit CPopupMenuHost(IViewHost* menus = nullptr) : menus_(menus) {}
    void SetStatusText(const char* text) override {
        if (menus_) menus_->SetStatusText(text);
    }
    std::string TranslatePopupText(const char* text) override {
        return menus_ ? menus_->TranslatePopupText(text) : std::string(text);
    }
    QMenu* PopupMenu() override { return menus_ ? menus_->PopupMenu() : nullptr; }
    void PreparePopupItems(CQLMView& view, QMenu* menu) override {
        if (menus_) menus_->PreparePopupItems(view, menu);
    }
    int ExecPopupMenu(QMenu* menu, const QPoint& screenPoint) override {
        return menus_ ? menus_->ExecPopupMenu(menu, screenPoint) : IViewHost::ExecPopupMenu(menu, screenPoint);
    }
    void RunPopupItem(CQLMView& view, int command) override {
        if (menus_) menus_->RunPopupItem(view, command);
    }

private:
    IViewHost* menus_;
};

}  // namespace qlm
