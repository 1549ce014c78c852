/*
 * Base of a property page that carries its template id as object name and its caption, read as
 * UTF-8, as window title. The three handlers do nothing here, so a page without such work needs
 * none.
 */
#include "dravel_ui/property_page.h"

#include "dravel_ui/control_ids.h"

CPropertyPage::CPropertyPage(int templateId, const char* caption, const char* branch)
    : templateId_(templateId), branch_(branch ? branch : "") {
    SetControlId(this, templateId);
    setWindowTitle(QString::fromUtf8(caption ? caption : ""));
}

CPropertyPage::~CPropertyPage() = default;

QWidget* CPropertyPage::Control(int id) const { return FindControl(this, id); }

void CPropertyPage::Translate(tSystemRequest request) { TranslateControls(request, branch_.c_str(), this); }

void CPropertyPage::OnInitDialog() {}
void CPropertyPage::OnOK() {}
void CPropertyPage::OnReset() {}

void CPropertyPage::SetId(QWidget* control, int id) { SetControlId(control, id); }
