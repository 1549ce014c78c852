/*
 * Turns the step records of a read file into a list of objects and a tree of nodes that refer to
 * them by index. BuildNode walks a node's steps in file order and collects lists in a Gathering;
 * Flush makes an object of them at a fragment mark, and through FlushNode at the node's end.
 * Children recurse with a Gathering of their own, so a parent's pending geometry is untouched. The
 * first failed check fills the shared error text and ends the whole build.
 */
#include "coaster/ride_model.h"

#include "filtercommon/read_result.h"

namespace ridefile {
namespace {

// What a node has gathered since its last object was made.
struct Gathering {
    std::optional<std::string> nodeName;  // the node's first name, for notes
    bool lostFragment = false;            // a fragment cut short was left out
    std::optional<std::string> name;
    Geometry geometry;
    // Separate counters pair the lists by rank, not by position: with two material blocks, the
    // second "GIND", the second "NIND" and the second "TIND" all land in item 1, however they
    // interleave.
    size_t vertexCounter = 0, normalCounter = 0, textureCounter = 0;

    // Grows the list when triangles come before their material block; such an item keeps a
    // default, all-zero block. The reference holds only until the list grows again.
    MaterialItem& ItemAt(size_t index) {
        if (geometry.items.size() <= index) geometry.items.resize(index + 1);
        return geometry.items[index];
    }
};

// An empty triangle list passes even when size is 0.
bool InList(const std::vector<Triangle>& triangles, size_t size) {
    for (const Triangle& t : triangles)
        for (uint16_t i : t.index)
            if (i >= size) return false;
    return true;
}

class Builder {
public:
    Builder(Model& model, std::string& error) : model_(model), error_(error) {}

    // The node's steps into `out` and, what is left for the node's own
    // object, into `g`.
    bool BuildNode(Node& node, ModelNode& out, Gathering& g) {
        for (Step& step : node.steps) {
            if (auto* s = std::get_if<NameStep>(&step)) {
                g.name = s->name;
                if (!g.nodeName) g.nodeName = s->name;
            } else if (auto* s = std::get_if<MatrixStep>(&step)) {
                out.matrix = s->matrix;
            } else if (auto* s = std::get_if<FragmentStep>(&step)) {
                // Must run before the new fragment's steps are gathered, or two fragments would
                // merge. With no triangles yet, it leaves the lists in place, so positions read
                // ahead of the mark serve the fragment after it.
                if (!Flush(g, out, true, 0)) return false;
                if (s->cut) {
                    model_.leftOut.push_back("a fragment of " + NodeText(g) + " was cut short and is left out");
                    g.lostFragment = true;
                }
            } else if (auto* s = std::get_if<PositionsStep>(&step)) {
                // A later list replaces an earlier one. Indices are checked only at the flush, so
                // triangles may precede the lists they name.
                g.geometry.positions = std::move(s->positions);
            } else if (auto* s = std::get_if<NormalsStep>(&step)) {
                g.geometry.normals = std::move(s->normals);
            } else if (auto* s = std::get_if<TexCoordsStep>(&step)) {
                g.geometry.texCoords = std::move(s->coords);
            } else if (auto* s = std::get_if<MaterialStep>(&step)) {
                g.geometry.items.push_back(MaterialItem{s->material, {}, {}, {}, 0});
            } else if (auto* s = std::get_if<VertexTrianglesStep>(&step)) {
                g.ItemAt(g.vertexCounter++).vertexTriangles = std::move(s->triangles);
            } else if (auto* s = std::get_if<NormalTrianglesStep>(&step)) {
                g.ItemAt(g.normalCounter++).normalTriangles = std::move(s->triangles);
            } else if (auto* s = std::get_if<TextureTrianglesStep>(&step)) {
                MaterialItem& item = g.ItemAt(g.textureCounter++);
                item.textureWord = s->word;
                item.textureTriangles = std::move(s->triangles);
            } else if (auto* s = std::get_if<ChildStep>(&step)) {
                if (s->child >= node.children.size()) return filterkit::Fail(error_, "a child node is missing");
                ModelNode child;
                Gathering left;
                if (!BuildNode(node.children[s->child], child, left)) return false;
                // Sets the child's object index, so it has to precede the move into the parent.
                // The child's objects thus enter the model before whatever the parent still has
                // pending.
                if (!FlushNode(node.children[s->child], left, child)) return false;
                out.children.push_back(std::move(child));
            }
        }
        return true;
    }

    // The node's end: what is left becomes its object.  A node the file ends
    // inside of, with no geometry of its own left and no child, gives none.
    bool FlushNode(const Node& node, Gathering& g, ModelNode& out) {
        // A cut node with children goes on to Flush, so they keep their place in the tree. If a
        // lost fragment was already noted, no second note is added.
        if (node.cut && node.children.empty() && !HasTriangles(g.geometry)) {
            if (!g.lostFragment) model_.leftOut.push_back(NodeText(g) + " was cut short and is left out");
            return true;
        }
        return Flush(g, out, false, out.children.size());
    }

    static std::string NodeText(const Gathering& g) {
        return g.nodeName ? "the node \"" + *g.nodeName + "\"" : std::string("a node without a name");
    }

    static bool HasTriangles(const Geometry& geometry) {
        size_t triangles = 0;
        for (const MaterialItem& item : geometry.items) triangles += item.vertexTriangles.size();
        return !geometry.items.empty() && triangles > 0;
    }

    // Turns what `g` holds into an object (see the header).
    bool Flush(Gathering& g, ModelNode& node, bool intermediate, size_t children) {
        if (HasTriangles(g.geometry)) {
            if (!Check(g.geometry)) return false;
            model_.objects.push_back(ModelObject{std::move(g.name), false, std::move(g.geometry)});
            // For a node "Car" with two fragments, the second mark makes object 0, named "Car",
            // with the node at -1; the node's end makes object 1, unnamed, and the node points to
            // it.
            node.object = intermediate ? -1 : int(model_.objects.size() - 1);
            Gathering next;
            next.nodeName = std::move(g.nodeName);
            next.lostFragment = g.lostFragment;
            g = std::move(next);
            return true;
        }
        // A top level with no child, or with two, still gets a dummy.
        if (intermediate || (node.top && children == 1)) return true;
        model_.objects.push_back(ModelObject{g.name, true, {}});
        node.object = int(model_.objects.size() - 1);
        return true;
    }

    // Runs before the geometry is moved, so a refused one never enters the model.
    bool Check(const Geometry& geometry) {
        for (const MaterialItem& item : geometry.items) {
            const size_t n = item.vertexTriangles.size();
            if (item.normalTriangles.size() != n || item.textureTriangles.size() != n)
                return filterkit::Fail(
                    error_,
                    "a material's \"NIND\" or \"TIND\" count differs from its \"GIND\" count of " + std::to_string(n));
            if (!InList(item.vertexTriangles, geometry.positions.size()))
                return filterkit::Fail(error_, "a triangle names a position beyond the " +
                                                   std::to_string(geometry.positions.size()) + " of its fragment");
            if (!InList(item.normalTriangles, geometry.normals.size()))
                return filterkit::Fail(error_, "a triangle names a normal beyond the " +
                                                   std::to_string(geometry.normals.size()) + " of its fragment");
            if (!InList(item.textureTriangles, geometry.texCoords.size()))
                return filterkit::Fail(error_, "a triangle names a texture coordinate beyond the " +
                                                   std::to_string(geometry.texCoords.size()) + " of its fragment");
        }
        return true;
    }

private:
    Model& model_;
    std::string& error_;
};

}  // namespace

bool BuildRideModel(const File& file, Model& model, std::string& error) {
    File copy = file;
    // The move selects the other overload; passing the plain copy would call this one again
    // without end.
    return BuildRideModel(std::move(copy), model, error);
}

bool BuildRideModel(File&& file, Model& model, std::string& error) {
    model = Model{};
    // Flush reads this flag, so it is set before the walk.
    model.top.top = true;
    Builder builder(model, error);
    Gathering left;
    if (!builder.BuildNode(file.top, model.top, left) || !builder.FlushNode(file.top, left, model.top)) {
        model = Model{};
        return false;
    }
    // The builder has already appended its own notes, hence the insertion at the front.
    model.leftOut.insert(model.leftOut.begin(), file.leftOut.begin(), file.leftOut.end());
    return true;
}

}  // namespace ridefile
