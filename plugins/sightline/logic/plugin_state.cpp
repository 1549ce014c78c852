/*
 * Holds the plug-in's one shared state, built when State() is first called.
 */
#include "sightline/logic/plugin_state.h"

namespace sightline {

SightlineState& State() {
    static SightlineState state;
    return state;
}

}  // namespace sightline
