#include "ui/read_progress_dialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

namespace qlm {

namespace {

constexpr int kSteps = 1000;

}  // namespace

CReadProgressDialog::CReadProgressDialog(QWidget* owner) : owner_(owner) {}

CReadProgressDialog::~CReadProgressDialog() = default;

bool CReadProgressDialog::Step(const std::string& text, uint64_t done, uint64_t total) {
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(QString::fromStdString(text), "Cancel", 0, kSteps, owner_);
        dialog_->setWindowTitle("Quillon");
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        // Cancel, Escape and the window's close button all end the read.
        cancelled_ = false;
        QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
        QObject::connect(dialog_.get(), &QDialog::rejected, [this] { cancelled_ = true; });
        dialog_->show();
    }
    dialog_->setLabelText(QString::fromStdString(text));
    dialog_->setValue(total ? int(std::min(done, total) * kSteps / total) : 0);
    // Cancel, repaints and the window's other events are answered between
    // the steps; the dialog keeps the user out of every other window.
    QCoreApplication::processEvents();
    return !cancelled_ && !dialog_->wasCanceled();
}

void CReadProgressDialog::Close() { dialog_.reset(); }

}  // namespace qlm
