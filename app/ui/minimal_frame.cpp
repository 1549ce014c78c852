/*
 * Shows a plain titled window and hands its closing on to the host's onClose.
 */
#include "minimal_frame.h"

#include <QCloseEvent>
#include <QLabel>

#include "progress_window.h"

void CMinimalFrameWindow::closeEvent(QCloseEvent* event) {
    if (onClose) {
        // The local keeps the function alive while it runs, even if it assigns onClose.
        auto run = std::move(onClose);  // once
        run();
    }
    event->accept();
}

std::unique_ptr<IPluginProgress> CMinimalFrameHost::CreateProgressWindow() {
    return std::make_unique<CProgressWindow>();
}

bool CMinimalFrameHost::CreateFrameAndDocument(CDirect3D& /*engine*/) {
    frame_ = std::make_unique<CMinimalFrameWindow>();
    frame_->setWindowTitle("Quillon");
    frame_->setCentralWidget(new QLabel(frame_.get()));
    // The host's onClose is looked up at closing time, so it may be set after the frame is made.
    frame_->onClose = [this] {
        if (onClose) onClose();
    };
    return true;
}

void CMinimalFrameHost::ShowMaximized() {
    if (frame_) frame_->showMaximized();
}
