/*
 * Keeps the smoke and highlight records and hands out their ids. The templates serve both lists,
 * and the named functions pair each list with its own counter, so a smoke machine and a highlight
 * may hold the same id. Created, copied and read records go into the list first and have their id
 * settled there, with their own address as the exception in the search.
 */
#include "ambience/logic/effects.h"

#include <cstdlib>
#include "dravel/object.h"

namespace ambience {

namespace {

constexpr uint32_t kIdWrap = 65535;

template <class Record>
bool Taken(const std::list<Record>& list, uint32_t id, const Record* except) {
    for (const Record& r : list)
        if (&r != except && r.id == id) return true;
    return false;
}

// counter + 1, moved on past ids in use (and past 0, which names nothing).
template <class Record>
uint32_t FreshId(const std::list<Record>& list, uint32_t& counter, const Record* except) {
    // Ids run from 1 to 65535 and wrap: a counter of 65535 becomes 0 and yields 1 if that is free.
    // The tries cover the whole range once before the loop gives up.
    for (uint32_t tries = 0; tries <= kIdWrap; ++tries) {
        counter = counter % kIdWrap;
        const uint32_t id = ++counter;
        if (!Taken(list, id, except)) return id;
    }
    return ++counter;  // more than 65535 records
}

template <class Record>
Record* Find(std::list<Record>& list, uint32_t id) {
    if (id == 0) return nullptr;
    for (Record& r : list)
        if (r.id == id) return &r;
    return nullptr;
}

template <class Record>
bool Delete(std::list<Record>& list, uint32_t id) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id) {
            // The iterator is invalid after the erase, so the loop must not go on.
            list.erase(it);
            return true;
        }
    return false;
}

template <class Record>
void Adopt(std::list<Record>& list, uint32_t& counter, Record& added) {
    // An id of 0 is kept as read. If 7 is already taken and the counter stands at 9, the added
    // record becomes 10, provided 10 is free.
    if (added.id != 0 && Taken(list, added.id, &added)) added.id = FreshId(list, counter, &added);
    if (added.id > counter) counter = added.id;
}

}  // namespace

tEffects& Effects() {
    static tEffects effects = [] {
        tEffects e;
        e.random = [] { return std::rand(); };
        return e;
    }();
    return effects;
}

tSmokeMachine* FindSmoke(tEffects& e, uint32_t id) { return Find(e.smoke, id); }
tHighlight* FindHighlight(tEffects& e, uint32_t id) { return Find(e.highlights, id); }

tSmokeMachine* FindEffectRecord(tEffects& e, const tObject* object) {
    return object ? FindSmoke(e, object->GetMiscFlag(3)) : nullptr;
}

tSmokeMachine& CreateSmoke(tEffects& e) {
    // The counter follows the newest record's id when that is not below it.
    if (!e.smoke.empty() && e.smoke.front().id >= e.smokeCounter) e.smokeCounter = (e.smoke.front().id + 1) % kIdWrap;
    tSmokeMachine& m = e.smoke.emplace_front(DefaultSmoke());
    m.id = FreshId(e.smoke, e.smokeCounter, &m);
    RespawnAll(m, e.random);
    return m;
}

// No RespawnAll follows as it does in CreateSmoke, so the state held in the source carries over
// and only the id differs.
tSmokeMachine& CopySmoke(tEffects& e, const tSmokeMachine& source) {
    tSmokeMachine copy = source;
    tSmokeMachine& m = e.smoke.emplace_front(std::move(copy));
    m.id = FreshId(e.smoke, e.smokeCounter, &m);
    return m;
}

tHighlight& CreateHighlight(tEffects& e) {
    tHighlight& h = e.highlights.emplace_front(DefaultHighlight());
    h.id = FreshId(e.highlights, e.highlightCounter, &h);
    return h;
}

tHighlight& CopyHighlight(tEffects& e, const tHighlight& source) {
    tHighlight copy = source;
    tHighlight& h = e.highlights.emplace_front(std::move(copy));
    h.id = FreshId(e.highlights, e.highlightCounter, &h);
    return h;
}

bool DeleteSmoke(tEffects& e, uint32_t id) { return Delete(e.smoke, id); }
bool DeleteHighlight(tEffects& e, uint32_t id) { return Delete(e.highlights, id); }

void AdoptSmokeId(tEffects& e, tSmokeMachine& added) { Adopt(e.smoke, e.smokeCounter, added); }
void AdoptHighlightId(tEffects& e, tHighlight& added) { Adopt(e.highlights, e.highlightCounter, added); }

// Pointers and references to records dangle after this. The counters are not reset, so new ids go
// on from where they stood.
void ClearRecords(tEffects& e) {
    e.smoke.clear();
    e.highlights.clear();
}

}  // namespace ambience
