// The settings creator of the Dummy Light effect.  The record editor (dialog
// 104) is not built yet: the creator offers no settings widget, so the host
// shows none.
#include "sightline/logic/light_effects.h"

namespace sightline {

namespace {

QWidget* CreateDummyLightSettings(tProcParams*) { return nullptr; }

}  // namespace

tSettingsCreator DummyLightSettingsCreator() { return CreateDummyLightSettings; }

}  // namespace sightline
