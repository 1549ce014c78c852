// CPluginDialog: the base of the plug-ins' and filters' modal dialogs.
//
// Like the program's own dialogs, the dialog and its controls carry their
// resource ids as object names; Translate hands the dialog to the program's
// language table (request SR_TRANSLATE_DIALOG with the plug-in's branch), and
// DoModal runs it through the prompt service, so tests answer it by name
// without showing it.
#pragma once
#include <QDialog>
#include <string>

#include "sdk/procparams.h"
#include "sdk/requests.h"

class QL_API CPluginDialog : public QDialog {
    Q_OBJECT
public:
    // `name` is the name tests answer the dialog by (e.g. "IDD_GEO_IMPORT");
    // `branch` the language branch, e.g. "Quillon\\Filters\\GEO".
    CPluginDialog(QWidget* parent, int templateId, const char* name, const char* branch);
    ~CPluginDialog() override;

    int TemplateId() const { return templateId_; }
    const std::string& Name() const { return name_; }
    const std::string& Branch() const { return branch_; }

    // The control with that id, or null.
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    // Replaces caption and control texts from the language table through the
    // program's request function (nothing without one).
    void Translate(tSystemRequest request);
    // Runs the dialog modally; IDOK, IDCANCEL or the code it ended with.
    int DoModal();

    // Escape and closing end with IDCANCEL.
    void reject() override;

protected:
    // Gives a control its id.
    static void SetId(QWidget* control, int id);

private:
    int templateId_;
    std::string name_;
    std::string branch_;
};
