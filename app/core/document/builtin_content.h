// Content the document makes itself: the default material of every new
// document and the built-in self-test object.
#pragma once

class CDirect3D;
class tObject;

constexpr const char* kDefaultMaterialName = "<default material>";
constexpr const char* kSelfTestObjectName = "Quillon SelfTest";
constexpr int kSelfTestVertexCount = 20;
constexpr int kSelfTestFaceCount = 36;

// Appends the default material; returns its index.
int CreateDefaultMaterial(CDirect3D& engine);

// A new self-test object (a block letter 0.5 thick along z): editable,
// normals computed, selected, blocks built.  The caller deletes it.
tObject* MakeSelfTestObject();
