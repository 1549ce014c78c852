// The progress window of the plug-in search: a modeless, centred dialog with
// the program's picture and the four labels the search rewrites (ids as
// object names).
#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <map>

#include "core/plugins/progress.h"

class QLabel;

namespace qlm {

class CProgressWindow : public IPluginProgress {
public:
    CProgressWindow();
    ~CProgressWindow() override;
    void SetLabel(int id, const std::string& text) override;
    // The window, for tests.
    const QDialog& Window() const { return dialog_; }

private:
    static constexpr qint64 kPaintIntervalMs = 16;

    QDialog dialog_;
    std::map<int, QLabel*> labels_;
    QElapsedTimer painted_;  // since the window was last painted
};

}  // namespace qlm
