/*
 * Shows how the plug-in search advances while the thread that runs it is busy. The constructor
 * builds the window and paints it once; SetLabel then stores new texts and processes events itself
 * at intervals, because no event loop runs in between to paint them.
 */
#include "progress_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/product_picture.h"

using qlm::CProgressWindow;

CProgressWindow::CProgressWindow() {
    dialog_.setObjectName("183");
    dialog_.setWindowTitle(" Quillon is initializating...");
    dialog_.setModal(false);
    auto* layout = new QVBoxLayout(&dialog_);
    auto* picture = new QLabel(&dialog_);
    picture->setPixmap(qlm::ProductPicture(dialog_.devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* group = new QGroupBox("Loading progress:", &dialog_);
    auto* groupLayout = new QVBoxLayout(group);
    const std::pair<int, const char*> labels[] = {
        {PROGRESS_LABEL_DIRECTORY, "Directory:"},
        {PROGRESS_LABEL_TOTAL, "Total plugins in this directory:"},
        {PROGRESS_LABEL_CURRENT, "Current Plugin:"},
        {PROGRESS_LABEL_LOADED, "Successfully loaded plugins:  0/0"},
    };
    for (const auto& [id, text] : labels) {
        auto* label = new QLabel(text, group);
        label->setObjectName(QString::number(id));
        label->setMinimumWidth(360);
        groupLayout->addWidget(label);
        // The map borrows the labels; their parent widgets own them.
        labels_[id] = label;
    }
    layout->addWidget(group);
    // The size must be settled before the move, which centres the window by its own rectangle.
    dialog_.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog_.move(screen->availableGeometry().center() - dialog_.rect().center());
    dialog_.show();
    // Paints the window now but holds back clicks and keys, so the user cannot start anything
    // during the search.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    painted_.start();
}

CProgressWindow::~CProgressWindow() = default;

void CProgressWindow::SetLabel(int id, const std::string& text) {
    const auto it = labels_.find(id);
    if (it == labels_.end()) return;
    it->second->setText(QString::fromStdString(text));
    // The search sets labels faster than a screen shows them: painting each
    // text cost more than probing the plug-in.  The window is painted at
    // most once a frame; a later text replaces an unpainted one.
    if (painted_.isValid() && painted_.elapsed() < kPaintIntervalMs) return;
    // A text set 5 ms after the last paint just waits; a call at 17 ms paints it together with its
    // own.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    painted_.start();
}
