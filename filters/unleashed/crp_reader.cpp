/*
 * Parses the unpacked bytes of a mesh file into meshes and texture sets, and writes the report on
 * the way. The path is header, article table, each article's descriptors, then the miscellaneous
 * entries. Descriptors only note where data lies, under a (type, group) key; once an article's
 * list is read, BuildParts joins what shares a key into meshes. One reader, r_, serves all of this
 * and is moved before each piece of data. Its error, or a reason in reason_, ends the whole read,
 * whereas a descriptor that fails without either is just skipped.
 */
#include "unleashed/crp_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "dravel/bytes.h"
#include "unleashed/crp_block_rows.h"

namespace crp {
namespace {

constexpr size_t kHeaderSize = 16;
// A polygon block's type holds both its part and its place in the part: part 2 has the types 8192,
// 8193 and so on.
constexpr uint32_t kBlocksPerPart = 4096;
constexpr int kBaseDwords = 25;
constexpr int kDwordsPerLine = 9;
constexpr int kWordsPerLine = 8;
constexpr size_t kMaxControlWords = 256;
constexpr size_t kRowSize = 16;

// Indexed by part number less 1, so part 3 is ":H".
constexpr const char* kPartSuffixes[kMaxParts] = {":eH", ":vH", ":H", ":M", ":L", ":vL", ":eL", ":7", ":8", ":9"};

// One 16-byte entry of the table or of an article's descriptor list.  For
// an article entry `num` is the descriptor count and `dataOffset` the
// distance to its descriptors in 16-byte units.
struct Entry {
    size_t position = 0;
    uint8_t id[4] = {};
    // The same two bytes as id[0] and id[1], so it means something only for entries with a
    // two-letter id.
    uint16_t type = 0;
    uint8_t group = 0;
    uint32_t dataLength = 0;
    uint32_t num = 0;
    uint32_t dataOffset = 0;

    // A four-letter id: bytes 0-3 in file order.
    bool Is(const char* fourLetters) const { return std::memcmp(id, fourLetters, 4) == 0; }
    // A two-letter id: bytes 2-3 in file order.
    bool IsShort(const char* twoLetters) const { return std::memcmp(id + 2, twoLetters, 2) == 0; }
    // The offset counts bytes from the entry itself, not from the start of the file: an entry at
    // 160 with offset 320 has its data at 480. The sum is 64-bit so that it cannot wrap.
    uint64_t DataPosition() const { return uint64_t(position) + dataOffset; }
};

// Where an array lies in the file: `count` elements from `offset`.
struct Array {
    size_t offset = 0;
    uint32_t count = 0;
};

// Without index arrays (both sources consecutive) the block is the one
// triangle 0, 1, 2.
struct Block {
    // Added to vertex indexes only; UV indexes are used as they stand.
    uint32_t vertexBase = 0;
    uint32_t indexCount = 3;
    IndexSource vertex, uv;
    uint16_t vertexIndexSize = 1, uvIndexSize = 1;
};

using Key = std::pair<uint32_t, uint8_t>;  // (type, group)

struct PartMarker {
    uint16_t type = 0;
    uint8_t group = 0;
};

// What the descriptors of one article leave for building its parts.
struct Lists {
    // The deque keeps file order, which BuildParts follows; the set beside it only serves to spot
    // repeats.
    std::deque<PartMarker> markers;
    std::set<Key> markerKeys;
    std::map<Key, Array> normals, vertices, uvs;
    // Holds the matrix's position in the file, not its values; BuildMesh reads it again from
    // there.
    std::map<Key, size_t> matrices;
    std::map<Key, Block> blocks;
};

template <typename T>
const T* Find(const std::map<Key, T>& list, Key key) {
    // The result points into the map, so it lasts only as long as the article's lists. Null means
    // the key is absent.
    const auto it = list.find(key);
    return it == list.end() ? nullptr : &it->second;
}

// The control words of a polygon block give its vertex base; words the
// block does not have count as 0.
uint32_t VertexBase(const std::vector<uint16_t>& words) {
    auto word = [&](size_t i) -> uint32_t { return i < words.size() ? words[i] : 0; };
    uint32_t base = 0;
    // The shift divides by 16, so a word of 64 gives base 4. Word 18 lies 4 bytes into the second
    // info row, word 10 in the next test 4 bytes into the first. The two tests exclude each other
    // through word 4.
    if (word(6) == 2 && word(4) == 4 && word(18) != 0) base = word(18) >> 4;
    if (word(6) == 2 && word(4) == 3 && word(10) != 0) base = word(10) >> 4;
    return base;
}

// The faces of a part's blocks: the sum of their index counts over 3,
// rounded down.
uint64_t FaceCount(const std::vector<const Block*>& blocks) {
    uint64_t indexTotal = 0;
    for (const Block* b : blocks) indexTotal += b->indexCount;
    // Dividing after the sum can give more faces than BuildFaces makes, because that drops each
    // block's remainder: blocks of 4 and 5 indexes count as 3 faces here but yield 2.
    return indexTotal / 3;
}

// Good for a single Run: the totals and the article name build up over the file, and the result is
// moved out at the end.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, const std::string& path, Dump& dump)
        : bytes_(bytes), r_(bytes), path_(path), dump_(dump) {}

    ReadResult Run() {
        ReadResult result;
        if (!ReadFile(result) && result.kind != ReadKind::noArticles) {
            // Without a recorded reason, a failure means that the reader ran out of bytes.
            result.error = reason_.text.empty() ? "the file ends too early (" + r_.Error() + ")" : reason_.text;
            return result;
        }
        // A file without articles is told apart by its kind; it gets neither an error text here
        // nor the partly filled file_.
        if (result.kind == ReadKind::noArticles) return result;
        result.ok = true;
        result.file = std::move(file_);
        return result;
    }

private:
    bool Ok() const { return reason_.text.empty() && r_.Ok(); }

    bool ReadEntry(uint64_t position, Entry& e) {
        // The position is capped before the cast, since a 32-bit size_t would otherwise wrap a far
        // position round to one inside the file.
        if (!r_.Seek(size_t(std::min<uint64_t>(position, SIZE_MAX)))) return false;
        e.position = size_t(position);
        r_.ReadBytes(e.id, 4);
        // Low byte first: bytes 02 20 give 0x2002 = 8194, the third block of part 2.
        e.type = uint16_t(e.id[0] | (e.id[1] << 8));
        e.group = r_.ReadU8();
        // The length is a 24-bit number, low byte first: bytes 10 02 00 give 0x210 = 528.
        e.dataLength = r_.ReadU8();
        e.dataLength |= uint32_t(r_.ReadU8()) << 8;
        e.dataLength |= uint32_t(r_.ReadU8()) << 16;
        e.num = r_.ReadU32LE();
        e.dataOffset = r_.ReadU32LE();
        return r_.Ok();
    }

    bool SeekData(uint64_t position) { return r_.Seek(size_t(std::min<uint64_t>(position, SIZE_MAX))); }

    bool ReadFile(ReadResult& result) {
        if (!r_.Seek(0)) return false;
        uint8_t kind[4] = {};
        r_.ReadBytes(kind, 4);
        r_.Skip(4);
        file_.miscCount = r_.ReadU32LE();
        // Ids appear backwards in the file, so " raC" is "Car " and "itrA" below is "Arti".
        file_.car = std::memcmp(kind, " raC", 4) == 0;
        Entry first;
        if (!ReadEntry(kHeaderSize, first)) return false;
        // The first article's offset, in 16-byte units, spans the articles and miscellaneous
        // entries that precede its descriptors. An offset of 12 with 4 miscellaneous entries means
        // 8 articles. The result is signed, as a large miscellaneous count can push it below zero.
        file_.articleCount = int64_t(first.dataOffset) - int64_t(file_.miscCount);
        // Written before the id test, so the report has its heading even for a file without
        // articles.
        WriteHeader();
        if (!first.Is("itrA")) {
            result.kind = ReadKind::noArticles;
            return false;
        }
        if (!ReadArticles(first)) return false;
        if (dump_.Enabled()) {
            dump_.Text("\n\n=================\n   Max MaxDesc = ");
            dump_.Long(maxDesc_, true);
        }
        return ReadMiscEntries();
    }

    void WriteHeader() {
        if (!dump_.Enabled()) return;
        dump_.Text("Importing from file: ");
        dump_.Text(path_, true);
        dump_.Text(file_.car ? "CAR data file.\n" : "TRACK data file.\n");
        dump_.Labelled("Total miscelaneous data: ", file_.miscCount, true);
        dump_.Labelled("Total Articles in the file: ", file_.articleCount, true);
        dump_.Text(std::string(56, '='), true);
    }

    // Articles 1, 2, ... while their number is within the count and their
    // table entry is whole; the first is read whatever the count says.
    bool ReadArticles(const Entry& first) {
        Entry entry = first;
        for (int64_t number = 1;; ++number) {
            if (!ReadArticle(entry, number)) return false;
            if (number + 1 > file_.articleCount) break;
            // Article 2 is at 16 + 1 × 16 = 32, right after the first.
            const uint64_t next = kHeaderSize + uint64_t(number) * kEntrySize;
            // A table cut short ends the list quietly; it is not an error.
            if (next + kEntrySize > bytes_.size()) break;
            if (!ReadEntry(next, entry)) return false;
        }
        return true;
    }

    bool ReadArticle(const Entry& entry, int64_t number) {
        // Here the offset is in 16-byte units, unlike the byte offsets that DataPosition adds for
        // descriptors.
        const uint64_t start = entry.position + uint64_t(entry.dataOffset) * kEntrySize;
        if (dump_.Shows(kComments)) {
            dump_.Labelled("\n\n>>>Article: #", number);
            dump_.Labelled(" Descriptors: ", entry.num);
            dump_.Labelled(" Starting from: ", int64_t(start));
        }
        // The start is tested first so that the bytes left after it cannot wrap.
        if (start > bytes_.size() || !FitsCount(entry.num, kEntrySize, bytes_.size() - start))
            return reason_.Fail("the descriptors of article " + std::to_string(number) +
                                " lie past the end of the file");
        // The articles of a file own their descriptors: more descriptors than
        // the file holds means lists laid over one another.
        descriptorsRead_ += entry.num;
        // The total runs over all articles. A file of 1600 bytes has room for 100 entries, so the
        // 101st descriptor ends the read; this bounds the work that overlapping lists could ask
        // for.
        if (descriptorsRead_ > bytes_.size() / kEntrySize)
            return reason_.Fail("the articles' descriptor lists overlap");
        // Fresh for each article, so equal keys in two articles do not meet.
        Lists lists;
        int parts = 0;
        for (uint32_t i = 0; i < entry.num; ++i) {
            Entry d;
            if (!ReadEntry(start + uint64_t(i) * kEntrySize, d)) return false;
            const bool kept = ReadDescriptor(d, lists, parts);
            // Separates the two kinds of failure: a reader error or a recorded reason stops the
            // file, while a mere false from ReadDescriptor costs that one descriptor.
            if (!Ok()) return false;
            if (!kept && dump_.Shows(kComments))
                dump_.Labelled("\n>##Error adding data from descriptor at position: ", int64_t(d.position));
        }
        // Building waits for the full list, because a marker may come before the arrays and blocks
        // it needs.
        return BuildParts(lists);
    }

    // False when the descriptor fails (it is skipped); a read past the end
    // leaves the reader's error for the caller.
    bool ReadDescriptor(const Entry& d, Lists& lists, int& parts) {
        if (d.Is("esaB")) return ReportBase(d, parts);
        if (d.Is("emaN")) return ReadName(d);
        if (d.IsShort("n$")) return ReadPartMarker(d, lists, parts);
        if (d.IsShort("zd")) return ReportZd(d);
        // Normals and vertices are spaced 16 bytes apart, though ReadVec3 takes only the first 12;
        // UV pairs take 8.
        if (d.IsShort("mn")) return ReadArray(d, lists.normals, 16, kNormals, "\n>  mn Descriptor (Normals). Type: ");
        if (d.IsShort("tv"))
            return ReadArray(d, lists.vertices, 16, kVertices, "\n>  tv Descriptor (Vertices). Type: ");
        if (d.IsShort("vu")) return ReadArray(d, lists.uvs, 8, kUvMapping, "\n>  vu Descriptor (UV Mapping). Type: ");
        if (d.IsShort("rt")) return ReadMatrix(d, lists);
        if (d.IsShort("rp")) return ReadPolygonBlock(d, lists);
        if (dump_.Shows(kComments)) dump_.Labelled("\n>  Unknown descriptor at position: ", int64_t(d.position));
        // An unknown id counts as handled, so newcomers in a file do no harm to the rest of the
        // article.
        return true;
    }

    // Dwords of data that only the report shows: as many as the file has.
    void ReportDwords(uint64_t position, uint64_t count) {
        // A separate reader keeps a short block from leaving an error in r_, so switching the
        // report on cannot change what is imported.
        ByteReader data(bytes_);
        if (!data.Seek(size_t(std::min<uint64_t>(position, SIZE_MAX)))) return;
        for (uint64_t i = 0; i < count && data.Remaining() >= 4; ++i) {
            dump_.Text(" ");
            dump_.Long(data.ReadI32LE(), (i + 1) % kDwordsPerLine == 0);
        }
    }

    bool ReportBase(const Entry& d, int parts) {
        if (!dump_.Shows(kBase)) return true;
        dump_.Labelled("\n>  Base Descriptor. Amount of n$ descs before: ", parts, true);
        ReportDwords(d.DataPosition(), kBaseDwords);
        return true;
    }

    bool ReportZd(const Entry& d) {
        if (!dump_.Shows(kZd)) return true;
        dump_.Labelled("\n>  zd Descriptor (Unknown). Type: ", d.type);
        dump_.Labelled("\n  Amount of unknown longs: ", d.dataLength / 4, true);
        ReportDwords(d.DataPosition(), d.dataLength / 4);
        return true;
    }

    bool ReadName(const Entry& d) {
        // Refused before any read, so the earlier name stays in force and the article goes on.
        if (d.dataLength > kMaxNameLength) return false;
        if (!SeekData(d.DataPosition())) return false;
        const std::string name = r_.ReadFixedString(d.dataLength);
        if (!r_.Ok()) return false;
        // Set only once the whole text has been read.
        name_ = name;
        if (dump_.Shows(kName)) {
            dump_.Text("\n>  Name Descriptor: ");
            dump_.Text(name_);
        }
        return true;
    }

    bool ReadPartMarker(const Entry& d, Lists& lists, int& parts) {
        const uint64_t at = d.DataPosition();
        // Rounded down to whole dwords: a length of 10 counts as 8.
        const uint64_t length = uint64_t(d.dataLength / 4) * 4;
        if (dump_.Shows(kPartMarkers)) dump_.Labelled("\n>  n$ Descriptor Name:: ", int64_t(at));
        // The data itself is not used, but it must lie within the file; running past the end stops
        // the import.
        if (!SeekData(at) || !r_.Skip(size_t(length))) return false;
        if (dump_.Shows(kPartMarkers)) {
            dump_.Labelled("\n>  n$ Descriptor (Unknown). Type: ", d.type);
            dump_.Labelled(". Data at position: ", int64_t(at + length));
            dump_.Labelled(", Num = ", d.num, true);
        }
        // Counted before the repeat test, so the number shown by the base report includes repeated
        // markers.
        ++parts;
        // A second marker with the same type and group is turned away, or the part would be built
        // twice.
        if (!lists.markerKeys.insert(Key(d.type, d.group)).second) return false;
        lists.markers.push_back({d.type, d.group});
        return true;
    }

    void ReportTypeGroupNum(const Entry& d, const char* heading) {
        dump_.Labelled(heading, d.type);
        dump_.Labelled(". Group = ", d.group);
        dump_.Labelled(", Num = ", d.num);
    }

    bool ReadArray(const Entry& d, std::map<Key, Array>& list, size_t elementSize, uint32_t bit, const char* heading) {
        if (dump_.Shows(bit)) ReportTypeGroupNum(d, heading);
        // Checking the count here lets BuildMesh and BuildFaces seek to any element below it.
        if (!SeekData(d.DataPosition()) || !r_.CheckCount(d.num, elementSize, "elements")) return false;
        // Only position and count are kept. The first array under a key wins; a second one makes
        // emplace report false and is skipped.
        return list.emplace(Key(d.type, d.group), Array{r_.Position(), d.num}).second;
    }

    bool ReadMatrix(const Entry& d, Lists& lists) {
        const bool shows = dump_.Shows(kMatrix);
        if (shows) dump_.Labelled("\n>  rt Descriptor (Matrix of transformation). Type: ", d.type, true);
        if (!SeekData(d.DataPosition())) return false;
        const size_t at = r_.Position();
        float m[16];
        // All 16 values are read even when the report is off, which proves that the matrix lies
        // within the file before its position is stored.
        for (float& v : m) v = r_.ReadF32LE();
        if (!r_.Ok()) return false;
        if (shows)
            for (int i = 0; i < 16; ++i) {
                dump_.Float(m[i], i % 4 == 3);
                dump_.Text(" ");
            }
        return lists.matrices.emplace(Key(d.type, d.group), at).second;
    }

    bool ReadPolygonBlock(const Entry& d, Lists& lists) {
        const bool shows = dump_.Shows(kPolygonBlocks);
        const uint64_t at = d.DataPosition();
        if (shows) {
            dump_.Labelled("\n>  rp Descriptor (Part). Type: ", d.type);
            dump_.Labelled(". Group = ", d.group);
            dump_.Labelled(", Num = ", d.num / 3);
            dump_.Labelled(", Position: ", int64_t(at));
        }
        if (!SeekData(at)) return false;
        float unknown[8];
        // Needed even without the report: these 32 bytes bring the reader to the control words.
        for (float& v : unknown) v = r_.ReadF32LE();
        if (!r_.Ok()) return false;
        if (shows) {
            dump_.Text("\n   Unknown 8 floats :\n");
            for (float v : unknown) {
                dump_.Float(v);
                dump_.Text(" ");
            }
        }
        // A block of one index row is read by its rows, any other by the
        // fixed layout.
        const std::optional<BlockRows> rows =
            d.num > 3 ? ReadOneIndexRowBlock(bytes_, size_t(at), d.dataLength, d.num) : std::nullopt;
        // In the fixed layout, 48 stands for the 32 bytes of floats and the 16-byte index header,
        // and 2 × num for one byte per index in each of two tables. A length of 120 with 6 indexes
        // leaves (120 - 12 - 48) / 2 = 30 words. Signed arithmetic turns too short a block into a
        // negative count.
        const int64_t wordCount =
            rows ? int64_t(rows->wordCount) : (int64_t(d.dataLength) - 2 * int64_t(d.num) - 48) / 2;
        // No read has failed at this point, so a count out of range costs only this block.
        if (wordCount < 1 || wordCount > int64_t(kMaxControlWords)) return false;
        std::vector<uint16_t> words(static_cast<size_t>(wordCount));
        for (uint16_t& w : words) w = r_.ReadU16LE();
        if (!r_.Ok()) return false;
        if (shows) {
            dump_.Text("\n   Unknown data:\n");
            for (size_t i = 0; i < words.size(); ++i) {
                dump_.Text(" ");
                dump_.HexWord(words[i], (i + 1) % kWordsPerLine == 0);
            }
        }
        // Looks at words 0, 8, 16 and so on; the maximum goes to the report and has no effect on
        // the meshes.
        for (size_t i = 0; i < words.size(); i += 8) maxDesc_ = std::max<uint32_t>(maxDesc_, words[i]);
        Block block;
        // Must come from the control words in both layouts, since neither branch below sets it.
        block.vertexBase = VertexBase(words);
        if (rows)
            UseRows(*rows, d.num, block, shows);
        else if (d.num > 3 && !ReadIndexArrays(block, shows))
            return false;
        return lists.blocks.emplace(Key(d.type, d.group), block).second;
    }

    // The report gives a table's indexes as one byte each and consecutive
    // positions as size 0.
    void UseRows(const BlockRows& rows, uint32_t num, Block& block, bool shows) {
        // The index sizes keep their default of 1, which is what the row layout's tables use.
        block.vertex = rows.vertex;
        block.uv = rows.uv;
        block.indexCount = num;
        if (shows) {
            dump_.Labelled("\n  DataSize of Vertex Indexes: ", rows.vertex.consecutive ? 0 : 1);
            dump_.Labelled("\n  DataSize of UV Indexes: ", rows.uv.consecutive ? 0 : 1);
            dump_.Labelled("\n  Amount of Polygons: ", num / 3);
        }
    }

    bool ReadIndexArrays(Block& block, bool shows) {
        // The reader must stand right after the control words. The 16-byte index header is a u16
        // vertex index size, 6 bytes skipped, a u16 UV index size, 2 bytes skipped and a u32
        // count.
        block.vertexIndexSize = r_.ReadU16LE();
        r_.Skip(6);
        block.uvIndexSize = r_.ReadU16LE();
        r_.Skip(2);
        block.indexCount = r_.ReadU32LE();
        if (!r_.Ok()) return false;
        // Widened first, so that size times count cannot wrap before it is compared with the
        // limit.
        const uint64_t vertexBytes = uint64_t(block.vertexIndexSize) * block.indexCount;
        const uint64_t uvBytes = uint64_t(block.uvIndexSize) * block.indexCount;
        if (vertexBytes > kMaxIndexBytes || uvBytes > kMaxIndexBytes) return false;
        // Indexes are single bytes or 16-bit words.
        auto sizeKnown = [](uint16_t size) { return size == 1 || size == 2; };
        // With no indexes the sizes do not matter; such a block is kept and adds no faces.
        if (block.indexCount > 0 && (!sizeKnown(block.vertexIndexSize) || !sizeKnown(block.uvIndexSize))) return false;
        if (shows) {
            dump_.Labelled("\n  DataSize of Vertex Indexes: ", block.vertexIndexSize);
            dump_.Labelled("\n  DataSize of UV Indexes: ", block.uvIndexSize);
            dump_.Labelled("\n  Amount of Polygons: ", block.indexCount / 3);
        }
        block.vertex = IndexSource{false, r_.Position()};
        r_.Skip(size_t(vertexBytes));
        // The UV table follows the vertex table directly: 100 two-byte indexes at 500 put it at
        // 700.
        block.uv = IndexSource{false, r_.Position()};
        r_.Skip(size_t(uvBytes));
        // Having skipped over both tables without an error shows that they lie within the file.
        return r_.Ok();
    }

    // ---- building the parts ------------------------------------------------

    // Each marker's part, in marker order: its number is the marker's type,
    // its data the lists' entries under (number, group).  The article's
    // first part stays visible.  A part with data that cannot be built is
    // named in the file's notes; a marker with no data under its key
    // leaves nothing out.
    bool BuildParts(Lists& lists) {
        for (size_t ordinal = 0; ordinal < lists.markers.size(); ++ordinal) {
            const uint32_t n = lists.markers[ordinal].type;
            const uint8_t group = lists.markers[ordinal].group;
            const Key key(n, group);
            const Array* uv = Find(lists.uvs, key);
            const Array* normals = Find(lists.normals, key);
            const Array* vertices = Find(lists.vertices, key);
            const size_t* matrix = Find(lists.matrices, key);
            std::vector<const Block*> blocks;
            // Blocks are collected from 0 up to the first gap: with blocks 0, 1 and 3 present,
            // only 0 and 1 are used.
            for (uint32_t s = 0; s < kBlocksPerPart; ++s) {
                const Block* block = Find(lists.blocks, Key(n * kBlocksPerPart + s, group));
                if (!block) break;
                blocks.push_back(block);
            }
            const bool hasData = uv || normals || vertices || !blocks.empty();
            // The matrix is not among the tests because it is optional; BuildMesh then takes the
            // positions as stored.
            if (!uv || !normals || !vertices || blocks.empty()) {
                ReportMissing(uv, normals, vertices);
                if (hasData) LeaveOut(n, MissingText(uv, normals, vertices, !blocks.empty()));
                continue;
            }
            // Also guards the table lookup in BuildMesh, which takes the suffix at part - 1
            // without a test of its own.
            if (n < 1 || n > uint32_t(kMaxParts)) {
                LeaveOut(n, "a part number without a name");
                continue;
            }
            // Blocks of no whole triangle, like no blocks, give no object: it
            // would have no faces.
            const uint64_t faceCount = FaceCount(blocks);
            if (faceCount == 0) {
                LeaveOut(n, "no whole triangle");
                continue;
            }
            // Unlike the parts left out above, a failure in here ends the whole read.
            if (!BuildMesh(int(n), ordinal == 0, *uv, *normals, *vertices, matrix, blocks, faceCount)) return false;
        }
        return true;
    }

    static std::string MissingText(const Array* uv, const Array* normals, const Array* vertices, bool hasBlocks) {
        std::string text;
        auto add = [&](bool present, const char* what) {
            if (present) return;
            // Gives texts such as "no normals, no polygon blocks".
            text += text.empty() ? "no " : ", no ";
            text += what;
        };
        add(vertices, "vertices");
        add(normals, "normals");
        add(uv, "texture coordinates");
        add(hasBlocks, "polygon blocks");
        return text;
    }

    // One line for the notes: the part's name (or its number beside the
    // article's name, for a number without a suffix) and why.
    void LeaveOut(uint32_t part, const std::string& why) {
        // With the article name "body", part 3 is listed as "body:H", while a number without a
        // suffix, say 12, becomes "part 12 of body".
        const std::string name = part >= 1 && part <= uint32_t(kMaxParts)
                                     ? name_ + kPartSuffixes[part - 1]
                                     : "part " + std::to_string(part) + " of " + (name_.empty() ? "an article" : name_);
        file_.leftOut.push_back(name + " (" + why + ")");
    }

    // The search for blocks always ends at a block that is not there.
    void ReportMissing(const Array* uv, const Array* normals, const Array* vertices) {
        if (!dump_.Shows(kComments)) return;
        dump_.Text("\n>##Error creating object(s) for this article...");
        if (!uv) dump_.Text(" UV not found");
        if (!normals) dump_.Text(" Normals not found");
        if (!vertices) dump_.Text(" Vertices not found");
        dump_.Text(" VertIndexes not found UVIndexes not found");
    }

    Vec3 ReadVec3(size_t offset) {
        // Errors are not tested here; BuildMesh asks the reader once, after all its reads.
        r_.Seek(offset);
        Vec3 v;
        v.x = r_.ReadF32LE();
        v.y = r_.ReadF32LE();
        v.z = r_.ReadF32LE();
        return v;
    }

    uint32_t ReadIndex(const IndexSource& source, uint16_t size, uint32_t k) {
        if (source.consecutive) return k;
        // Index 5 of a two-byte table at 500 is at 510.
        r_.Seek(source.offset + size_t(k) * size);
        return size == 2 ? r_.ReadU16LE() : r_.ReadU8();
    }

    // One part's mesh from its arrays and blocks; `faceCount` is
    // FaceCount(blocks).
    bool BuildMesh(int part, bool visible, const Array& uv, const Array& normals, const Array& vertices,
                   const size_t* matrix, const std::vector<const Block*>& blocks, uint64_t faceCount) {
        const uint32_t vertexCount = vertices.count;
        // Normals pair with vertices by position. Extra ones are ignored, but too few fail the
        // file, as the loop below would read beyond the array.
        if (normals.count < vertexCount) return reason_.Fail("a part has fewer normals than vertices");
        // Parts own their vertex and index data: more than the file holds
        // means arrays shared between parts over and over.
        verticesBuilt_ += vertexCount;
        // These totals cover all parts of the file and are tested before the lists are sized, so
        // arrays shared by many parts cannot multiply the memory used.
        facesBuilt_ += faceCount;
        if (verticesBuilt_ > bytes_.size() || facesBuilt_ > bytes_.size() || faceCount > uint64_t(INT_MAX))
            return reason_.Fail("the parts use more vertices or faces than the file holds");

        Mesh mesh;
        mesh.name = name_ + kPartSuffixes[part - 1];
        mesh.visible = visible;
        mesh.faceCount = size_t(faceCount);
        float m[16] = {};
        if (matrix) {
            r_.Seek(*matrix);
            for (float& v : m) v = r_.ReadF32LE();
        }
        mesh.positions.resize(vertexCount);
        mesh.normals.resize(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            const Vec3 p = ReadVec3(vertices.offset + size_t(i) * 16);
            // The point is a row vector times the matrix, with the shift in m[12] to m[14]: an
            // identity matrix with m[12] = 5 moves x from 1 to 6.
            mesh.positions[i] = matrix ? Vec3{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                                              p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                                              p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]}
                                       : p;
            mesh.normals[i] = ReadVec3(normals.offset + size_t(i) * 16);
        }
        for (const Block* b : blocks)
            if (!BuildFaces(*b, uv, vertexCount, mesh)) return false;
        // One test covers every read above, so that only a complete mesh joins the file.
        if (!r_.Ok()) return false;
        file_.meshes.push_back(std::move(mesh));
        return true;
    }

    bool BuildFaces(const Block& b, const Array& uv, uint32_t vertexCount, Mesh& mesh) {
        // Indexes beyond the last whole triangle are dropped: 5 indexes give one face.
        for (uint32_t j = 0; j < b.indexCount / 3; ++j) {
            Face face;
            for (uint32_t c = 0; c < 3; ++c) {
                const uint32_t k = 3 * j + c;
                // Index 7 in a block with base 4 means vertex 11 of the part.
                const uint32_t vi = ReadIndex(b.vertex, b.vertexIndexSize, k) + b.vertexBase;
                const uint32_t ui = ReadIndex(b.uv, b.uvIndexSize, k);
                // Both indexes are tested before use, and a bad one fails the whole file, not just
                // the block.
                if (vi >= vertexCount) return reason_.Fail("a polygon block uses a vertex the part does not have");
                if (ui >= uv.count) return reason_.Fail("a polygon block uses a UV coordinate the part does not have");
                face.corner[c] = vi;
                r_.Seek(uv.offset + size_t(ui) * 8);
                face.u[c] = r_.ReadF32LE();
                face.v[c] = r_.ReadF32LE();
            }
            mesh.faces.push_back(face);
        }
        return true;
    }

    // ---- miscellaneous entries ---------------------------------------------

    bool ReadMiscEntries() {
        // The entries follow the 16-byte header and the article table: 8 articles put them at 16 ×
        // 9 = 144.
        const int64_t start = int64_t(kEntrySize) * (file_.articleCount + 1);
        // The sign is tested before the cast, because a negative start would turn into a huge
        // unsigned one.
        if (start < 0 || uint64_t(start) > bytes_.size() ||
            !FitsCount(file_.miscCount, kEntrySize, bytes_.size() - uint64_t(start)))
            return reason_.Fail("the miscellaneous entries lie past the end of the file");
        for (uint32_t i = 0; i < file_.miscCount; ++i) {
            Entry e;
            if (!ReadEntry(uint64_t(start) + uint64_t(i) * kEntrySize, e)) return false;
            if (dump_.Enabled()) dump_.Labelled("\n\n>>>Miscelaneous Data: #", i);
            if (!ReadMiscEntry(e)) return false;
        }
        return true;
    }

    // Texture sets are the only kind that is kept; the others just add to the report, and an
    // unknown kind passes without complaint.
    bool ReadMiscEntry(const Entry& e) {
        if (e.IsShort("fs")) return ReadTextureSet(e);
        if (e.IsShort("tm")) {
            if (dump_.Shows(kMiscMaterial)) dump_.Text("\n>> Material miscelaneous data:\n");
        } else if (e.Is("PdnB")) {
            if (dump_.Shows(kMiscBoundary)) dump_.Text("\n>> Boundary miscelaneous data");
        } else if (e.Is("htMR") && dump_.Shows(kMiscRMth)) {
            ReportRMth(e);
        }
        return true;
    }

    bool ReadTextureSet(const Entry& e) {
        if (dump_.Shows(kMiscTextures)) ReportTypeGroupNum(e, "\n>  fs Data (Textures Set) Type: ");
        if (!SeekData(e.DataPosition())) return false;
        const std::span<const uint8_t> data = r_.ReadSpan(e.dataLength);
        if (!r_.Ok()) return false;
        textureBytes_ += data.size();
        // Tested before the copy: together the sets may hold no more bytes than the file, which
        // stops entries sharing the same data from piling up copies.
        if (textureBytes_ > bytes_.size()) return reason_.Fail("the texture sets overlap");
        file_.textureSets.push_back(TextureSet{e.type, std::vector<uint8_t>(data.begin(), data.end())});
        return true;
    }

    void ReportRMth(const Entry& e) {
        ReportTypeGroupNum(e, "\n>> RMth miscelaneous data. Type: ");
        // As in ReportDwords, a reader of its own lets a short record end the report without
        // failing the import.
        ByteReader data(bytes_);
        if (!data.Seek(size_t(std::min<uint64_t>(e.DataPosition(), SIZE_MAX)))) return;
        const std::string name = data.ReadFixedString(16);
        const uint32_t h0 = data.ReadU32LE(), h1 = data.ReadU32LE(), h2 = data.ReadU32LE();
        if (!data.Ok()) return;
        dump_.Text("\n   Name: ");
        dump_.Text(name);
        dump_.Labelled("\n   Header:  ", h0);
        dump_.Labelled(", ", h1);
        dump_.Labelled(", ", h2);
        dump_.Text("\n Unknown Longs:\n");
        // Stops at the count or when less than a whole row is left, so a huge count ends with the
        // file.
        for (uint32_t i = 0; i < h0 && data.Remaining() >= kRowSize; ++i)
            for (int k = 0; k < 4; ++k) {
                dump_.HexDword(data.ReadU32LE(), k == 3);
                if (k < 3) dump_.Text(" ");
            }
        // These rows are 16 bytes too: a word, two letters, two dwords and two words.
        for (uint32_t i = 0; i < h1 && data.Remaining() >= kRowSize; ++i) {
            dump_.HexWord(data.ReadU16LE());
            dump_.Text(" ");
            const uint8_t c0 = data.ReadU8(), c1 = data.ReadU8();
            dump_.Text(std::string{char(c0), char(c1)});
            dump_.Text(" ");
            dump_.HexDword(data.ReadU32LE());
            dump_.Text(" ");
            dump_.HexDword(data.ReadU32LE());
            dump_.Text(" ");
            dump_.Long(data.ReadU16LE());
            dump_.Text(" ");
            dump_.Long(data.ReadU16LE(), true);
        }
    }

    std::span<const uint8_t> bytes_;
    ByteReader r_;
    // This and dump_ refer to the caller's objects, which must outlive the Reader.
    const std::string& path_;
    Dump& dump_;
    // The article name stays until the next name descriptor, across articles.
    std::string name_;
    uint32_t maxDesc_ = 0;
    // These totals are not reset between articles; the limits they serve apply to the file as a
    // whole.
    uint64_t descriptorsRead_ = 0;
    uint64_t verticesBuilt_ = 0, facesBuilt_ = 0, textureBytes_ = 0;
    File file_;
    filterkit::FirstReason reason_;
};

}  // namespace

// Gives an empty text, not null, for a number outside the table.
const char* PartSuffix(int part) { return part >= 1 && part <= kMaxParts ? kPartSuffixes[part - 1] : ""; }

ReadResult ReadCrp(std::span<const uint8_t> bytes, const std::string& path, Dump& dump) {
    return Reader(bytes, path, dump).Run();
}

}  // namespace crp
