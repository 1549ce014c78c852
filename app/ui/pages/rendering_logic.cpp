/*
 * Turns a choice on the page into changes of the selected objects' visual tables. Setup must run
 * first: it fills the lists with raw pointers to the plug-in manager's descriptors and applies a
 * starting choice. In the plain mode ChooseProperty copies a whole preset into the editable
 * objects; in the expert mode it looks for the method they already use and hands it to
 * ChooseMethod, which writes the slots. Both record the descriptor in shown_, from which the page
 * picks the settings window.
 */
#include "ui/pages/rendering_logic.h"

#include "core/plugins/plugin_manager.h"
#include "dravel/objectset.h"
#include "sdk/levels.h"

using qlm::CRenderingLogic;

// The position here is the property number used by methods_, RenderSlot and kRenderMethodIds, so
// all of them must keep the same order.
const char* const kRenderPropertyNames[kRenderPropertyCount] = {"Solid data management (affects all views)",
                                                                "Wire data management (affects all views)",
                                                                "Editing views solid rendering",
                                                                "Editing views wire rendering",
                                                                "3D View solid rendering",
                                                                "3D View wire rendering"};

namespace {

// The render slot and pass word a render property governs.
tRenderProc& RenderSlot(qlmVisualUpdaters& v, int property) {
    // Expects 2 to 5: properties 0 and 1 are builders, which callers handle before they get here,
    // and the default stands for 5.
    switch (property) {
        case 2: return v.renderWire;
        case 3: return v.renderWirePost;
        case 4: return v.render;
        default: return v.renderPost;
    }
}
// Two words serve four properties: 2 and 4 share prePass, 3 and 5 share postPass. A method chosen
// for property 4 therefore also replaces the pass word that property 2 wrote.
intptr_t& PassSlot(qlmVisualUpdaters& v, int property) {
    return property == 2 || property == 4 ? v.prePass : v.postPass;
}

}  // namespace

void CRenderingLogic::Setup(tObjectSet* objects, int level, bool expert, CPluginManager* plugins) {
    objects_ = objects;
    plugins_ = plugins;
    expert_ = expert;
    properties_.clear();
    for (auto& m : methods_) m.clear();
    methodSelection_.fill(-1);
    methodEnabled_.fill(false);
    property_ = -1;
    shown_ = nullptr;
    inert_ = level != LV_OBJECTS;
    // At any other level the list holds a single message without a descriptor, and the inert flag
    // makes the later choices return early.
    if (inert_) {
        properties_.push_back({kRenderingOnlyObjects, nullptr});
        return;
    }
    if (expert_) {
        for (const char* name : kRenderPropertyNames) properties_.push_back({name, nullptr});
        methodEnabled_.fill(true);
        if (plugins_) {
            // A descriptor's kind doubles as its index in methods_. The filters keep builders in
            // lists 0 and 1 and renderers in 2 to 5, which the static casts in MatchingMethod and
            // ChooseMethod rely on.
            for (const auto& d : plugins_->GetBuilderList())
                if (d->kind == 0 || d->kind == 1)
                    methods_[size_t(d->kind)].push_back({d->name ? d->name : "", d.get()});
            for (const auto& d : plugins_->GetRenderList())
                if (d->kind >= 2 && d->kind <= 5)
                    methods_[size_t(d->kind)].push_back({d->name ? d->name : "", d.get()});
        }
        ChooseProperty(0);
        return;
    }
    properties_.push_back({kDifferentPresets, nullptr});
    if (plugins_)
        for (const auto& d : plugins_->GetPresetList()) properties_.push_back({d->name ? d->name : "", d.get()});
    // Item 0 is the "different presets" message, so presets count from 1. An object whose preset
    // id is not listed gets the last position: with three presets, ids found at 2 and nowhere give
    // positions 2 and 3, which differ.
    const int presets = int(properties_.size()) - 1;
    int agreed = -1;
    bool differ = false;
    for (tObject* o : Editable()) {
        int position = presets;
        for (int p = 1; p <= presets; ++p)
            if (static_cast<qlmRenderPresetDescriptor*>(properties_[size_t(p)].descriptor)->visual.presetId ==
                o->visual.presetId) {
                position = p;
                break;
            }
        if (agreed < 0)
            agreed = position;
        else if (agreed != position)
            differ = true;
    }
    // Differing objects select the message item, which changes nothing. With no editable object
    // agreed is still -1 and ChooseProperty returns at once; otherwise the agreed preset is
    // written to the objects here, during set-up.
    property_ = differ ? 0 : agreed;
    ChooseProperty(property_);
}

std::vector<tObject*> CRenderingLogic::Editable() const {
    std::vector<tObject*> out;
    for (int i = 0; objects_ && i < objects_->count; ++i) {
        tObject& o = objects_->objects[i];
        if (o.Selected() && o.AllowGenericEdit()) out.push_back(&o);
    }
    return out;
}

void CRenderingLogic::ChooseProperty(int index) {
    if (inert_ || index < 0 || index >= int(properties_.size())) return;
    property_ = index;
    if (!expert_) {
        if (index == 0) return;
        auto* preset = static_cast<qlmRenderPresetDescriptor*>(properties_[size_t(index)].descriptor);
        for (tObject* o : Editable()) {
            o->visual = preset->visual;
            o->requireFlags = RQ_REBUILD;
            if (preset->flags & 1)
                o->SetFlag(AF_PRESET_EDITABLE);
            else
                o->UnSetFlag(AF_PRESET_EDITABLE);
        }
        shown_ = preset;
        return;
    }
    // Looks for one method that the objects share. Matches of -1, 2, 2 give method 2, while 2, 2,
    // -1 or 2, 3 disable the list.
    int found = -1;
    bool disabled = false;
    for (tObject* o : Editable()) {
        const int m = MatchingMethod(index, *o);
        // Objects matching nothing are passed over until a first match.
        if (found < 0) {
            found = m;
            continue;
        }
        if (m != found) {
            disabled = true;
            break;
        }
    }
    if (found < 0 || disabled) {
        // Nothing but Setup enables the list again, so it stays disabled when the user comes back
        // to this property.
        methodEnabled_[size_t(index)] = false;
        methodSelection_[size_t(index)] = -1;
        return;
    }
    // Applying the method found also gives it to objects that were passed over as unmatched, and
    // brings the pass words in line, which the match does not compare.
    ChooseMethod(index, found);
}

int CRenderingLogic::MatchingMethod(int property, const tObject& object) const {
    const std::vector<tRenderingItem>& items = methods_[size_t(property)];
    // A copy, because RenderSlot needs a table it may hand out for writing and the object is
    // const.
    qlmVisualUpdaters v = object.visual;
    for (size_t i = 0; i < items.size(); ++i) {
        if (property < 2) {
            const auto* b = static_cast<const qlmVisualUpdatersDescriptor*>(items[i].descriptor);
            // A builder matches when its release, update and create procedures all agree; one
            // differing procedure makes it another method.
            const bool same =
                property == 0
                    ? (b->release == v.releaseBlocks && b->update == v.updateBlocks && b->create == v.createBlocks)
                    : (b->release == v.releaseWire && b->update == v.updateWire && b->create == v.createWire);
            if (same) return int(i);
        } else if (static_cast<const qlmVisualRenderDescriptor*>(items[i].descriptor)->render ==
                   RenderSlot(v, property)) {
            return int(i);
        }
    }
    return -1;
}

void CRenderingLogic::ChooseMethod(int property, int item) {
    if (!expert_ || inert_ || property < 0 || property >= kRenderPropertyCount) return;
    const std::vector<tRenderingItem>& items = methods_[size_t(property)];
    if (item < 0 || item >= int(items.size())) return;
    methodSelection_[size_t(property)] = item;
    qlmDescriptorBase* d = items[size_t(item)].descriptor;
    for (tObject* o : Editable()) {
        qlmVisualUpdaters& v = o->visual;
        if (property < 2) {
            const auto* b = static_cast<const qlmVisualUpdatersDescriptor*>(d);
            if (property == 0) {
                v.releaseBlocks = b->release;
                v.updateBlocks = b->update;
                v.createBlocks = b->create;
            } else {
                v.releaseWire = b->release;
                v.updateWire = b->update;
                v.createWire = b->create;
            }
        } else {
            const auto* r = static_cast<const qlmVisualRenderDescriptor*>(d);
            RenderSlot(v, property) = r->render;
            PassSlot(v, property) = r->pass;
        }
        o->requireFlags |= RQ_REBUILD;
        // Carries out the rebuild request at once, so the slots must be written before this call.
        o->DoWhatRequire(RQ_NONE);
    }
    shown_ = d;
}

std::vector<qlmDescriptorBase*> CRenderingLogic::Descriptors() const {
    std::vector<qlmDescriptorBase*> out;
    if (inert_) return out;
    if (!expert_) {
        for (const tRenderingItem& p : properties_)
            if (p.descriptor) out.push_back(p.descriptor);
        return out;
    }
    for (const auto& list : methods_)
        for (const tRenderingItem& m : list) out.push_back(m.descriptor);
    return out;
}

DWORD CRenderingLogic::Identity(const qlmDescriptorBase& descriptor) {
    // The descriptor's dynamic type decides which number identifies it; a type other than these
    // three gives 0.
    if (auto* p = dynamic_cast<const qlmRenderPresetDescriptor*>(&descriptor)) return DWORD(p->visual.presetId);
    if (auto* b = dynamic_cast<const qlmVisualUpdatersDescriptor*>(&descriptor)) return b->id;
    if (auto* r = dynamic_cast<const qlmVisualRenderDescriptor*>(&descriptor)) return RenderIdentity(r->render);
    return 0;
}

void CRenderingLogic::ReleaseDialogs() {
    // Cleared before the early return, so that no descriptor counts as shown even when there are
    // no lists to release.
    shown_ = nullptr;
    if (!plugins_ || inert_) return;
    if (expert_) {
        plugins_->ReleaseBuilderDialogs();
        plugins_->ReleaseRenderDialogs();
    } else {
        plugins_->ReleasePresetDialogs();
    }
}
