/*
 * Base of modal dialogs that carry their template id as object name and find controls by id. Null
 * name or branch text becomes an empty string, so Translate does nothing only for a null request.
 */
#include "dravel_ui/plugin_dialog.h"

#include "dravel_ui/control_ids.h"
#include "platform/prompt.h"

CPluginDialog::CPluginDialog(QWidget* parent, int templateId, const char* name, const char* branch)
    : QDialog(parent), templateId_(templateId), name_(name ? name : ""), branch_(branch ? branch : "") {
    SetControlId(this, templateId);
    setModal(true);
}

CPluginDialog::~CPluginDialog() = default;

QWidget* CPluginDialog::Control(int id) const { return FindControl(this, id); }

void CPluginDialog::SetId(QWidget* control, int id) { SetControlId(control, id); }

void CPluginDialog::Translate(tSystemRequest request) { TranslateControls(request, branch_.c_str(), this); }

int CPluginDialog::DoModal() {
    return platform::runDialog(name_.c_str(), this, [this] { return exec(); });
}

// Escape ends up here, so exec returns IDCANCEL instead of Qt's own Rejected, which is 0.
void CPluginDialog::reject() { done(IDCANCEL); }
