// The base of the service dialogs: a QDialog whose controls carry their
// resource ids as object names, translated through the language table under
// "Quillon\\" + its name, with context help on F1 and the end codes of the
// request service (Escape and closing give IDCANCEL unless a dialog says
// otherwise).
#pragma once
#include <QDialog>
#include <QString>
#include <string>

#include "sdk/types.h"

class CLanguageTable;

// Where a dialog runs: its parent, the language table and the help file.
struct tDialogContext {
    QWidget* parent = nullptr;
    CLanguageTable* language = nullptr;
    std::string helpFile;

    // The running program's main window, language table and help file
    // (each empty when there is none).
    static tDialogContext FromApplication();
};

// Text conversions of the dialogs (UTF-8).
QString ToQString(const std::string& text);
QString ToQString(const char* text);
std::string FromQString(const QString& text);

namespace qlm {

class CServiceDialog : public QDialog {
    Q_OBJECT
public:
    // `name` is the language branch's last part; `popupTopic` the help
    // file's pop-up text file ("::/popups/streditdlg.txt"), or null for none.
    CServiceDialog(const tDialogContext& context, int templateId, const char* name, const char* popupTopic);
    ~CServiceDialog() override;

    // The control with that id, or null.
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    // Context help for a control: the pop-up text of its id for ids below
    // 0x7001; other ids and dialogs without pop-ups get none.  Returns
    // whether help was shown.
    bool OnHelp(int controlId, POINT at);
    const char* PopupTopic() const { return popupTopic_; }

    // Escape and closing.
    void reject() override;

protected:
    // Translates caption and controls with "Quillon\\" + name.
    void Translate();
    // Gives a control its id.
    static void SetId(QWidget* control, int id);
    // The code Escape ends with.
    virtual int CancelCode() const;
    void keyPressEvent(QKeyEvent* event) override;

private:
    tDialogContext context_;
    std::string name_;
    const char* popupTopic_;
};

}  // namespace qlm

// The object name of a static text without an id of its own.
constexpr int IDC_STATIC_TEXT = 65535;
