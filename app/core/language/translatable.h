// What the language table needs of a dialog to translate it: its caption and
// its child controls with their ids, texts and (for list and combo boxes)
// items.  The widget side implements these over its own controls, so the
// table itself stays free of any user-interface library.
#pragma once
#include <string>
#include <vector>

class ITranslatableItems {
public:
    virtual ~ITranslatableItems() = default;
    virtual int ItemCount() const = 0;
    virtual std::string ItemText(int index) const = 0;
    // Replaces the item's text at the same position, keeping its item data
    // (and, for a combo box, the current selection).
    virtual void SetItemText(int index, const std::string& text) = 0;
};

class ITranslatableControl {
public:
    enum Kind { kPlain, kListBox, kComboBox };

    virtual ~ITranslatableControl() = default;
    virtual int Id() const = 0;
    virtual Kind GetKind() const = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    // The items of a list or combo box; NULL for other controls.
    virtual ITranslatableItems* Items() = 0;
};

class ITranslatableWindow {
public:
    virtual ~ITranslatableWindow() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // The window's child controls, in their order.
    virtual std::vector<ITranslatableControl*> Controls() = 0;
};
