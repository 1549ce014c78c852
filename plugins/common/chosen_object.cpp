/*
 * Remembers an object by set address, index and name; Index checks all three again before
 * returning the slot.
 */
#include "common/chosen_object.h"

namespace toolcommon {

void tChosenObject::Choose(const tObjectSet& set, int index) {
    // Clearing first means a bad index also drops the earlier choice.
    Forget();
    if (index < 0 || index >= set.count) return;
    set_ = &set;
    index_ = index;
    name_ = set.objects[index].name;
}

void tChosenObject::Forget() {
    set_ = nullptr;
    index_ = -1;
    name_.clear();
}

int tChosenObject::Index(const tObjectSet& set) const {
    if (set_ != &set || index_ < 0 || index_ >= set.count) return -1;
    return name_ == set.objects[index_].name ? index_ : -1;
}

}  // namespace toolcommon
