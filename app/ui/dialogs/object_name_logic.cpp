/*
 * Edits an object name and two optional step counts through the caller's pointers, keeping the
 * name unique in the set. Init copies the current values into a fields struct; OnOK and OnReplace
 * take that struct back, cut the name to NameLimit() bytes and look for a clash. The caller's
 * buffer may lie inside an object of the same set, so the search skips that object, and a deletion
 * has to move the pointer along with it.
 */
#include "ui/dialogs/object_name_logic.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "dravel/objectset.h"
#include "dravel/textfile.h"
#include "platform/prompt.h"
#include "ui/dialogs/bounded_text.h"

using qlm::CObjectNameLogic;

CObjectNameLogic::CObjectNameLogic(tObjectSet* objectSet, char* name, int* horizontalSteps, int* verticalSteps,
                                   size_t nameSize, tObjectSet* suggestions)
    : set_(objectSet),
      name_(name),
      horizontal_(horizontalSteps),
      vertical_(verticalSteps),
      nameSize_(nameSize),
      suggestions_(suggestions ? suggestions : objectSet) {}

tObjectNameFields CObjectNameLogic::Init() const {
    tObjectNameFields f;
    f.nameEnabled = name_ != nullptr;
    if (name_) f.name = std::string(CutToBytes(ReadBoundedText(name_, nameSize_), NameLimit()));
    f.horizontalEnabled = horizontal_ != nullptr;
    if (horizontal_) f.horizontal = Int2String(*horizontal_);
    f.verticalEnabled = vertical_ != nullptr;
    if (vertical_) f.vertical = Int2String(*vertical_);
    return f;
}

int CObjectNameLogic::BufferOwner() const {
    if (!set_ || !name_) return -1;
    // std::less orders pointers into unrelated arrays too, which the built-in < does not promise.
    const std::less<const char*> before;
    for (int i = 0; i < set_->count; ++i) {
        const char* start = set_->objects[i].name;
        if (!before(name_, start) && before(name_, start + OBJECT_NAME_SIZE)) return i;
    }
    return -1;
}

int CObjectNameLogic::FindOther(const std::string& text) const {
    if (!set_) return -1;
    // Without this skip an object that keeps its own name would clash with itself.
    const int owner = BufferOwner();
    for (int i = 0; i < set_->count; ++i)
        if (i != owner && text == set_->objects[i].name) return i;
    return -1;
}

std::string CObjectNameLogic::Suggest(std::string base) const {
    if (!suggestions_) return base;
    const size_t limit = NameLimit();
    for (;;) {
        char* made = suggestions_->GetSequentalName(base.c_str());
        std::string suggestion = made ? made : "";
        std::free(made);
        if (suggestion.size() <= limit || base.empty()) return std::string(CutToBytes(suggestion, limit));
        // Make room for the number: shorten the base by what is too much.
        const size_t over = suggestion.size() - limit;
        const size_t keep = base.size() > over ? base.size() - over : 0;
        std::string shorter(CutToBytes(base, keep));
        // The base must lose at least a byte per round; an empty base ends the loop.
        if (shorter.size() == base.size()) shorter.pop_back();
        base = std::move(shorter);
    }
}

int CObjectNameLogic::OnOK(tObjectNameFields& fields) {
    const std::string text(CutToBytes(fields.name, NameLimit()));
    const bool taken = FindOther(text) >= 0;
    // The buffer gets the typed name even when it is taken; the step counts wait for a free one.
    CopyBoundedText(name_, nameSize_, text);
    if (taken) {
        // "Box12" gives the base "Box"; a name that starts with a digit gives an empty base.
        const size_t digit = text.find_first_of("0123456789");
        fields.name = Suggest(digit == std::string::npos ? text : text.substr(0, digit));
        return 0;
    }
    if (horizontal_) *horizontal_ = String2Int(fields.horizontal);
    if (vertical_) *vertical_ = String2Int(fields.vertical);
    return IDOK;
}

int CObjectNameLogic::OnReplace(tObjectNameFields& fields) {
    const std::string text(CutToBytes(fields.name, NameLimit()));
    const int found = FindOther(text);
    if (found >= 0) {
        const int owner = BufferOwner();
        // Taken before the deletion, while the owner's index and name_ still match.
        const ptrdiff_t offset = owner >= 0 ? name_ - set_->objects[owner].name : 0;
        platform::appMessageBox(set_->objects[found].name, MB_OK);
        set_->DeleteObject(found);
        // The buffer's object moved down with the others after the deleted one.
        if (owner > found) name_ = set_->objects[owner - 1].name + offset;
    }
    // Only the first match was deleted, so a further object with this name still gives 0 and a
    // suggestion.
    return OnOK(fields);
}
