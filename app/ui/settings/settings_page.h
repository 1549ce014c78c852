// A page of the program's own settings sheet ("Quillon Global Settings").
// The sheet hands its pages the program's profile; in each run a page
// first shown reads its options from it (Load), the sheet's OK has it keep
// the choices made (Store) and Cancel drops them (Discard).  The options a
// page shows are entries of the program's profile list
// (core/settings/program_profile.h).  A page without options (About)
// overrides none of the three.
#pragma once
#include "dravel_ui/property_page.h"

namespace platform {
class Profile;
}

namespace qlm {

class CSettingsPage : public CPropertyPage {
    Q_OBJECT
public:
    using CPropertyPage::CPropertyPage;

    // The profile the page's options live in; NULL reads and keeps nothing.
    void SetProfile(platform::Profile* profile) { profile_ = profile; }
    platform::Profile* Profile() const { return profile_; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnReset() override;

protected:
    // Shows the options as the profile holds them.
    virtual void Load(const platform::Profile& profile);
    // Writes the options as the page shows them.
    virtual void Store(platform::Profile& profile);
    // Forgets what was chosen since Load.
    virtual void Discard();

private:
    platform::Profile* profile_ = nullptr;
};

}  // namespace qlm
