// "Rendering" (dialog 209) without its widgets: how the selected objects
// are built and drawn.  In the plain mode one render preset per object; in
// the expert mode (MODE_PROGRAMMING) each block-builder and render-procedure
// slot of the objects' visual tables on its own.  Choices change the objects
// at once.  The descriptors come from the plug-in manager's lists; the page
// shows the settings window of the descriptor chosen last.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "dravel/visual.h"

class CPluginManager;
class tObject;
class tObjectSet;

constexpr int IDD_RENDERING_PAGE = 209;
constexpr int IDC_RENDER_PROPERTY = 1202;
constexpr int IDC_RENDER_PROPERTY_LABEL = 1201;
constexpr int IDC_RENDER_METHOD_LABEL = 1203;
constexpr int IDC_RENDER_SETTINGS_FRAME = 1208;
// The six "Use Method:" lists in property order.
constexpr std::array<int, 6> kRenderMethodIds = {1206, 1209, 1207, 1211, 1205, 1210};

constexpr const char* kRenderingBranch = "Quillon\\Rendering";
constexpr const char* kRenderingOnlyObjects = "Only objects can have customizeable rendering properties!";
constexpr const char* kDifferentPresets = "<Objects are using different presets>";
constexpr const char* kRenderModelLabel = "Render model";
constexpr int kRenderPropertyCount = 6;
extern const char* const kRenderPropertyNames[kRenderPropertyCount];

struct tRenderingItem {
    std::string text;
    qlmDescriptorBase* descriptor = nullptr;  // NULL for the message and the "different presets" items
};

namespace qlm {

class CRenderingLogic {
public:
    // Set-up; the property choice is applied (plain mode: presets may be
    // given to the objects already, as the list shows them).
    void Setup(tObjectSet* objects, int level, bool expert, CPluginManager* plugins);

    bool Inert() const { return inert_; }
    bool Expert() const { return expert_; }
    const std::vector<tRenderingItem>& Properties() const { return properties_; }
    // -1 for none.
    int PropertySelection() const { return property_; }
    const std::vector<tRenderingItem>& Methods(int property) const { return methods_[size_t(property)]; }
    int MethodSelection(int property) const { return methodSelection_[size_t(property)]; }
    bool MethodEnabled(int property) const { return methodEnabled_[size_t(property)]; }

    void ChooseProperty(int index);
    void ChooseMethod(int property, int item);

    // The descriptor whose settings window shows now, or NULL.
    qlmDescriptorBase* ShownSettings() const { return shown_; }
    // Every descriptor the page lists (whose settings windows it makes).
    std::vector<qlmDescriptorBase*> Descriptors() const;
    // The identity a settings creator is asked with.
    static DWORD Identity(const qlmDescriptorBase& descriptor);
    // OK and Cancel: the settings windows of the lists go.
    void ReleaseDialogs();

private:
    // The selected objects that allow generic edits.
    std::vector<tObject*> Editable() const;
    // The method item whose procedures are the object's, or -1.
    int MatchingMethod(int property, const tObject& object) const;

    tObjectSet* objects_ = nullptr;
    CPluginManager* plugins_ = nullptr;
    bool inert_ = true;
    bool expert_ = false;
    std::vector<tRenderingItem> properties_;
    int property_ = -1;
    std::array<std::vector<tRenderingItem>, kRenderPropertyCount> methods_;
    std::array<int, kRenderPropertyCount> methodSelection_{-1, -1, -1, -1, -1, -1};
    std::array<bool, kRenderPropertyCount> methodEnabled_{};
    qlmDescriptorBase* shown_ = nullptr;
};

}  // namespace qlm
