// What the button tree needs of tool activation and of the toolbars when a
// tool button is clicked.
#pragma once
#include <functional>

#include "core/scene/tool_activation.h"
#include "sdk/procsset.h"

class IToolboxHost {
public:
    virtual ~IToolboxHost() = default;
    // Installs the tool's handler set (NULL releases every tool).
    virtual void ActivateProc(const qlmProcsSet* set) = 0;
    // Clears the groups `ownerId` owns in the set in force `alternate` picks.
    virtual void ReleaseProcSlots(intptr_t ownerId, intptr_t alternate) = 0;
    // The owners of the handler groups in force.
    virtual tOwnerList Owners() const = 0;
    // Un-presses the plug-in toolbars' tool buttons of other tools.
    virtual void ReleaseOtherToolButtons(const tOwnerList& owners) = 0;
};

namespace qlm {

// No tool activation at all (folders still open and close).
class CNullToolboxHost : public IToolboxHost {
public:
    void ActivateProc(const qlmProcsSet*) override {}
    void ReleaseProcSlots(intptr_t, intptr_t) override {}
    tOwnerList Owners() const override { return {}; }
    void ReleaseOtherToolButtons(const tOwnerList&) override {}
};

// The host over the scene's tool activation; the toolbar registry's
// release, when there is one, comes as a function.
class CActivatorToolboxHost : public IToolboxHost {
public:
    explicit CActivatorToolboxHost(CToolActivator& tools,
                                   std::function<void(const tOwnerList&)> releaseOtherToolButtons = {})
        : tools_(tools), releaseOther_(std::move(releaseOtherToolButtons)) {}

    void ActivateProc(const qlmProcsSet* set) override { tools_.ActivateProc(set); }
    void ReleaseProcSlots(intptr_t ownerId, intptr_t alternate) override {
        tools_.ReleaseProcSlots(ownerId, alternate);
    }
    tOwnerList Owners() const override { return tools_.Owners(); }
    void ReleaseOtherToolButtons(const tOwnerList& owners) override {
        if (releaseOther_) releaseOther_(owners);
    }

private:
    CToolActivator& tools_;
    std::function<void(const tOwnerList&)> releaseOther_;
};

}  // namespace qlm
