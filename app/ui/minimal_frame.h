// A stand-in for the main frame: a plain main window that lets start-up and
// shutdown run in order until the real frame takes over IFrameHost.
#pragma once
#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/startup/frame_host.h"

class CMinimalFrameWindow : public QMainWindow {
public:
    // Runs when the window closes (the frame's closing sequence).
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override;
};

class CMinimalFrameHost : public IFrameHost {
public:
    std::unique_ptr<IPluginProgress> CreateProgressWindow() override;
    bool CreateFrameAndDocument(CDirect3D& engine) override;
    void ShowMaximized() override;

    CMinimalFrameWindow* Frame() const { return frame_.get(); }
    // Destroys the window (after the event loop, before the application's exit).
    void DestroyFrame() { frame_.reset(); }

    std::function<void()> onClose;

private:
    std::unique_ptr<CMinimalFrameWindow> frame_;
};
