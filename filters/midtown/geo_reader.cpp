/*
 * Parses the text of a .geo model into a GeoFile in one forward pass. Words cuts the text into
 * blank-separated words, and Reader takes them in order: the "##" header counts, a check of those
 * counts, then the blocks up to a second "##" or the end of the text. The header must come first,
 * because its counts size the tables and bound every vertex and facet number. A bad header refuses
 * the file; a later error keeps what was read whole, renumbered by KeepWhole, and reports the rest
 * in notes. An optional observer is told of progress.
 */
#include "midtown/geo_reader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "dravel/numbers.h"
#include "dravel/text_reader.h"
#include "filtercommon/number_words.h"

namespace geo {
namespace {

// Bounds the header loop; the word after this many "##" lines is taken as the start of the body,
// whatever it is.
constexpr int kHeaderLines = 255;
constexpr size_t kShownTokenChars = 32;

// The fewest tokens a block of each kind takes, keyword included: no file
// can hold more blocks than its bytes have room for at two bytes a token.
constexpr uint64_t kVertexTokens = 4, kFacetTokens = 41, kGroupTokens = 5, kMaterialTokens = 8, kTextureTokens = 6;

// Quotes a word for a message and cuts a long one: a word of 40 characters shows its first 32 and
// then three dots.
std::string Shown(std::string_view token) {
    return "\"" + std::string(token.substr(0, kShownTokenChars)) + (token.size() > kShownTokenChars ? "...\"" : "\"");
}

std::string Name(std::string_view token) { return std::string(token.substr(0, NAME_CHARS)); }

// The words of the text between TextReader's blanks, taken in the reader's
// own loop; a quoted text and the rest of a line go through TextReader.
class Words {
public:
    explicit Words(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // The word is a view into the file's text, not a copy. It is never empty, which the callers
    // that look at front() rely on.
    bool NextWord(std::string_view& word) {
        SkipBlanks();
        if (at_ == end_) return false;
        const char* const begin = at_;
        const char* p = begin;
        while (p < end_ && !IsBlankByte(*p)) ++p;
        word = std::string_view(begin, size_t(p - begin));
        at_ = p;
        return true;
    }
    // The next word where it is a ShortDecimal, read as it is passed over;
    // false (nothing taken but blanks) where it is none.
    bool NextShortDecimal(float& value) {
        SkipBlanks();
        float read = 0;
        const char* const after = filterkit::ShortDecimal(at_, end_, read);
        // The number must fill the whole word. For "1.5x" this returns false with at_ still on the
        // "1", so the caller can read the same word again in another way.
        if (!after || (after < end_ && !IsBlankByte(*after))) return false;
        value = read;
        at_ = after;
        return true;
    }
    bool NextQuoted(std::string_view& text) {
        // A temporary TextReader starts at the current position, and its offset is added back, so
        // both ways of reading go on from the same place.
        TextReader rest(std::string_view(at_, size_t(end_ - at_)));
        const bool found = rest.NextQuoted(text);
        at_ += rest.Offset();
        return found;
    }
    void SkipLine() {
        TextReader rest(std::string_view(at_, size_t(end_ - at_)));
        rest.SkipLine();
        at_ += rest.Offset();
    }

private:
    void SkipBlanks() {
        while (at_ < end_ && IsBlankByte(*at_)) ++at_;
    }
    // Every blank of kCSpaceAndNul is a control character or the space.
    static bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20 && kCSpaceAndNul.Has(c); }

    const char* at_;
    const char* end_;
};

// Good for one Run, since the result takes the tables out of file_. Its steps return false on
// failure and leave the message in what_ and why_.
class Reader {
public:
    Reader(std::string_view text, ReadObserver* observer) : tokens_(text), size_(text.size()), observer_(observer) {}

    // There are three outcomes: a refusal, a complete file, or a stopped read. A stopped read that
    // kept something still has ok set, so callers must look at kind to tell it from a complete
    // one.
    ReadResult Run() {
        std::string_view first;
        // A text with no body still goes through CheckHeader, so an empty file is refused for its
        // missing vertex count.
        const bool body = ReadHeader(first);
        if (!CheckHeader()) return Refused();
        Reserve();
        if (observer_) observer_->HeaderRead(file_.header);
        // CheckCounts is not run after ReadBody has failed, so the first error is the one
        // reported.
        const bool stopped = (body && !ReadBody(first)) || !CheckCounts();
        ReadResult result;
        if (stopped) {
            result = Refused();
            result.kind = ReadEnd::stopped;
            // KeepWhole can empty the facet and group tables, so it has to run before the test for
            // anything left.
            result.notes = KeepWhole();
            if (file_.vertices.empty() || file_.facets.empty() || file_.groups.empty()) {
                result.error += "\nNothing before it can be imported";
                result.notes.clear();
                return result;
            }
        }
        result.ok = true;
        result.file = std::move(file_);
        return result;
    }

private:
    Words tokens_;
    uint64_t size_;
    ReadObserver* observer_;
    GeoFile file_;
    std::string_view kind_;  // the block being read, for messages
    std::string what_, why_;
    bool marker_ = false;  // the body ended at a "##"

    ReadResult Refused() {
        ReadResult r;
        r.what = what_;
        r.error = why_;
        return r;
    }
    // Returns false so that a caller can report and leave in one return statement or inside a
    // chain of conditions.
    bool Fail(std::string what, std::string why) {
        what_ = std::move(what);
        why_ = std::move(why);
        return false;
    }
    bool ChunkFail(std::string why) {
        std::string what = "Invalid \"";
        what.append(kind_);
        what += "\" chunk found:";
        return Fail(std::move(what), std::move(why));
    }

    // ---- tokens of a block ----

    bool Token(std::string_view& token) {
        // Running out of words here is an error because a block is open; between blocks ReadBody
        // takes the same end as the normal end of the file.
        if (tokens_.NextWord(token)) return true;
        return ChunkFail("The file ends inside the chunk");
    }
    // Passes over a brace or label without checking it, so any word is accepted in that place.
    bool Skip() {
        std::string_view token;
        return Token(token);
    }
    bool Int(int32_t& value) {
        std::string_view token;
        if (!Token(token)) return false;
        if (filterkit::Int32Word(token, value)) return true;
        return ChunkFail("A whole number is expected where " + Shown(token) + " stands");
    }
    bool Real(float& value) {
        // The quick form is tried first. When it fails it has taken nothing but blanks, so Token
        // below gets the same word for the general parser.
        if (tokens_.NextShortDecimal(value)) return true;
        std::string_view token;
        if (!Token(token)) return false;
        if (filterkit::RealWord(token, value)) return true;
        return ChunkFail("A number is expected where " + Shown(token) + " stands");
    }
    bool Keyword(const char* expected, const char* missing) {
        std::string_view token;
        if (!Token(token)) return false;
        return token == expected || ChunkFail(missing);
    }

    // ---- header ----

    // Reads the "##" lines; false when the file holds nothing after them,
    // else `first` is the body's first token.
    bool ReadHeader(std::string_view& first) {
        GeoHeader& h = file_.header;
        for (int line = 0; line < kHeaderLines; ++line) {
            if (!tokens_.NextWord(first)) return false;
            if (first != "##") return true;
            std::string_view word;
            if (!tokens_.NextWord(word)) return false;
            int32_t* count = word == "Vertices"    ? &h.vertices
                             : word == "Elements"  ? &h.elements
                             : word == "Groups"    ? &h.groups
                             : word == "Materials" ? &h.materials
                             : word == "Textures"  ? &h.textures
                                                   : nullptr;
            // Only "Geo3" drops the rest of its line. Another unknown word takes nothing with it,
            // so what follows must be a "##" or it begins the body.
            if (word == "Geo3") tokens_.SkipLine();
            if (!count) continue;
            // A count that is no number becomes -1, which CheckHeader refuses for each of the
            // five. If a count is given twice, the last one holds.
            std::string_view number;
            if (!tokens_.NextWord(number)) return false;
            *count = ParseInt32(number).value_or(-1);
        }
        return tokens_.NextWord(first);
    }

    bool CountFits(int32_t count, int32_t least, uint64_t tokens) const {
        // A token takes at least one character and one blank, and the last blank may be missing,
        // hence the + 1. Two facets need 2 * 41 * 2 = 164, so a file of 163 bytes is the smallest
        // that may announce them. The lower bound is tested first, so a negative count never
        // reaches the cast.
        return count >= least && count <= MAX_COUNT && uint64_t(count) * tokens * 2 <= size_ + 1;
    }

    bool CheckHeader() {
        const GeoHeader& h = file_.header;
        if (!CountFits(h.vertices, 1, kVertexTokens))
            return Fail("Invalid amount of vertices",
                        "Missing \"## Vertices\" keyword in the begining\n or there is too musch of vertices (100.000 "
                        "is maximum)");
        if (!CountFits(h.elements, 1, kFacetTokens))
            return Fail("Invalid amount of faces",
                        "Missing \"## Elements\" keyword in the begining\n or there is too musch of elements (100.000 "
                        "is maximum)");
        if (!CountFits(h.groups, 1, kGroupTokens))
            return Fail("Invalid amount of objects",
                        "Missing \"## Groups\" keyword in the begining\n or there is too musch of objects (100.000 is "
                        "maximum)");
        // These two counts have no upper limit here, as a file may announce more than it holds;
        // Reserve caps the memory set aside for them.
        if (h.materials < 0)
            return Fail("Invalid amount of materials", "The \"## Materials\" count is negative or not a number");
        if (h.textures < 0)
            return Fail("Invalid amount of textures", "The \"## Textures\" count is negative or not a number");
        return true;
    }

    // Must follow CheckHeader: a negative count cast to size_t would ask for an enormous table.
    void Reserve() {
        const GeoHeader& h = file_.header;
        file_.vertices.reserve(size_t(h.vertices));
        file_.facets.reserve(size_t(h.elements));
        file_.groups.reserve(size_t(h.groups));
        // Announced materials and textures the file has no room for are never made.
        file_.materials.reserve(size_t(std::min<uint64_t>(uint64_t(h.materials), size_ / (2 * kMaterialTokens))));
        // For example, a file of 1000 bytes that announces 5000 textures gets room for 1000 / 12 =
        // 83.
        file_.textures.reserve(size_t(std::min<uint64_t>(uint64_t(h.textures), size_ / (2 * kTextureTokens))));
    }

    // ---- body ----

    template <typename T>
    bool Room(const std::vector<T>& table, int32_t announced, const char* header) {
        // Asked before a block is read, so one block too many stops the read instead of being
        // dropped, and no table outgrows its announced count.
        if (table.size() < size_t(announced)) return true;
        return ChunkFail("There are more of them than the header's \"## " + std::string(header) + "\" count of " +
                         std::to_string(announced));
    }

    // The token passed in is the word ReadHeader had already taken. Each turn handles one block or
    // one stray word and then fetches the next.
    bool ReadBody(std::string_view token) {
        for (;;) {
            if (token == "##") {
                marker_ = true;
                return true;
            }
            if (!ReadBlock(token)) return false;
            if (!tokens_.NextWord(token)) return true;
        }
    }

    bool ReadBlock(std::string_view keyword) {
        // Set before anything can fail, because ChunkFail names the block from it.
        kind_ = keyword;
        const GeoHeader& h = file_.header;
        if (keyword == "material")
            return Room(file_.materials, h.materials, "Materials") && ReadMaterial() &&
                   Told(Block::Material, file_.materials.size());
        if (keyword == "texture")
            return Room(file_.textures, h.textures, "Textures") && ReadTexture() &&
                   Told(Block::Texture, file_.textures.size());
        if (keyword == "vx")
            return Room(file_.vertices, h.vertices, "Vertices") && ReadVertex() &&
                   Told(Block::Vertex, file_.vertices.size());
        if (keyword == "facet")
            return Room(file_.facets, h.elements, "Elements") && ReadFacet() && Told(Block::Facet, file_.facets.size());
        if (keyword == "group")
            return Room(file_.groups, h.groups, "Groups") && ReadGroup() && Told(Block::Group, file_.groups.size());
        return true;  // a token of no block is passed over
    }

    // Comes last in each chain, so the observer hears of a block only once it is stored and the
    // count includes it. It returns true to let the chain succeed.
    bool Told(Block kind, size_t count) {
        if (observer_) observer_->BlockRead(kind, count);
        return true;
    }

    bool ReadMaterial() {
        GeoMaterial m;
        std::string_view name;
        // Order matters here: name, brace, "diffuse", three numbers and one closing word. Words
        // beyond that are left to ReadBody, which passes over those it does not know.
        if (!Token(name) || !Skip() || !Keyword("diffuse", "Missing \"diffuse\" keywords") || !Real(m.r) ||
            !Real(m.g) || !Real(m.b) || !Skip())
            return false;
        m.name = Name(name);
        file_.materials.push_back(std::move(m));
        return true;
    }

    bool ReadTexture() {
        GeoTexture t;
        std::string_view name, source, token;
        if (!Token(name) || !Skip() || !Keyword("source", "Missing \"source\" keywords")) return false;
        // The source is read as quoted text because it may hold blanks, which NextWord would
        // split.
        if (!tokens_.NextQuoted(source)) return ChunkFail("The file ends inside the chunk");
        for (;;) {
            if (!Token(token)) return false;
            if (token == "}") break;
            if (token == "color") t.flags |= TEXTURE_COLOR;
            if (token == "swrap") t.flags |= TEXTURE_SWRAP;
            if (token == "twrap") t.flags |= TEXTURE_TWRAP;
        }
        t.name = Name(name);
        t.source = Name(source);
        file_.textures.push_back(std::move(t));
        return true;
    }

    bool ReadVertex() {
        Vertex v;
        if (!Real(v.x) || !Real(v.y) || !Real(v.z)) return false;
        file_.vertices.push_back(v);
        return true;
    }

    bool Corner(int32_t& number) {
        if (!Int(number)) return false;
        // The limit is the announced count, not the vertices read so far, so a facet may stand
        // before its vertices. With 8 announced, 1 to 8 are accepted and stored as 0 to 7.
        if (number < 1 || number > file_.header.vertices)
            return ChunkFail("Vertex number " + std::to_string(number) + " is not one of the file's " +
                             std::to_string(file_.header.vertices) + " vertices");
        --number;
        return true;
    }

    // The flag bit a word of "flags { ... }" stands for, 0 for none: the
    // word's first letter picks the one it can be.
    static uint32_t FacetFlag(std::string_view token) {
        switch (token.front()) {
            case 's': return token == "shade" ? FACET_SHADE : token == "solid" ? FACET_SOLID : 0;
            case 'c': return token == "cull" ? FACET_CULL : 0;
            case 'z': return token == "zread" ? FACET_ZREAD : token == "zwrite" ? FACET_ZWRITE : 0;
            case 'a': return token == "antialias" ? FACET_ANTIALIAS : 0;
            default: return 0;
        }
    }

    bool ReadFacetFlags(GeoFacet& f, std::string_view& token) {
        // Clears the solid default, so the facet gets just the flags that are listed. The opening
        // brace passes through FacetFlag as a word that sets no bit.
        f.flags = 0;
        for (;;) {
            if (!Token(token)) return false;
            if (token == "}") return true;
            f.flags |= FacetFlag(token);
        }
    }

    bool ReadFacet() {
        GeoFacet f;
        std::string_view token, name;
        // The words passed over by Skip are braces and labels; the values are told apart by
        // position alone, so this order must match the file's.
        if (!Skip() || !Skip() || !Int(f.res) || !Skip() || !Int(f.priority) || !Skip() || !Int(f.m1) || !Int(f.m2) ||
            !Skip() || !Real(f.t1) || !Real(f.t2) || !Skip() || !Token(name) || !Token(token))
            return false;
        f.material = Name(name);
        // The texture is optional. Without one, this token is already the keyword of the flags and
        // must not be read again.
        if (token.front() == 't') {
            if (!Token(name) || !Token(token)) return false;
            f.texture = Name(name);
        }
        if (!ReadFacetFlags(f, token) || !Token(token)) return false;  // token: the corners' keyword, or userprops
        // With userprops, its value and then the corners' keyword still have to be taken; without
        // it, the token is that keyword already. The value is compared with its quotes, and
        // another value leaves the flag false.
        if (token.front() == 'u') {
            if (!Token(token)) return false;
            f.userprops = token == "\"shade=false\"";
            if (!Skip()) return false;
        }
        for (int32_t& corner : f.vertex)
            if (!Corner(corner)) return false;
        if (!Skip() || !Real(f.s[0]) || !Real(f.s[1]) || !Real(f.s[2])) return false;
        if (!Skip() || !Real(f.t[0]) || !Real(f.t[1]) || !Real(f.t[2])) return false;
        if (!Token(token)) return false;
        if (token.front() != 'n') return ChunkFail("Missing \"normals\" keyword");
        if (!Skip()) return false;
        for (float& n : f.normal)
            if (!Real(n)) return false;
        // Takes the two closing words. The facet is stored only after them, so one cut off at its
        // end is not kept.
        if (!Skip() || !Skip()) return false;
        file_.facets.push_back(std::move(f));
        return true;
    }

    bool ReadGroup() {
        GeoGroup g;
        std::string_view name, token;
        if (!Token(name) || !Skip() || !Keyword("patch", "Missing \"patch\" keywords")) return false;
        for (;;) {
            if (!Token(token)) return false;
            if (token == "}") break;
            int32_t number = 0;
            if (!filterkit::Int32Word(token, number))
                return ChunkFail("A facet number is expected where " + Shown(token) + " stands");
            // Checked against the announced count, so a group may name facets that come later.
            // Repeated numbers are kept, and a group with no numbers is accepted.
            if (number < 1 || number > file_.header.elements)
                return ChunkFail("Facet number " + std::to_string(number) + " is not one of the file's " +
                                 std::to_string(file_.header.elements) + " elements");
            g.facets.push_back(number - 1);
        }
        g.name = Name(name);
        file_.groups.push_back(std::move(g));
        return true;
    }

    // ---- after the body ----

    bool Complete(size_t read, int32_t announced, const char* what) {
        // Room has already stopped any surplus, so a difference here means too few.
        if (read == size_t(announced)) return true;
        return Fail("The file is incomplete", "Only " + std::to_string(read) + " of the " + std::to_string(announced) +
                                                  " " + what + " its header announces were found");
    }

    // Materials and textures may be fewer than announced: the spare entries
    // stay unused.
    bool CheckCounts() {
        const GeoHeader& h = file_.header;
        if (!Complete(file_.vertices.size(), h.vertices, "vertices") ||
            !Complete(file_.facets.size(), h.elements, "elements"))
            return false;
        // A file that ends its body with "##" may hold fewer groups than announced, as long as it
        // has one.
        if (marker_ && !file_.groups.empty()) return true;
        return Complete(file_.groups.size(), h.groups, "groups");
    }

    // After a stop: leaves out the facets that name a vertex not read and
    // the groups that name a facet not read or left out; answers what was
    // left out.
    std::vector<std::string> KeepWhole() {
        std::vector<std::string> notes;
        const size_t announced = size_t(file_.header.groups);
        if (file_.groups.size() < announced)
            notes.push_back(std::to_string(announced - file_.groups.size()) + " of the " + std::to_string(announced) +
                            " groups the header announces were not read");
        // Maps old facet numbers to new ones, with -1 for those left out. If facet 1 of five is
        // dropped, the map is 0, -1, 1, 2, 3: a group of 0 and 2 becomes 0 and 1, while a group
        // naming 1 goes.
        std::vector<int32_t> renumbered(file_.facets.size(), -1);
        std::vector<GeoFacet> facets;
        for (size_t i = 0; i < file_.facets.size(); ++i) {
            const GeoFacet& f = file_.facets[i];
            bool whole = true;
            // Vertices are stored in file order and none is removed, so the corner numbers stay
            // right and comparing with the table's size is enough.
            for (int32_t v : f.vertex) whole = whole && size_t(v) < file_.vertices.size();
            if (!whole) continue;
            renumbered[i] = int32_t(facets.size());
            facets.push_back(f);
        }
        std::vector<GeoGroup> groups;
        for (GeoGroup& g : file_.groups) {
            bool whole = true;
            for (int32_t& facet : g.facets) {
                // A number past the end of the map belongs to a facet that was announced but never
                // read; it counts as left out.
                facet = size_t(facet) < renumbered.size() ? renumbered[size_t(facet)] : -1;
                whole = whole && facet >= 0;
            }
            // A group without facets passes as whole and is kept.
            if (whole)
                groups.push_back(std::move(g));
            else
                notes.push_back("the group " + Shown(g.name) + ", whose facets were not all read");
        }
        file_.facets = std::move(facets);
        file_.groups = std::move(groups);
        return notes;
    }
};

}  // namespace

// The bytes are viewed in place and must last for the call. The result holds its own strings and
// tables, so they may be freed afterwards.
ReadResult ReadGeoFile(std::span<const uint8_t> bytes, ReadObserver* observer) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Reader(text, observer).Run();
}

}  // namespace geo
