/*
 * Asks the user in a small modal dialog which of two games an export is for. Each button stores
 * its value in a local variable and accepts the dialog; the function then returns that variable,
 * whatever result code the dialog gave.
 */
#include "highstakes/game_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dravel_ui/control_ids.h"
#include "platform/prompt.h"

namespace highstakes {

int AskGameType(QWidget* parent) {
    // Widgets need a QApplication: under a plain QCoreApplication, or none at all, the cast gives
    // null and no dialog is built.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return GAME_NONE;
    QDialog dialog(parent);
    dialog.setWindowTitle("Import/Export format type:");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Choose game type:", &dialog));
    int choice = GAME_NONE;
    const struct {
        int id;
        const char* text;
        int value;
    } buttons[2] = {{IDC_GAME_NFS4, "Need for Speed 4", GAME_NFS4}, {IDC_GAME_MCO, "Motor City OnLine", GAME_MCO}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.text, &dialog);
        SetControlId(button, b.id);
        const int value = b.value;
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &choice, value] {
            choice = value;
            dialog.accept();
        });
        layout->addWidget(button);
    }
    platform::runDialog(GAME_DIALOG, &dialog, [&dialog] { return dialog.exec(); });
    return choice;
}

}  // namespace highstakes
