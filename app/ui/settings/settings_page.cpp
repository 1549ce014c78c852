/*
 * Connects a page's set-up, OK and Cancel to Load, Store and Discard, flushing the profile after
 * each Store; without a profile nothing is loaded or stored.
 */
#include "ui/settings/settings_page.h"

#include "platform/profile.h"

namespace qlm {

void CSettingsPage::OnInitDialog() {
    if (profile_) Load(*profile_);
}

void CSettingsPage::OnOK() {
    if (!profile_) return;
    Store(*profile_);
    profile_->Flush();
}

void CSettingsPage::OnReset() { Discard(); }

void CSettingsPage::Load(const platform::Profile&) {}
void CSettingsPage::Store(platform::Profile&) {}
void CSettingsPage::Discard() {}

}  // namespace qlm
