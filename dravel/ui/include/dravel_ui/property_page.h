// CPropertyPage: a page of the program's settings sheets, made by the host
// or by a plug-in (request SR_ADD_SETTINGS_PAGE hands it over; the sheet
// owns it from then on).  Like the dialogs, the page carries its resource id
// as object name and its controls theirs; its window title names its tab.
//
// In each run of the sheet a page gets OnInitDialog the first time it is
// shown, and at the end OnOK (the sheet's OK) or OnReset (Cancel) when it
// was shown in that run.
#pragma once
#include <QWidget>
#include <string>

#include "sdk/procparams.h"

class QL_API CPropertyPage : public QWidget {
    Q_OBJECT
public:
    // `caption` is the tab's text; `branch` the language branch of Translate.
    CPropertyPage(int templateId, const char* caption, const char* branch = nullptr);
    ~CPropertyPage() override;

    int TemplateId() const { return templateId_; }
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }
    // Replaces caption and control texts from the language table.
    void Translate(tSystemRequest request);

    virtual void OnInitDialog();
    virtual void OnOK();
    virtual void OnReset();

protected:
    static void SetId(QWidget* control, int id);

private:
    int templateId_;
    std::string branch_;
};
