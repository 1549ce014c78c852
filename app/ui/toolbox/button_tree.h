// The side toolbox's button tree, without widgets: rows of tool buttons and
// folders, laid out depth first, expanded and pressed by clicks.
//
// A row (CButtonTreeItem) has a centre (x, y) and a size in tree-area pixels.
// Folders are toggleable rows without handlers whose `selected` means open;
// tool buttons carry the tool's handler set (owned) and are toggleable when
// they stay pressed while the tool is active.  Every layout places the rows
// of the open folders and hides (and collapses or un-presses) the rest.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scene/tool_activation.h"
#include "sdk/procsset.h"
#include "sdk/types.h"

class IToolboxHost;

class CButtonTreeItem {
public:
    CButtonTreeItem() = default;
    CButtonTreeItem(int x, int y, unsigned width, unsigned height, int toggleable, std::string name, std::string text,
                    std::string hint, std::unique_ptr<qlmProcsSet> handlers);
    virtual ~CButtonTreeItem();
    CButtonTreeItem(const CButtonTreeItem&) = delete;
    CButtonTreeItem& operator=(const CButtonTreeItem&) = delete;

    // Strictly inside the row.
    virtual bool HitTest(POINT p) const;
    // Toggleable rows invert `selected` and return the new value; others return 0.
    virtual int Toggle();
    // Hover state at p; 1 when it changed.  Rows not laid out never change.
    virtual int Hover(POINT p);
    virtual RECT GetRect() const;
    const std::string& GetText() const { return text; }
    const qlmProcsSet* Handlers() const { return handlers.get(); }

    std::string name;  // folders: the path component that finds them
    std::string text;  // label drawn in the row
    std::string hint;  // status-bar text while hovered
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    int hover = 0;
    int selected = 0;  // folder: open; tool button: pressed
    int visible = 0;   // laid out in the last layout
    int toggleable = 0;
    std::unique_ptr<qlmProcsSet> handlers;  // null for folders
};

// One of the two scroll arrows above and below the tree (bar pixels).
class CScrollArrowItem : public CButtonTreeItem {
public:
    enum { kDown = 0, kUp = 1 };
    void Setup(int cx, int cy, unsigned w, unsigned h, int arrowDirection);
    int direction = kUp;
};

struct tButtonTreeNode {
    std::unique_ptr<CButtonTreeItem> item;
    tButtonTreeNode* next = nullptr;
    tButtonTreeNode* firstChild = nullptr;
    tButtonTreeNode* parent = nullptr;
};

class CButtonTree {
public:
    // Geometry of depth-0 rows: centre x 53, top y -8, width 104.
    static constexpr int kTreeX = 53;
    static constexpr int kTreeY = -8;
    static constexpr unsigned kTreeWidth = 104;

    explicit CButtonTree(unsigned rowHeight);
    ~CButtonTree();
    CButtonTree(const CButtonTree&) = delete;
    CButtonTree& operator=(const CButtonTree&) = delete;

    tButtonTreeNode* GetRoot() const { return root_; }
    bool HasRows() const { return root_ != nullptr; }
    unsigned RowHeight() const { return rowHeight_; }
    // Gives every row and the tree that height.
    void SetRowHeight(unsigned height);

    // A new last child of `parent` (a new last top-level row for null).
    tButtonTreeNode* AddItem(tButtonTreeNode* parent, int toggleable, const std::string& name, const std::string& text,
                             const std::string& hint, std::unique_ptr<qlmProcsSet> handlers);
    // The folder of a "\\"-separated path under `parent` (null: the top
    // level), created (closed) where missing; the deepest folder.  An empty
    // path is `parent` itself.
    tButtonTreeNode* AddFolderPath(const std::string& path, tButtonTreeNode* parent = nullptr);
    // The same walk, toggling every folder found on the way and opening
    // every folder it creates.
    tButtonTreeNode* OpenFolderPath(const std::string& path, tButtonTreeNode* parent = nullptr);
    // The first child of `parent` (the top level for null) whose text is `text`.
    tButtonTreeNode* FindChild(tButtonTreeNode* parent, const std::string& text) const;
    // The first row of that chain whose name is `name`.
    static tButtonTreeNode* FindName(tButtonTreeNode* chain, const std::string& name);

    // Lays the rows out (scroll applied) and hands each placed row with its
    // depth to `drawRow` (may be empty).
    using tDrawRow = std::function<void(const CButtonTreeItem& item, int depth)>;
    void Layout(const tDrawRow& drawRow = {});
    // The rows of the last layout in their order, with their depth.
    void ForEachVisible(const tDrawRow& fn) const;
    // Height of the rows the next layout places.
    int VisibleHeight() const;

    // The row under q among the laid-out rows (depth first); becomes `hovered`.
    tButtonTreeNode* HitTest(POINT q);
    // Hit test, then the hovered row's Hover at q; 1 when a hover changed.
    int Hover(POINT q);
    tButtonTreeNode* Hovered() const { return hovered_; }
    void SetHovered(tButtonTreeNode* node) { hovered_ = node; }

    // The click on `hovered`: a folder opens or closes; a tool button is
    // activated when it is now pressed or is a push button, and released
    // again when it is not pressed (push buttons: in the same click).
    void Click(IToolboxHost& host);
    // Keeps open (and visible) only the rows that lead to an active tool of
    // `owners` (and, with mode 0, to the hovered row); the others are
    // collapsed or un-pressed.
    void HighlightActive(tButtonTreeNode* chain, const tOwnerList& owners, int mode);
    // Collapses and un-presses everything but `keep` and its ancestors.
    void CollapseExcept(tButtonTreeNode* chain, const tButtonTreeNode* keep);
    // Right click: the hovered tool's OnHelp with the parameter block, while
    // pluginInstance is the tool's module.  False when there was none to call.
    bool OnHelp();

    int contentHeight = 0;  // height of the rows of the last layout
    int scroll = 0;         // pixels scrolled

private:
    tButtonTreeNode* WalkFolderPath(const std::string& path, tButtonTreeNode* parent, bool open);
    void Place(tButtonTreeNode* chain, int depth, int y0, int& sum, const tDrawRow& drawRow);
    static void HideSubtree(tButtonTreeNode* chain);
    static int HeightOf(const tButtonTreeNode* chain);
    static void VisitVisible(const tButtonTreeNode* chain, int depth, const tDrawRow& fn);
    tButtonTreeNode* HitTestChain(tButtonTreeNode* chain, POINT q) const;
    bool Matches(const tButtonTreeNode* node, const tOwnerList& owners, int mode) const;
    bool SubtreeStays(const tButtonTreeNode* node, const tOwnerList& owners, int mode) const;

    unsigned rowHeight_;
    tButtonTreeNode* root_ = nullptr;
    tButtonTreeNode* hovered_ = nullptr;
    std::vector<std::unique_ptr<tButtonTreeNode>> nodes_;
};

// True when `node` is `of` or one of its ancestors.
bool IsSelfOrAncestor(const tButtonTreeNode* node, const tButtonTreeNode* of);
