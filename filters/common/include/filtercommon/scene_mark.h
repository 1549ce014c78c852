// What the scene held when an import began.  An import that has to create
// its materials before it knows whether any mesh loads takes back what it
// added when it ends with nothing to keep, so a file that yields no object
// leaves no materials, textures or search paths behind.
//
//   const filterkit::SceneMark mark(objects, engine);
//   ... create materials, load meshes ...
//   if (!mark.ObjectsAdded(objects)) mark.TakeBack(objects, engine);
#pragma once
#include <string>
#include <vector>

class tObjectSet;
class CDirect3D;

namespace filterkit {

class SceneMark {
public:
    SceneMark(const tObjectSet& objects, const CDirect3D& engine);

    // Whether the set holds more objects than at the mark.
    bool ObjectsAdded(const tObjectSet& objects) const;
    // Removes the objects, materials and textures added since the mark (the
    // last ones of their lists) and puts the texture search paths back.
    void TakeBack(tObjectSet& objects, CDirect3D& engine) const;

private:
    int objects_ = 0;
    int materials_ = 0;
    int textures_ = 0;
    std::vector<std::string> paths_;
};

}  // namespace filterkit
