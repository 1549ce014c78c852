// An object a tool chose (a gismo) and keeps until the user chooses another:
// held by the plug-in itself, since the set's scratch words belong to
// whichever tool is active and other tools' presses rewrite them.  It names
// the object while the set it was chosen in still holds, at the index it had,
// an object of the name it had: objects deleted or moved before it, or a
// scene without that object there, leave nothing chosen rather than another
// object.
#pragma once
#include <string>

#include "dravel/objectset.h"

namespace toolcommon {

class tChosenObject {
public:
    // Object `index` of `set`; an index outside the set chooses nothing.
    void Choose(const tObjectSet& set, int index);
    void Forget();
    // The index of the chosen object in `set`, or -1.
    int Index(const tObjectSet& set) const;

private:
    const tObjectSet* set_ = nullptr;
    int index_ = -1;
    std::string name_;
};

}  // namespace toolcommon
