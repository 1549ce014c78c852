// The progress dialog of a long scene-file read: modal, with Cancel, made on
// the first step and closed when the read ends.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;

namespace qlm {

class CReadProgressDialog {
public:
    explicit CReadProgressDialog(QWidget* owner);
    ~CReadProgressDialog();
    CReadProgressDialog(const CReadProgressDialog&) = delete;
    CReadProgressDialog& operator=(const CReadProgressDialog&) = delete;

    // Shows `text` at `done` of `total` and lets the window answer; false
    // once Cancel was pressed.
    bool Step(const std::string& text, uint64_t done, uint64_t total);
    void Close();

private:
    QWidget* owner_;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};

}  // namespace qlm
