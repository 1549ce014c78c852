// tObject: one mesh object of the scene.
#pragma once
#include "dravel/elements.h"
#include "dravel/visual.h"
#include "sdk/viewdesc.h"

// Block types belong to the render engine; the object only owns them and
// frees them through its visual table's release procedures.
struct tRenderBlock;
struct tWireBlock;

// Capacity of tObject.name including the terminating NUL.
constexpr int OBJECT_NAME_SIZE = 256;
// The reserved name of the UV-mapper object.
constexpr const char* UV_MAPPER_NAME = "UVMapperDATA";

// Widens the box from `lo` to `hi` so that it holds `p`.
inline void WidenBox(tPOINT& hi, tPOINT& lo, const tPOINT& p) {
    if (p.x > hi.x) hi.x = p.x;
    if (p.y > hi.y) hi.y = p.y;
    if (p.z > hi.z) hi.z = p.z;
    if (p.x < lo.x) lo.x = p.x;
    if (p.y < lo.y) lo.y = p.y;
    if (p.z < lo.z) lo.z = p.z;
}

class QL_API tObject : public tAbstract {
public:
    char name[OBJECT_NAME_SIZE] = {};
    tVertexTable vertices;
    tFaceTable faces;
    tPOINT boxMin = {0, 0, 0};
    tPOINT boxMax = {0, 0, 0};
    tPOINT blockMin = {MAXFLOAT, MAXFLOAT, MAXFLOAT};
    tPOINT blockMax = {-MAXFLOAT, -MAXFLOAT, -MAXFLOAT};
    tMATRIX matrix;  // local frame; vertices are stored in scene coordinates
    tRenderBlock* renderBlocks = nullptr;
    int renderBlockCount = 0;
    tWireBlock* wireBlocks = nullptr;
    int wireBlockCount = 0;
    qlmVisualUpdaters visual = {};

    tObject();
    explicit tObject(const char* objectName);
    tObject(const char* objectName, int vertexCount, int faceCount);
    // Copies carry the mesh, states, matrix and visual table but no blocks;
    // they ask for a rebuild (requireFlags |= RQ_REBUILD).
    tObject(const tObject& other);
    tObject& operator=(const tObject& other);
    // Moves take the blocks along.
    tObject(tObject&& other) noexcept;
    tObject& operator=(tObject&& other) noexcept;
    virtual ~tObject();

    // Bounded copy into name (cut to OBJECT_NAME_SIZE - 1 characters).
    void SetName(const char* text);
    int IsMapperObject() const;

    // A new deep copy (delete it through its virtual destructor).
    tObject* GetCopy() const;
    // Takes over other's content (mesh, blocks, matrix, visual, states,
    // name); other is left empty and may be destroyed without freeing what moved.
    void TakeAway(tObject* other);

    // Bounding box of the vertices; with no vertex both are 0.
    void GetMaxMinPoints(tPOINT* max, tPOINT* min) const;
    // Refreshes boxMin/boxMax.
    void UpdateBox();
    // Centre of the bounding box.
    tPOINT GetCenterPoint() const;
    // Mean of the three corner positions of face i; (0, 0, 0) for an index
    // outside the table or a face with a corner outside the vertex table.
    tPOINT GetFaceCenterPoint(int i) const;

    // Vertices qualify by the pair (marked, selected): a vertex qualifies
    // when it has a switched state.  Normals of qualifying vertices become
    // the normalised sum of their faces' normals (extended: weighted by the
    // corner angle).
    void CalculateNormals(int marked, int selected, int extended);
    // Recomputes every vertex normal, or those of the qualifying vertices.
    void UpdateNormals();
    void UpdateNormals(int marked, int selected);
    void NormalizeNormals(int marked, int selected);
    // Negates the switched components of the qualifying vertices' normals.
    void FlipNormals(int marked, int selected, int x, int y, int z);
    // Reverses the corner order of the faces whose three vertices qualify
    // (at face level: the qualifying faces when faceLevel is 1).
    void Reorient(int marked, int selected, int faceLevel);

    // Applies m to every vertex (positions as points, normals as directions);
    // the matrix itself does not change.
    void Transform(const tMATRIX& m);
    // Brings the vertices into the local frame (applies the inverse of matrix).
    void UnTransform();
    // Sets the local frame; the vertices stay where they are.
    void SetTransform(const tMATRIX& m);
    // Moves the qualifying vertices by d.
    void MoveOffset(const tPOINT* d, int marked, int selected);

    // Transforms of the qualifying vertices (a vertex qualifies when it has a
    // state switched on in (marked, selected)); the others, the matrix and
    // the require flags stay as they are.  Positions and normals change
    // together (tNormalVertex::Scale and the other vertex forms); normals
    // keep their length.
    // Scales about `centre` (NULL: the global centre point Axis) by the
    // factors per axis.
    void Scale(float fx, float fy, float fz, int marked, int selected, const tPOINT* centre = nullptr);
    // Reflects across the planes through `centre` (NULL: Axis) that are
    // normal to the switched axes.
    void Mirror(int x, int y, int z, int marked, int selected, const tPOINT* centre = nullptr);
    // Turns by `angle` radians (right-hand rule) about the line through
    // `centre` (NULL: the scene origin) along `axis`.  A NULL axis takes the
    // view's viewing direction (cameraFrom - cameraAt); without axis and view,
    // or with a zero axis, nothing turns.
    void Rotate(const qlmViewDescriptor* view, float angle, int marked, int selected, const tPOINT* axis,
                const tPOINT* centre);
    // The same turn applied to the normals only (directions: the centre does
    // not move them).
    void RotateNormal(const qlmViewDescriptor* view, float angle, int marked, int selected, const tPOINT* axis,
                      const tPOINT* centre);

    // Sets or clears the switched states on every vertex.
    void MarkUpAllVertices(int marked, int selected);
    void UnMarkUpAllVertices(int marked, int selected);
    // Welds the qualifying vertices that share a position; returns the
    // number of vertices removed.
    int UniteVertices(int marked, int selected);
    // Removes vertex i and every face that uses it; renumbers the faces.
    void DeleteVertex(int i);
    // Removes the qualifying vertices and every face that uses one; returns
    // the number of vertices removed.
    int DeleteChosenVertices(int marked, int selected);
    // Removes the vertices no face uses; returns how many.
    int DeleteUnusedVertices();

    // Release, create or update blocks as requireFlags | extra ask; then
    // requireFlags = 0.  Update without blocks creates them.
    tRequire DoWhatRequire(tRequire extra);
    void ReleaseBlocks();

    // Generic edits (render settings, moving the whole object) are allowed
    // unless the object uses a preset that is not editable.
    int AllowGenericEdit() const;
    // Vertex and face edits: the same rule.
    int AllowLowLevelEdit() const;

private:
    void CopyFrom(const tObject& other);
    void MoveFrom(tObject& other) noexcept;
};
