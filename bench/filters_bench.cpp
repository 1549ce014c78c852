// Export and import of a scene of about one million triangles by every
// format filter that has both, loaded from the program's Filters/ folder as
// the program loads it.  The scene is split into sheets that fit the format's
// own limits per object.  Beside them, in the same run, the same kind of
// work done plainly: for the export, the scene's vertices and faces encoded
// field by field (little-endian, as a binary format stores them) into as
// many bytes as the filter's files hold and written through the same atomic
// writer (where the format compresses its files, as many bytes as their
// content, and that content compressed the same way before it is written);
// for the import, that file read whole in one call into room not cleared
// first (and inflated, where the format compresses), and its vertex and face
// records decoded straight into the tables of the same object set, each
// element written once (objects made, filled and added to a set).  For a
// format of one object per file, those bytes go into as many files, each as
// long as the filter's, and are read back one file after another.  For a text
// format (a row with `text`, one file), the text's own work: the same fields
// written with std::to_chars, and the filter's file read whole, its numbers
// parsed with std::from_chars and decoded into the same tables.  Everything the run writes is removed at its end.
// After the runs each filter's export and import are printed as multiples of their baselines. A filter with Import and
// Export joins with its row of kFilters, a file of its own beside its CMakeLists.txt (<module>_bench_row.h, listed by
// quillon_add_module; the list is generated).  Filters whose Import and Export
// run a settings dialog get it answered by its button 1, as a user accepting
// the defaults (an offscreen application and the scripted prompts).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dravel/atomic_file.h"
#include "dravel/big_block.h"
#include "dravel/objectset.h"
#include "dravel/table_room.h"
#include "fennick/direct3d.h"
#include "platform/module.h"
#include "platform/scripted.h"
#include "ratio_reporter.h"
#include "ratio_table.h"
#include "sdk/plugin.h"
#include "sdk/requests.h"

namespace {

constexpr long kTriangles = 1000000;
constexpr long kLargestSideQuads = 500;  // quads per side of the largest sheet

// A filter's row; CONTRIBUTING.md ("Adding a filter", step 7) says what each
// field is.
struct FilterCase {
    const char* module = nullptr;
    const char* extension;
    int maxVertices;
    int maxFaces;
    long triangles = kTriangles;
    DWORD imported = 1;
    DWORD exported = 1;
    bool dialogs = false;
    const char* const* names = nullptr;
    int nameCount = 0;
    bool objectPerFile = false;
    int dialogButton = 1;
    bool ownFolder = false;
    int gzipLevel = 0;
    bool text = false;
};

// The object an export of one object per file writes: the host's objects
// dialog (request SR_OBJECTS_DIALOG, or SR_SELECT_OBJECTS with it alone
// selected) answered OK with it chosen.
int gChosenObject = -1;
uintptr_t ChooseObject(DWORD code, uintptr_t a2, uintptr_t, uintptr_t, uintptr_t) {
    if (code != SR_OBJECTS_DIALOG && code != SR_SELECT_OBJECTS) return 0;
    auto* objects = reinterpret_cast<tObjectSet*>(a2);
    // A filter that asks to pick objects writes the first one picked.
    if (code == SR_SELECT_OBJECTS) objects->UnSelectAll();
    if (tObject* o = objects->GetObject(gChosenObject)) o->Select();
    return 1;
}

// A filter's row with the module it is of.
constexpr FilterCase Row(const char* module, FilterCase row) {
    row.module = module;
    return row;
}

// kFilters: one row per filter with Import and Export, from the filters' folders.
#include "filters_bench_rows.h"

// The host's answers a filter may ask for: every object is chosen when the
// filter asks the user to pick objects, the first one when it asks which
// single object to write; other codes have no server.
uintptr_t BenchRequest(DWORD code, uintptr_t a2, uintptr_t, uintptr_t, uintptr_t) {
    auto* objects = reinterpret_cast<tObjectSet*>(a2);
    if (!objects || objects->count == 0) return 0;
    if (code == SR_SELECT_OBJECTS) {
        objects->SelectAll();
        return 1;
    }
    if (code == SR_OBJECTS_DIALOG) {
        objects->objects[0].Select();
        return 1;
    }
    return 0;
}

constexpr int kMaterials = 4;
constexpr int kLargestSide = int(kLargestSideQuads);  // when the format sets no lower limit

// The scene's shape for one format: sheets of side x side quads.
struct Shape {
    int side = 0;
    int objects = 0;
    long Triangles() const { return 2L * side * side * objects; }
};

Shape ShapeFor(const FilterCase& f) {
    Shape s;
    s.side = kLargestSide;
    while (s.side > 1 && (2L * s.side * s.side > f.maxFaces || long(s.side + 1) * (s.side + 1) > f.maxVertices))
        --s.side;
    const long perObject = 2L * s.side * s.side;
    s.objects = int((f.triangles + perObject - 1) / perObject);
    return s;
}

std::string ObjectName(const FilterCase& f, int index) {
    if (f.names && f.nameCount > 0) return f.names[index % f.nameCount];
    return "Sheet" + std::to_string(index);
}

// One sheet, built straight into its tables; UVs run over the sheet, so a
// corner's position and UV are shared by the faces around it.
std::unique_ptr<tObject> BuildSheet(const FilterCase& filter, int index, int side) {
    auto object = std::make_unique<tObject>(ObjectName(filter, index).c_str());
    const int n = side + 1;
    object->vertices.Init(n * n, 0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            object->vertices.items[j * n + i].MakeVertex(
                tPOINT{float(i) + float(index) * float(n + 10), float((i * 7 + j * 3) % 11) * 0.1f, float(j)},
                tPOINT{0, 1, 0});
    object->faces.Init(2 * side * side, 0);
    int f = 0;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            const int corners[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto& k : corners) {
                tFace& face = object->faces.items[f++];
                face.MakeFace(k[0], k[1], k[2]);
                for (int m = 0; m < 3; ++m) {
                    face.u[m] = float(k[m] % n) / float(side);
                    face.v[m] = float(k[m] / n) / float(side);
                }
                face.materialIndex = (index + (i < side / 2 ? 0 : 1)) % kMaterials;
            }
        }
    }
    return object;
}

void BuildObjectSet(const FilterCase& f, const Shape& shape, tObjectSet& objects) {
    for (int o = 0; o < shape.objects; ++o) {
        std::unique_ptr<tObject> sheet = BuildSheet(f, o, shape.side);
        sheet->requireFlags = RQ_REBUILD;
        objects.AddObjectMove(std::move(*sheet));
    }
}

void AddMaterials(CDirect3D& engine) {
    for (int m = 0; m < kMaterials; ++m)
        engine.CreateMaterial({.r = 0.2f * float(m),
                               .g = 0.5f,
                               .b = 0.8f,
                               .power = 10,
                               .primary = m == 0 ? "paint.tga" : nullptr,
                               .name = ("Paint" + std::to_string(m)).c_str(),
                               .flags = 0,
                               .alphaKind = 1});
}

long CountFaces(const tObjectSet& objects) {
    long faces = 0;
    for (int i = 0; i < objects.count; ++i) faces += objects.objects[i].faces.count;
    return faces;
}

// Answers the settings dialogs of the filters that have them.
platform::ScriptedBackend& Prompts() {
    static platform::ScriptedBackend prompts;
    return prompts;
}

// The next dialog is answered by pressing its accepting button (button 1, OK,
// unless the filter names another), or with OK where it has no such button.
void AnswerNextDialog(const FilterCase& f) {
    if (!f.dialogs) return;
    platform::ScriptedBackend::DialogAnswer answer;
    answer.respond = [id = f.dialogButton](QObject* object) {
        auto* dialog = qobject_cast<QDialog*>(object);
        auto* button = dialog ? dialog->findChild<QAbstractButton*>(QString::number(id)) : nullptr;
        if (!button) return 1;
        button->click();
        return dialog->result();
    };
    Prompts().answerDialog(std::move(answer));
}

// A filter loaded for the whole run, its scene and the file it writes.
struct LoadedFilter {
    const FilterCase* filter = nullptr;
    std::string name;  // the module's name without extension
    Shape shape;
    QLModule module = nullptr;
    tFilterProc importProc = nullptr;
    tFilterProc exportProc = nullptr;
    std::vector<std::string> files;
    std::string folder;  // the filter's own folder, "" for none
    tObjectSet scene;
    CDirect3D engine;
    bool exported = false;
    std::string failure;  // why the export or the import failed in the run, "" when neither did

    bool Load(std::string& error) {
        module = platform::loadModule(std::string(QUILLON_BIN_DIR) + "/Filters/" + filter->module, error);
        if (!module) return false;
        importProc = platform::moduleExportAs<tFilterProc>(module, ql_export::Import);
        exportProc = platform::moduleExportAs<tFilterProc>(module, ql_export::Export);
        if (!importProc || !exportProc) error = "no Import or no Export";
        return importProc && exportProc;
    }
    bool ExportFile(const std::string& file, tSystemRequest request) {
        AnswerNextDialog(*filter);
        return exportProc(file.c_str(), nullptr, &scene, nullptr, &engine, request, nullptr, module) ==
               filter->exported;
    }
    bool Export() {
        if (!filter->objectPerFile) return ExportFile(files.front(), &BenchRequest);
        for (size_t i = 0; i < files.size(); ++i) {
            gChosenObject = int(i);
            if (!ExportFile(files[i], &ChooseObject)) return false;
        }
        scene.UnSelectAll();
        return true;
    }
    bool Import(tObjectSet& objects, CDirect3D& into) {
        for (const std::string& file : files) {
            AnswerNextDialog(*filter);
            if (importProc(file.c_str(), nullptr, &objects, nullptr, &into, &BenchRequest, nullptr, module) !=
                filter->imported)
                return false;
        }
        return true;
    }
    uintmax_t Bytes() const {
        uintmax_t bytes = 0;
        if (!folder.empty()) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(folder, error))
                if (entry.is_regular_file()) bytes += entry.file_size();
            return bytes;
        }
        for (const std::string& file : files)
            if (std::filesystem::exists(file)) bytes += std::filesystem::file_size(file);
        return bytes;
    }
};

std::vector<std::unique_ptr<LoadedFilter>>& Loaded() {
    static std::vector<std::unique_ptr<LoadedFilter>> loaded;
    return loaded;
}

// Everything the run writes goes into one folder of its own in the
// temporary folder, removed whole at the end: the filters' files go into its
// "files" folder, so that side files a filter writes beside them or into
// sibling folders stay inside it too.
const std::filesystem::path& RunFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_filters_" + std::to_string(getpid()));
    return folder;
}

// The baselines' file: as many bytes as the filter's export wrote
// (outside the filters' files, whose folders are counted).
std::string BaselineFile(const LoadedFilter& f) { return (RunFolder() / (f.name + ".baseline")).string(); }

// Room for a baseline's bytes, taken once and not cleared: each byte is
// written once, by the encoding.  Large room lies on huge pages, as the
// filters' byte writer asks for its room.
struct FreeRoom {
    void operator()(uint8_t* p) const noexcept { FreeBigBlock(p); }
};
struct PlainBytes {
    std::unique_ptr<uint8_t, FreeRoom> data;
    size_t size = 0;
    std::span<const uint8_t> Span() const { return {data.get(), size}; }
};
PlainBytes NewPlainBytes(size_t size, size_t slack) {
    return {std::unique_ptr<uint8_t, FreeRoom>(static_cast<uint8_t*>(AllocateBigBlock(size + slack))), size};
}

// Puts the field's bytes at p (little-endian, as the machine holds them).
static_assert(std::endian::native == std::endian::little);
template <class T>
uint8_t* Put(uint8_t* p, T value) {
    std::memcpy(p, &value, sizeof value);
    return p + sizeof value;
}

// Encodes the scene field by field: per vertex its position and normal,
// per face its corners, UVs and material, object after object, again from
// the start until `bytes` bytes are there.
PlainBytes EncodeScene(const tObjectSet& scene, uintmax_t bytes) {
    constexpr size_t kLongestRecord = 38;  // a face's
    PlainBytes out = NewPlainBytes(size_t(bytes), kLongestRecord);
    uint8_t* p = out.data.get();
    const uint8_t* const end = p + bytes;
    while (p < end && scene.count > 0) {
        for (int i = 0; i < scene.count && p < end; ++i) {
            const tObject& o = scene.objects[i];
            for (int k = 0; k < o.vertices.count && p < end; ++k) {
                const tNormalVertex& v = o.vertices.items[k];
                for (float c : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z})
                    p = Put(p, c);
            }
            for (int k = 0; k < o.faces.count && p < end; ++k) {
                const tFace& face = o.faces.items[k];
                for (int m = 0; m < 3; ++m) p = Put(p, uint32_t(face.vertexIndex[m]));
                for (int m = 0; m < 3; ++m) {
                    p = Put(p, face.u[m]);
                    p = Put(p, face.v[m]);
                }
                p = Put(p, uint16_t(face.materialIndex));
            }
        }
    }
    if (scene.count == 0) out.size = 0;
    return out;
}

// The text form of EncodeScene: the same fields, each number written with
// std::to_chars (floats in their shortest form) and ended by a blank, a
// line break after each record, object after object, again from the start
// until `bytes` bytes are there.
PlainBytes EncodeSceneText(const tObjectSet& scene, uintmax_t bytes) {
    constexpr size_t kLongestRecord = 16 * 10;  // a face's 10 numbers
    PlainBytes out = NewPlainBytes(size_t(bytes), kLongestRecord);
    char* p = reinterpret_cast<char*>(out.data.get());
    const char* const end = p + bytes;
    auto put = [&p](auto value) {
        p = std::to_chars(p, p + 16, value).ptr;
        *p++ = ' ';
    };
    while (p < end && scene.count > 0) {
        for (int i = 0; i < scene.count && p < end; ++i) {
            const tObject& o = scene.objects[i];
            for (int k = 0; k < o.vertices.count && p < end; ++k) {
                const tNormalVertex& v = o.vertices.items[k];
                for (float c : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z}) put(c);
                p[-1] = '\n';
            }
            for (int k = 0; k < o.faces.count && p < end; ++k) {
                const tFace& face = o.faces.items[k];
                for (int m = 0; m < 3; ++m) put(face.vertexIndex[m]);
                for (int m = 0; m < 3; ++m) {
                    put(face.u[m]);
                    put(face.v[m]);
                }
                put(face.materialIndex);
                p[-1] = '\n';
            }
        }
    }
    if (scene.count == 0) out.size = 0;
    return out;
}

// A file's bytes in room the read fills whole: not cleared before it is
// filled (on huge pages from a megabyte on).
using FileRoom = std::vector<uint8_t, BigBlockRoomAllocator<uint8_t, BlockRoom::filled>>;

// The file read whole: its size asked once, its bytes read in one call.
FileRoom ReadBytes(const std::string& path) {
    FileRoom bytes;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    FILE* file = error ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    bytes.resize(size_t(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

// Files read whole one after another into one room taken once (their sizes
// asked first), each in one call.
FileRoom ReadFiles(const std::vector<std::string>& paths) {
    std::vector<uintmax_t> sizes;
    uintmax_t total = 0;
    for (const std::string& path : paths) {
        std::error_code error;
        sizes.push_back(std::filesystem::file_size(path, error));
        if (error) return {};
        total += sizes.back();
    }
    FileRoom bytes;
    bytes.resize(size_t(total));
    size_t at = 0;
    for (size_t k = 0; k < paths.size(); ++k) {
        FILE* file = std::fopen(paths[k].c_str(), "rb");
        if (!file) return {};
        at += std::fread(bytes.data() + at, 1, size_t(sizes[k]), file);
        std::fclose(file);
    }
    bytes.resize(at);
    return bytes;
}

// The records EncodeScene writes, each decoded field by field from its
// place into a whole element.
constexpr size_t kVertexRecord = 24, kFaceRecord = 38;

tNormalVertex DecodeVertex(const uint8_t* record) {
    tNormalVertex v;
    std::memcpy(&v.position, record, 12);
    std::memcpy(&v.normal, record + 12, 12);
    return v;
}

tFace DecodeFace(const uint8_t* record) {
    tFace face;
    uint32_t corners[3];
    float uv[6];
    uint16_t material = 0;
    std::memcpy(corners, record, 12);
    std::memcpy(uv, record + 12, 24);
    std::memcpy(&material, record + 36, 2);
    for (int m = 0; m < 3; ++m) {
        face.vertexIndex[m] = int(corners[m]);
        face.u[m] = uv[2 * m];
        face.v[m] = uv[2 * m + 1];
    }
    face.materialIndex = material;
    return face;
}

// Decodes `count` records of `size` bytes from `at` on, each into element k
// of `table` (written once, whole); where the file ends first, the rest come
// from the `repeated` records from `again` on (the first object's), again
// and again.  Returns where the records the file held end.
template <class T, class Decode>
const uint8_t* DecodeRun(const uint8_t* at, const uint8_t* end, size_t size, int count, T* table, Decode decode,
                         const uint8_t* again, int repeated) {
    const int held = int(std::min<std::ptrdiff_t>(count, (end - at) / std::ptrdiff_t(size)));
    int k = 0;
    for (; k < held; ++k) new (&table[k]) T(decode(at + size_t(k) * size));
    for (int j = 0; k < count; ++k, j = j + 1 == repeated ? 0 : j + 1)
        new (&table[k]) T(decode(again + size_t(j) * size));
    return at + size_t(held) * size;
}

// The object set of `shape` decoded from the records of `bytes` in the order
// EncodeScene wrote them, straight into the objects' final tables: object
// after object its vertices, then its faces.  Where the file holds fewer
// bytes than the object set's records, the missing ones are the first
// object's again; records past the object set's (the file holds more) are
// decoded the same way, into no table.  (The file of a format that
// compresses holds the filter's own content: its records are decoded all
// the same, their corners not checked.)  False when the bytes hold no face
// record of the first object.
bool DecodeObjectSet(std::span<const uint8_t> bytes, const FilterCase& filter, const Shape& shape,
                     tObjectSet& objects) {
    const int n = shape.side + 1, vertices = n * n, faces = 2 * shape.side * shape.side;
    const size_t vertexRun = size_t(vertices) * kVertexRecord;
    if (bytes.size() < vertexRun + kFaceRecord) return false;
    const int firstFaces = int(std::min<size_t>(size_t(faces), (bytes.size() - vertexRun) / kFaceRecord));
    const uint8_t* const first = bytes.data();
    const uint8_t* const end = first + bytes.size();
    const uint8_t* p = first;
    for (int o = 0; o < shape.objects; ++o) {
        tObject object(ObjectName(filter, o).c_str());
        InitForOverwrite(object.vertices, vertices);
        InitForOverwrite(object.faces, faces);
        p = DecodeRun(p, end, kVertexRecord, vertices, object.vertices.items, DecodeVertex, first, vertices);
        p = DecodeRun(p, end, kFaceRecord, faces, object.faces.items, DecodeFace, first + vertexRun, firstFaces);
        object.requireFlags = RQ_REBUILD;
        objects.AddObjectMove(std::move(object));
    }
    for (const uint8_t* pass = nullptr; pass != p && end - p >= std::ptrdiff_t(kVertexRecord);) {
        pass = p;
        for (int o = 0; o < shape.objects; ++o) {
            for (int k = 0; k < vertices && end - p >= std::ptrdiff_t(kVertexRecord); ++k, p += kVertexRecord)
                benchmark::DoNotOptimize(DecodeVertex(p));
            for (int k = 0; k < faces && end - p >= std::ptrdiff_t(kFaceRecord); ++k, p += kFaceRecord)
                benchmark::DoNotOptimize(DecodeFace(p));
        }
    }
    return true;
}

// The numbers of a text file parsed the simplest fast way: every run of
// characters that can start a number ('-', '.', a digit) read with
// std::from_chars as a float into room taken once and not cleared, the
// other characters passed over.  The floats come back as the bytes of
// their records, for DecodeObjectSet.
FileRoom ParseTextNumbers(std::span<const uint8_t> text) {
    FileRoom numbers;
    numbers.resize((text.size() / 2 + 1) * sizeof(float));
    auto* out = reinterpret_cast<float*>(numbers.data());
    const char* p = reinterpret_cast<const char*>(text.data());
    const char* const end = p + text.size();
    size_t count = 0;
    while (p < end) {
        const char c = *p;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            float value;
            const auto r = std::from_chars(p, end, value);
            if (r.ptr != p) {
                out[count++] = value;
                p = r.ptr;
                continue;
            }
        }
        ++p;
    }
    numbers.resize(count * sizeof(float));
    return numbers;
}

// The content of a gzip file, inflated whole into room of the size its
// trailer names; empty when it is not one.
FileRoom GzipContent(const std::string& path) {
    const FileRoom packed = ReadBytes(path);
    FileRoom content;
    z_stream z{};
    if (packed.size() < 18 || inflateInit2(&z, 15 + 16) != Z_OK) return content;
    const uint8_t* trailer = packed.data() + packed.size() - 4;
    const size_t named =
        size_t(trailer[0]) | size_t(trailer[1]) << 8 | size_t(trailer[2]) << 16 | size_t(trailer[3]) << 24;
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        const size_t have = content.size();
        content.resize(have + std::max<size_t>(have == 0 ? named + 1 : have, size_t(1) << 16));
        z.next_out = content.data() + have;
        z.avail_out = uInt(content.size() - have);
        rc = inflate(&z, Z_NO_FLUSH);
        content.resize(have + (content.size() - have - z.avail_out));
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) content.clear();
    return content;
}

// One gzip stream of `content` at `level`, made as the format makes it.
bool Gzip(std::span<const uint8_t> content, int level, std::vector<uint8_t>& out) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, uLong(content.size())));
    z.next_in = const_cast<Bytef*>(content.data());
    z.avail_in = uInt(content.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

// The plain export of a format that writes plain files: the scene encoded
// into as many bytes as the filter wrote, then written.
void BareWritePlain(benchmark::State& state, LoadedFilter* f) {
    const uintmax_t bytes = f->Bytes();
    const std::string path = BaselineFile(*f);
    const bool text = f->filter->text;
    // A format of one object per file: the bytes go into as many files as
    // the filter wrote, each as long as its own, through the same writer
    // (the baseline file first, then beside it).
    std::vector<size_t> shares;
    if (f->filter->objectPerFile)
        for (const std::string& file : f->files) shares.push_back(size_t(std::filesystem::file_size(file)));
    else
        shares.push_back(size_t(bytes));
    for (auto _ : state) {
        const PlainBytes data = text ? EncodeSceneText(f->scene, bytes) : EncodeScene(f->scene, bytes);
        std::string error;
        size_t at = 0;
        for (size_t k = 0; k < shares.size() && error.empty(); ++k) {
            const std::string to = k == 0 ? path : path + "." + std::to_string(k);
            const size_t size = std::min(shares[k], data.size - at);
            if (!WriteFileAtomically(to, data.Span().subspan(at, size), error) && error.empty())
                error = "cannot write " + to;
            at += size;
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bytes"] = double(bytes);
}

// The plain export of a format that compresses: the scene encoded into as
// many bytes as the content of the filter's files, then that content (the
// same bytes the filter compressed) compressed the same way and written,
// file by file.
void BareWriteGzip(benchmark::State& state, LoadedFilter* f) {
    std::vector<FileRoom> contents;
    uintmax_t bytes = 0;
    for (const std::string& file : f->files) {
        contents.push_back(GzipContent(file));
        if (contents.back().empty()) {
            state.SkipWithError(("not a gzip file: " + file).c_str());
            return;
        }
        bytes += contents.back().size();
    }
    const std::string path = BaselineFile(*f);
    std::vector<uint8_t> packed;
    for (auto _ : state) {
        const PlainBytes data = EncodeScene(f->scene, bytes);
        benchmark::DoNotOptimize(data.data.get());
        for (const FileRoom& content : contents) {
            std::string error;
            if (!Gzip(content, f->filter->gzipLevel, packed) || !WriteFileAtomically(path, packed, error)) {
                state.SkipWithError(error.empty() ? "not compressed" : error.c_str());
                return;
            }
        }
    }
    state.counters["bytes"] = double(bytes);
}

void BM_BareWrite(benchmark::State& state, LoadedFilter* f) {
    if (!f->exported && !f->Export()) {
        state.SkipWithError("export failed");
        f->failure = "its export fails inside the benchmark (\"export failed\")";
        return;
    }
    f->exported = true;
    if (f->filter->gzipLevel > 0)
        BareWriteGzip(state, f);
    else
        BareWritePlain(state, f);
}

void BM_BareRead(benchmark::State& state, LoadedFilter* f) {
    const std::string path = BaselineFile(*f);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("no baseline file (bare_write did not run)");
        return;
    }
    long faces = 0;
    const bool packed = f->filter->gzipLevel > 0;
    const bool text = f->filter->text;
    // The files BareWritePlain wrote: one a filter's file.
    std::vector<std::string> baselineFiles{path};
    if (f->filter->objectPerFile && !packed)
        for (size_t k = 1; k < f->files.size(); ++k) baselineFiles.push_back(path + "." + std::to_string(k));
    for (auto _ : state) {
        tObjectSet objects;
        CDirect3D engine;
        {
            const FileRoom data = text                       ? ParseTextNumbers(ReadBytes(f->files.front()))
                                  : packed                   ? GzipContent(path)
                                  : baselineFiles.size() > 1 ? ReadFiles(baselineFiles)
                                                             : ReadBytes(path);
            AddMaterials(engine);
            if (!DecodeObjectSet(data, *f->filter, f->shape, objects)) {
                state.SkipWithError("the baseline file holds no object set");
                break;
            }
        }
        faces = CountFaces(objects);
        benchmark::DoNotOptimize(objects.count);
    }
    state.counters["faces"] = double(faces);
}

void BM_Export(benchmark::State& state, LoadedFilter* f) {
    for (auto _ : state) {
        if (!f->Export()) {
            state.SkipWithError("export failed");
            f->failure = "its export fails inside the benchmark (\"export failed\")";
            break;
        }
    }
    f->exported = !state.error_occurred();
    state.counters["bytes"] = double(f->Bytes());
}

void BM_Import(benchmark::State& state, LoadedFilter* f) {
    if (!f->exported && !f->Export()) {
        state.SkipWithError("export failed");
        return;
    }
    long faces = 0;
    for (auto _ : state) {
        tObjectSet objects;
        CDirect3D engine;
        if (!f->Import(objects, engine)) {
            state.SkipWithError("import failed");
            if (f->failure.empty()) f->failure = "its import fails inside the benchmark (\"import failed\")";
            break;
        }
        faces = CountFaces(objects);
    }
    state.counters["faces"] = double(faces);
}

}  // namespace

int main(int argc, char** argv) {
    benchsteady::Initialize(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::BackendScope prompts(&Prompts());
    std::vector<std::pair<std::string, std::string>> missing;  // rows that give no ratio, and why
    const std::filesystem::path folder = RunFolder() / "files";
    std::filesystem::create_directories(folder);
    for (const FilterCase& c : kFilters) {
        auto f = std::make_unique<LoadedFilter>();
        f->filter = &c;
        f->name = std::filesystem::path(c.module).stem().string();
        f->shape = ShapeFor(c);
        std::string error;
        if (!f->Load(error)) {
            std::fprintf(stderr, "%s: %s\n", c.module, error.c_str());
            missing.emplace_back(f->name, "not loaded (" + error + ")");
            continue;
        }
        AddMaterials(f->engine);
        BuildObjectSet(c, f->shape, f->scene);
        const int fileCount = c.objectPerFile ? f->shape.objects : 1;
        std::filesystem::path into = folder;
        if (c.ownFolder) {
            into /= "bench_filters_" + std::to_string(getpid()) + "_" + f->name;
            std::filesystem::create_directories(into);
            f->folder = into.string();
        }
        for (int i = 0; i < fileCount; ++i)
            f->files.push_back((into / ("bench_filters_" + std::to_string(getpid()) + "_" + f->name + "_" +
                                        std::to_string(i) + "." + c.extension))
                                   .string());
        LoadedFilter* p = f.get();
        benchmark::RegisterBenchmark((f->name + "/export").c_str(), BM_Export, p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((f->name + "/bare_write").c_str(), BM_BareWrite, p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((f->name + "/import").c_str(), BM_Import, p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((f->name + "/bare_read").c_str(), BM_BareRead, p)->Unit(benchmark::kMillisecond);
        Loaded().push_back(std::move(f));
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    RatioTableColumn exports{"exports (plain encoding + atomic write)", {}};
    RatioTableColumn imports{"imports (whole read decoded straight into the tables)", {}};
    for (const auto& f : Loaded()) {
        const double write = reporter.seconds[f->name + "/bare_write"], read = reporter.seconds[f->name + "/bare_read"];
        const double exported = reporter.seconds[f->name + "/export"], imported = reporter.seconds[f->name + "/import"];
        const std::string packing =
            f->filter->gzipLevel > 0 ? ", gzip level " + std::to_string(f->filter->gzipLevel) + " of the same content"
                                     : std::string();
        const std::string unpacking = f->filter->gzipLevel > 0 ? ", inflating" : "";
        const bool text = f->filter->text;
        const char* encoding = text ? "the text encoding (to_chars)" : "the plain encoding";
        const char* reading = text ? " of the filter's text, its numbers parsed with from_chars" : "";
        const std::string exportVerdict = reporter.Verdict(f->name + "/export", f->name + "/bare_write");
        const std::string importVerdict = reporter.Verdict(f->name + "/import", f->name + "/bare_read");
        if (write > 0 && read > 0 && exported > 0 && imported > 0)
            std::printf(
                "%-12s export %7.2f x %s%s and atomic write%s, import %7.2f x the whole read%s%s, "
                "decoding straight into the tables of the same %ld triangles%s (%d objects, %ju bytes)%s\n",
                f->name.c_str(), exported / write, encoding, packing.c_str(), exportVerdict.c_str(), imported / read,
                reading, unpacking.c_str(), f->shape.Triangles(), importVerdict.c_str(), f->shape.objects, f->Bytes(),
                RatioReporter::LoadNote().c_str());
        if (write > 0 && exported > 0 && read > 0 && imported > 0) {
            exports.rows.emplace_back(f->name, exported / write);
            imports.rows.emplace_back(f->name, imported / read);
        } else {
            missing.emplace_back(f->name, f->failure.empty() ? "not timed" : f->failure);
        }
        platform::unloadModule(f->module);
    }
    PrintRatioTable(1.5, {exports, imports}, missing, RatioReporter::LoadNote());
    std::error_code error;
    std::filesystem::remove_all(RunFolder(), error);
    benchmark::Shutdown();
    return 0;
}
