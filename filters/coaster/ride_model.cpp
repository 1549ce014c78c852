#include "coaster/ride_model.h"

#include "filtercommon/read_result.h"

namespace ridefile {
namespace {

// What a node has gathered since its last object was made.
struct Gathering {
    std::optional<std::string> name;
    Geometry geometry;
    size_t vertexCounter = 0, normalCounter = 0, textureCounter = 0;

    MaterialItem& ItemAt(size_t index) {
        if (geometry.items.size() <= index) geometry.items.resize(index + 1);
        return geometry.items[index];
    }
};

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
    bool BuildNode(const Node& node, ModelNode& out, Gathering& g) {
        for (const Step& step : node.steps) {
            if (const auto* s = std::get_if<NameStep>(&step)) {
                g.name = s->name;
            } else if (const auto* s = std::get_if<MatrixStep>(&step)) {
                out.matrix = s->matrix;
            } else if (std::holds_alternative<FragmentStep>(step)) {
                if (!Flush(g, out, true, 0)) return false;
            } else if (const auto* s = std::get_if<PositionsStep>(&step)) {
                g.geometry.positions = s->positions;
            } else if (const auto* s = std::get_if<NormalsStep>(&step)) {
                g.geometry.normals = s->normals;
            } else if (const auto* s = std::get_if<TexCoordsStep>(&step)) {
                g.geometry.texCoords = s->coords;
            } else if (const auto* s = std::get_if<MaterialStep>(&step)) {
                g.geometry.items.push_back(MaterialItem{s->material, {}, {}, {}, 0});
            } else if (const auto* s = std::get_if<VertexTrianglesStep>(&step)) {
                g.ItemAt(g.vertexCounter++).vertexTriangles = s->triangles;
            } else if (const auto* s = std::get_if<NormalTrianglesStep>(&step)) {
                g.ItemAt(g.normalCounter++).normalTriangles = s->triangles;
            } else if (const auto* s = std::get_if<TextureTrianglesStep>(&step)) {
                MaterialItem& item = g.ItemAt(g.textureCounter++);
                item.textureWord = s->word;
                item.textureTriangles = s->triangles;
            } else if (const auto* s = std::get_if<ChildStep>(&step)) {
                if (s->child >= node.children.size()) return filterkit::Fail(error_, "a child node is missing");
                ModelNode child;
                Gathering left;
                if (!BuildNode(node.children[s->child], child, left)) return false;
                if (!Flush(left, child, false, child.children.size())) return false;
                out.children.push_back(std::move(child));
            }
        }
        return true;
    }

    // Turns what `g` holds into an object (see the header).
    bool Flush(Gathering& g, ModelNode& node, bool intermediate, size_t children) {
        size_t triangles = 0;
        for (const MaterialItem& item : g.geometry.items) triangles += item.vertexTriangles.size();
        if (!g.geometry.items.empty() && triangles > 0) {
            if (!Check(g.geometry)) return false;
            model_.objects.push_back(ModelObject{std::move(g.name), false, std::move(g.geometry)});
            node.object = intermediate ? -1 : int(model_.objects.size() - 1);
            g = Gathering{};
            return true;
        }
        if (intermediate || (node.top && children == 1)) return true;
        model_.objects.push_back(ModelObject{g.name, true, {}});
        node.object = int(model_.objects.size() - 1);
        return true;
    }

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
    model = Model{};
    model.top.top = true;
    Builder builder(model, error);
    Gathering left;
    if (!builder.BuildNode(file.top, model.top, left) ||
        !builder.Flush(left, model.top, false, model.top.children.size())) {
        model = Model{};
        return false;
    }
    return true;
}

}  // namespace ridefile
