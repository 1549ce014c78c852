// What ambience keeps from load to unload: both record lists (newest first),
// their id counters, the random source of the particles and the textures.
#pragma once
#include <cstdint>
#include <list>
#include "ambience/logic/highlight.h"
#include "ambience/logic/smoke.h"
#include "fennick/blocks.h"

class tObject;

namespace ambience {

struct tEffects {
    std::list<tSmokeMachine> smoke;
    std::list<tHighlight> highlights;
    uint32_t smokeCounter = 0;
    uint32_t highlightCounter = 0;
    tRandom random;
    tTextureBlock smokeTexture{};
    tTextureBlock highlightTexture{};
};

// The plug-in's one set of effects.
tEffects& Effects();

// The record with that id (ids 0 name nothing); NULL when none.
tSmokeMachine* FindSmoke(tEffects& e, uint32_t id);
tHighlight* FindHighlight(tEffects& e, uint32_t id);
// The record an object names in its miscellaneous value 3; NULL for none or
// for a NULL object.
tSmokeMachine* FindEffectRecord(tEffects& e, const tObject* object);

// The dialog's Create and Copy: a record at the front of its list with an
// id no other record of the list holds.  Copy takes the source's contents.
tSmokeMachine& CreateSmoke(tEffects& e);
tSmokeMachine& CopySmoke(tEffects& e, const tSmokeMachine& source);
tHighlight& CreateHighlight(tEffects& e);
tHighlight& CopyHighlight(tEffects& e, const tHighlight& source);
bool DeleteSmoke(tEffects& e, uint32_t id);
bool DeleteHighlight(tEffects& e, uint32_t id);

// A record read from a file keeps its id unless another record holds it
// already (a merged file): then it gets a fresh one.  Either way the
// counter moves past it, so records made later cannot take it.
void AdoptSmokeId(tEffects& e, tSmokeMachine& added);
void AdoptHighlightId(tEffects& e, tHighlight& added);

// Every record freed (new and loaded documents, unload).
void ClearRecords(tEffects& e);

}  // namespace ambience
