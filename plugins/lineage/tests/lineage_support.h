// Small helpers of the lineage tests: scenes of named objects and a compact
// text of a link store.
#pragma once
#include <initializer_list>
#include <string>
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "lineage/logic/link_store.h"
#include "support/qt_app.h"

namespace lineage::test {

inline void AddNamed(tObjectSet& set, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        tObject o(n);
        set.AddObject(&o);
    }
}

// "parent>child" per link in store order, "-" for no parent.
inline std::string Dump(const tLinkStore& store) {
    std::string out;
    for (const tHierLink& l : store.Links()) {
        if (!out.empty()) out += ' ';
        out += (l.parent ? *l.parent : std::string("-")) + ">" + l.child;
    }
    return out;
}

// The QApplication of the dialog tests: made on first use, destroyed after
// the last test, before the program's exit.
inline void EnsureApp() { qltest::EnsureQtApp(); }

}  // namespace lineage::test
