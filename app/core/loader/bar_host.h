// The widgets behind the toolbars and float bars that plug-ins (and the
// frame) build, as the bar registries see them.  The registries hold the
// toolbars' and float bars' logic; every widget operation goes through these
// interfaces, so the core runs without a window.  The main frame implements
// them over Qt (a toolbar is a QToolBar, a float bar is wrapped in a dock
// widget); tests use recording ones.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "sdk/procsset.h"
#include "sdk/types.h"

class QToolBar;
class QWidget;
class ITranslatableWindow;

// One button of a toolbar: its command id and, for a tool button, the
// handler set the plug-in attached (NULL for others).
struct tToolButton {
    int id = 0;
    qlmProcsSet* handlers = nullptr;
};

class IToolBarWindow {
public:
    // Forgets the widget without deleting it (Destroy deletes it).
    virtual ~IToolBarWindow() = default;

    virtual QToolBar* Widget() const = 0;
    // False once the widget has been deleted by someone else.
    virtual bool Exists() const = 0;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;

    // The buttons in order (separators included, with id 0).
    virtual int ButtonCount() const = 0;
    virtual tToolButton Button(int index) const = 0;
    virtual void SetButtonTip(int index, const std::string& tip) = 0;
    virtual bool IsButtonChecked(int index) const = 0;
    virtual void SetButtonChecked(int index, bool checked) = 0;
    // Whether the button's rectangle contains the point (screen pixels).
    virtual bool ButtonContains(int index, POINT screen) const = 0;
    // Called with the button's index after the user clicked a button (its
    // checked state already changed by the click).
    virtual void SetClickHandler(std::function<void(int index)> handler) = 0;

    virtual void Show(bool shown) = 0;
    virtual bool IsShown() const = 0;
    // Deletes the widget.
    virtual void Destroy() = 0;
};

class IFloatBarWindow {
public:
    // Forgets the bar's own widget without deleting it (Destroy deletes it).
    virtual ~IFloatBarWindow() = default;

    // The bar's own widget (what the plug-in or the frame built).
    virtual QWidget* Widget() const = 0;
    // The host's window around it (for layout), the widget itself when none.
    virtual QWidget* Container() const = 0;
    virtual std::string Text() const = 0;
    virtual void SetToolTip(const std::string& tip) = 0;
    // The caption and controls for the language table; NULL when the bar
    // cannot be translated.
    virtual ITranslatableWindow* Translatable() = 0;

    virtual void Show(bool shown) = 0;
    virtual bool IsShown() const = 0;
    virtual void Destroy() = 0;
};

class IBarHost {
public:
    virtual ~IBarHost() = default;

    // The main frame's widget, handed to OnLoadToolBar and OnLoadFloatBar as
    // the parent for the bars they build (NULL without a window).
    virtual QWidget* FrameWidget() { return nullptr; }
    // Takes a toolbar into the frame (hidden until the frame shows it);
    // NULL refuses it.
    virtual std::unique_ptr<IToolBarWindow> AdoptToolBar(QToolBar* bar) = 0;
    // Wraps a float bar's widget into a container of the frame (hidden until
    // shown); NULL refuses it.
    virtual std::unique_ptr<IFloatBarWindow> AdoptFloatBar(QWidget* bar) = 0;
};
