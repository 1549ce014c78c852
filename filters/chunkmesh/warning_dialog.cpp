/*
 * Builds a modal list of name changes in plain Qt code and runs it. MakeDialog names the widgets
 * after their control ids, which is how ShowChunkWarnings finds the list again. The list is filled
 * before the dialog goes through platform::runDialog, whose result is returned.
 */
#include "chunkmesh/warning_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/prompt.h"

namespace chunkmesh {
namespace {

QDialog* MakeDialog(QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(CHUNK_WARNING_DIALOG);
    dialog->setWindowTitle(QStringLiteral("Warning:"));
    auto* layout = new QVBoxLayout(dialog);
    const QString text =
        QStringLiteral("The following operations have been performed to make file compatible withe 3D Studio:");
    layout->addWidget(new QLabel(text, dialog));
    auto* list = new QListWidget(dialog);
    list->setObjectName(QString::number(IDC_WARNING_LIST));
    // Keeps the lines in the caller's order.
    list->setSortingEnabled(false);
    layout->addWidget(list);
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->resize(450, 200);
    return dialog;
}

}  // namespace

int ShowChunkWarnings(QWidget* parent, const std::vector<std::string>& lines) {
    // Widgets need a QApplication; a bare QCoreApplication, or no application at all, gives null
    // here.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    // Owned here even when `parent` is set: deleting a child first takes it off its parent, so it
    // is not deleted twice.
    std::unique_ptr<QDialog> dialog(MakeDialog(parent));
    auto* list = dialog->findChild<QListWidget*>(QString::number(IDC_WARNING_LIST));
    if (!list) {
        platform::appMessageBox(
            "The file was saved, but chunkmesh.QLF is unsafe and it's strongly recommended to save and exit!");
        return 0;
    }
    for (const std::string& line : lines) list->addItem(QString::fromStdString(line));
    QDialog* d = dialog.get();
    return platform::runDialog(CHUNK_WARNING_DIALOG, d, [d] { return d->exec(); });
}

}  // namespace chunkmesh
