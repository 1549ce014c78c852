/*
 * Reads and writes .smf models as lines of text. ReadHeader checks the header alone; ReadModel
 * reads it again and then one object after another through Reader, which holds the position and
 * the first fault, so the helpers only pass false upwards. Vertex and face lines are tried in one
 * quick pass, then field by field before they are refused. WriteModel checks the objects as it
 * appends their lines, under rules that match the reader's. A fault in an object leaves an empty
 * result on either side.
 */
#include "evolution/smf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <tuple>

#include "dravel/line_reader.h"
#include "dravel/numbers.h"
#include "dravel/text_chars.h"
#include "filtercommon/number_words.h"

namespace smf {
namespace {

// The shortest lines the counts can stand for: "0,0,0,0,0,0,0,0\n", "0,0,0\n".
constexpr size_t kShortestVertexLine = 16;
constexpr size_t kShortestFaceLine = 6;

// The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
// comparison, though they count as token characters.
bool IsTokenChar(char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7F; }

bool IsToken(std::string_view s) {
    // An empty word is no token, so a blank line fails wherever a name is expected.
    if (s.empty()) return false;
    for (char c : s)
        if (!IsTokenChar(c)) return false;
    return true;
}

// A field of a line as a whole number; spaces and tabs may stand around it.
bool ParseCount(std::string_view s, uint32_t& value) {
    const std::optional<uint32_t> v = ParseUnsigned(Trim(s, kSpaceOrTab), kPlainDigits);
    // The caller's value is changed only by a field that parses.
    if (v) value = *v;
    return v.has_value();
}

// A field as a finite number, likewise.
bool ParseNumber(std::string_view s, float& value) {
    const std::optional<float> v = ParseFloat(Trim(s, kSpaceOrTab), kFiniteReal);
    if (v) value = *v;
    return v.has_value();
}

// Lines of the file, each ended by LF; the first fault met is kept.
class Reader {
public:
    // Spaces and tabs stand around a line's text; only they and line breaks
    // may follow the last object.
    explicit Reader(std::span<const uint8_t> bytes) : lines_(bytes, kSpaceOrTab) {}

    bool Ok() const { return lines_.Ok(); }
    const std::string& Error() const { return lines_.Reason(); }
    size_t Remaining() const { return lines_.Remaining(); }
    // Callers return this result as their own failure, so it has to be false.
    bool Fail(std::string_view what) { return lines_.Fail(what); }

    // The next line without its line break and the blanks around it.
    bool Next(std::string_view& line) {
        bool ended = false;
        // A fault met earlier is kept: the message about the file's end is set only while the
        // reader is still sound.
        if (!lines_.NextLine(&ended)) return lines_.Ok() && lines_.FailPastEnd("the file ends before this line");
        // The last line needs its LF too. Otherwise a file cut inside "0,1,23" could pass as one
        // ending in "0,1,2".
        if (!ended) return Fail("the line does not end");
        line = Trim(lines_.Text(), kSpaceOrTab);
        return true;
    }

    bool Literal(std::string_view expected) {
        std::string_view line;
        if (!Next(line)) return false;
        return line == expected || Fail(std::string(1, '"').append(expected).append("\" expected"));
    }

    bool TokenLine(std::string& token, const char* what) {
        std::string_view line;
        if (!Next(line)) return false;
        if (!IsToken(line)) return Fail(std::string(what) + " is not one word");
        token.assign(line);
        return true;
    }

    bool UnsignedLine(uint32_t& value) {
        std::string_view line;
        if (!Next(line)) return false;
        return ParseCount(line, value) || Fail("a whole number expected");
    }

    bool OnlyBlanksLeft() const { return lines_.OnlyBlankLinesLeft(); }

private:
    LineReader lines_;
};

// The first and last lines only have to be one word each and are not compared with anything, so
// "0,50" and "0,50.0" both pass and do not decide the dialect.
bool ReadHeaderLines(Reader& in, uint32_t& objects) {
    std::string ignored;
    return in.TokenLine(ignored, "the header's first line") && in.Literal("4") && in.UnsignedLine(objects) &&
           in.TokenLine(ignored, "the header's last line");
}

bool ReadMaterial(Reader& in, Material& m) {
    std::string_view line;
    if (!in.Next(line)) return false;
    // The sixth field takes the rest of the line, so a texture name may hold commas: after five
    // numbers, "a,b.RAW" stays one name.
    const std::vector<std::string_view> f = SplitFields(line, ',', 6);
    if (f.size() != 6 || !ParseNumber(f[0], m.diffuse) || !ParseNumber(f[1], m.specular) ||
        !ParseNumber(f[2], m.power) || !ParseCount(f[3], m.alphaFlag) || !ParseCount(f[4], m.solidFlag))
        return in.Fail("a material line of three numbers, two flags and a texture expected");
    const std::string_view texture = Trim(f[5], kSpaceOrTab);
    if (!IsToken(texture)) return in.Fail("the material's texture is not one word");
    m.texture.assign(texture);
    return true;
}

// SplitFields(line, separator, Limit) into `parts`, without a list of its
// own: returns the number of fields.
template <size_t Limit>
size_t SplitInto(std::string_view line, char separator, std::array<std::string_view, Limit>& parts) {
    size_t n = 0;
    // Stops one short of Limit, so the last part keeps the rest with its separators: Limit 4
    // splits "1,2,3,4,5" into "1", "2", "3" and "4,5". An empty line gives one empty part.
    while (n + 1 < Limit) {
        const size_t at = line.find(separator);
        if (at == std::string_view::npos) break;
        parts[n++] = line.substr(0, at);
        line.remove_prefix(at + 1);
    }
    parts[n++] = line;
    return n;
}

// Passes over the spaces and tabs at p.
const char* SkipSpaces(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    return p;
}

// A line of `count` fields separated by ',', each a finite number between
// spaces and tabs, read in one pass (a plain decimal as it is passed over,
// another through FiniteRealWord); false (the line then goes through the
// fields' own reading) where a field is not one or the line does not hold
// `count`.
bool NumberFields(std::string_view line, float* values, size_t count) {
    const char* p = line.data();
    const char* const end = p + line.size();
    for (size_t k = 0; k < count; ++k) {
        const char* const field = SkipSpaces(p, end);
        // The last field runs to the end of the line, so a surplus number stays inside it and
        // makes it fail instead of being dropped.
        const char* const last = k + 1 < count ? std::find(field, end, ',') : end;
        p = filterkit::ShortDecimal(field, last, values[k]);
        // A null p means the field was not taken as a short decimal; otherwise something other
        // than blanks follows the number. In both cases the whole field is tried once more as a
        // general number.
        if (!p || SkipSpaces(p, last) != last) {
            const std::string_view text = Trim(std::string_view(field, size_t(last - field)), kSpaceOrTab);
            if (!filterkit::FiniteRealWord(text, values[k])) return false;
        }
        if (k + 1 < count) {
            // No comma was found though fields are still due. Leaving here also keeps p from
            // stepping past the end.
            if (last == end) return false;
            p = last + 1;
        }
    }
    return true;
}

// The same for fields of plain digits (PlainDigitsWord).
bool DigitFields(std::string_view line, uint32_t* values, size_t count) {
    const char* p = line.data();
    const char* const end = p + line.size();
    for (size_t k = 0; k < count; ++k) {
        p = SkipSpaces(p, end);
        // The scan below needs one comparison per character: one below '0' wraps to a large
        // unsigned number and fails like one above '9'.
        const char* const digits = p;
        while (p < end && unsigned(*p - '0') < 10) ++p;
        if (!filterkit::PlainDigitsWord(std::string_view(digits, size_t(p - digits)), values[k])) return false;
        p = SkipSpaces(p, end);
        if (k + 1 < count) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    // Anything left over, such as a fourth index, refuses the line.
    return p == end;
}

bool ReadVertex(Reader& in, Vertex& v) {
    std::string_view line;
    if (!in.Next(line)) return false;
    // On false some values may already be set. That does no harm: the loop below sets all eight
    // again or the line is refused.
    if (NumberFields(line, v.data(), v.size())) return true;
    // One slot more than the line may have, so a ninth field shows up as a count of 9.
    std::array<std::string_view, 9> f;
    bool ok = SplitInto(line, ',', f) == 8;
    for (size_t k = 0; ok && k < 8; ++k) ok = ParseNumber(f[k], v[k]);
    return ok || in.Fail("a vertex line of eight numbers expected");
}

bool ReadFace(Reader& in, Face& face, size_t vertices) {
    std::string_view line;
    if (!in.Next(line)) return false;
    if (!DigitFields(line, face.data(), face.size())) {
        std::array<std::string_view, 4> f;
        bool ok = SplitInto(line, ',', f) == 3;
        for (size_t k = 0; ok && k < 3; ++k) ok = ParseCount(f[k], face[k]);
        if (!ok) return in.Fail("a face line of three vertex indices expected");
    }
    // Both ways of reading end in this check. With 4 vertices, 3 is the last index allowed.
    // BuildSceneObject relies on it when it looks up u and v.
    for (uint32_t i : face)
        if (i >= vertices)
            return in.Fail("the face uses vertex " + std::to_string(i) + " of " + std::to_string(vertices));
    return true;
}

// Takes the lines in file order: name, a number that is ignored, "1", the counts, the material,
// the vertices, the faces. kEvo2 adds "v1" before the material and a texture line after it. A file
// read in the wrong dialect fails early: "v1" is no material line, and a material line is not
// "v1".
bool ReadObject(Reader& in, Dialect dialect, Object& o) {
    uint32_t ignored = 0;
    std::string_view line;
    if (!in.TokenLine(o.name, "the object name") || !in.UnsignedLine(ignored) || !in.Literal("1") || !in.Next(line))
        return false;
    // Limit 5 for four fields, so that a fifth is noticed.
    const std::vector<std::string_view> counts = SplitFields(line, ',', 5);
    uint32_t vertices = 0, faces = 0;
    if (counts.size() != 4 || !ParseCount(counts[0], vertices) || Trim(counts[1], kSpaceOrTab) != "1" ||
        !ParseCount(counts[2], faces) || Trim(counts[3], kSpaceOrTab) != "0")
        return in.Fail("\"vertices,1,faces,0\" expected");
    if (dialect == kEvo2 && !in.Literal("v1")) return false;
    if (!ReadMaterial(in, o.material)) return false;
    if (dialect == kEvo2 && !in.TokenLine(o.textureLine, "the texture line")) return false;
    // Checked before memory is taken, so a false count cannot ask for a huge block: 160 bytes left
    // allow at most 10 vertices. Dividing avoids the overflow a product could have.
    if (vertices > in.Remaining() / kShortestVertexLine)
        return in.Fail("the object counts more vertices than the file holds");
    o.vertices.resize(vertices);
    for (Vertex& v : o.vertices)
        if (!ReadVertex(in, v)) return false;
    // Tested only after the vertices are read, so that their bytes are not counted as room for
    // faces.
    if (faces > in.Remaining() / kShortestFaceLine) return in.Fail("the object counts more faces than the file holds");
    o.faces.resize(faces);
    for (Face& f : o.faces)
        if (!ReadFace(in, f, vertices)) return false;
    return true;
}

// The file's bytes, appended to.
using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void AppendLine(Bytes& out, std::string_view text) {
    Append(out, text);
    out.push_back('\n');
}

std::string Fixed(float v) { return FormatFixed(double(v), 6); }

// The room PutFixed takes at most: a float's 39 digits, its sign, its
// point and six decimals.
constexpr size_t kFixedRoom = 64;

// Fixed(v) written at p (kFixedRoom bytes of room), without a text of its
// own; returns its end.
char* PutFixed(char* p, float v) {
    // std::to_chars does not follow the locale, so the decimal point is always '.'; a ',' would
    // split the number into two fields. 0.5 becomes "0.500000".
    const auto r = std::to_chars(p, p + kFixedRoom, double(v), std::chars_format::fixed, 6);
    if (r.ec == std::errc()) return r.ptr;
    const std::string text = Fixed(v).substr(0, kFixedRoom);
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// The face line "a,b,c\n" appended to out.
void AppendFaceLine(Bytes& out, const Face& f) {
    // Three numbers of up to 10 digits, two commas and the line break take at most 33 bytes, so
    // the conversions below have enough room.
    char buf[40];
    char* p = buf;
    for (size_t k = 0; k < f.size(); ++k) {
        if (k) *p++ = ',';
        p = std::to_chars(p, buf + sizeof buf, f[k]).ptr;
    }
    *p++ = '\n';
    Append(out, std::string_view(buf, size_t(p - buf)));
}

bool WriteObject(const Object& o, Dialect dialect, Bytes& out, std::string& error) {
    // The reader takes each of these as one word, so blanks inside are replaced: "my car" is
    // written as "my_car".
    const std::string name = Token(o.name), texture = Token(o.material.texture);
    const std::string textureLine = Token(o.textureLine);
    auto fail = [&](const char* what) {
        error = "object \"" + name + "\": " + what;
        return false;
    };
    if (name.empty()) return fail("the object has no name");
    if (texture.empty() || (dialect == kEvo2 && textureLine.empty())) return fail("the texture has no name");
    if (o.vertices.size() > std::numeric_limits<uint32_t>::max() ||
        o.faces.size() > std::numeric_limits<uint32_t>::max())
        return fail("the object has more vertices or faces than the file counts");
    const Material& m = o.material;
    // ParseNumber accepts finite numbers only, so a file with any other could not be read back.
    if (!std::isfinite(m.diffuse) || !std::isfinite(m.specular) || !std::isfinite(m.power))
        return fail("the material holds a number that is not finite");
    AppendLine(out, name);
    // ReadObject ignores the value of this line but insists on "1" in the next.
    AppendLine(out, "1");
    AppendLine(out, "1");
    AppendLine(out, FormatUInt(o.vertices.size()) + ",1," + FormatUInt(o.faces.size()) + ",0");
    if (dialect == kEvo2) AppendLine(out, "v1");
    AppendLine(out, Fixed(m.diffuse) + "," + Fixed(m.specular) + "," + Fixed(m.power) + "," + FormatUInt(m.alphaFlag) +
                        "," + FormatUInt(m.solidFlag) + "," + texture);
    if (dialect == kEvo2) AppendLine(out, textureLine);
    // Eight numbers, each with 64 bytes of room and one more for its comma or the line break: 520
    // bytes.
    char line[std::tuple_size_v<Vertex> * (kFixedRoom + 1)];
    for (const Vertex& v : o.vertices) {
        char* p = line;
        for (size_t k = 0; k < v.size(); ++k) {
            // Lines of this object are already in `out` at this point; WriteModel throws them away
            // when it sees the failure.
            if (!std::isfinite(v[k])) return fail("a vertex holds a number that is not finite");
            if (k) *p++ = ',';
            p = PutFixed(p, v[k]);
        }
        *p++ = '\n';
        Append(out, std::string_view(line, size_t(p - line)));
    }
    for (const Face& f : o.faces) {
        // The same limit as in ReadFace, so an index the reader would refuse is never written.
        for (uint32_t i : f)
            if (i >= o.vertices.size()) return fail("a face uses a vertex outside the object");
        AppendFaceLine(out, f);
    }
    return true;
}

}  // namespace

std::string Token(std::string_view text, size_t limit) {
    // The limit counts bytes, and a shorter text is taken whole. Characters are replaced and not
    // removed, so an empty result means an empty text or a limit of 0.
    std::string out(text.substr(0, limit));
    for (char& c : out)
        if (!IsTokenChar(c)) c = '_';
    return out;
}

bool ReadHeader(std::span<const uint8_t> bytes, uint32_t& objects, std::string& error) {
    Reader in(bytes);
    // The count is set before the header's last line is checked, so it may be used only after
    // true.
    if (ReadHeaderLines(in, objects)) return true;
    error = in.Error();
    return false;
}

ReadResult ReadModel(std::span<const uint8_t> bytes, Dialect dialect) {
    ReadResult r;
    Reader in(bytes);
    uint32_t count = 0;
    if (ReadHeaderLines(in, count)) {
        // The count is not compared with the file's size and no memory is taken for it. A count
        // far too high ends at the first line that is missing.
        for (uint32_t i = 0; i < count && in.Ok(); ++i) {
            Object o;
            if (ReadObject(in, dialect, o)) r.file.objects.push_back(std::move(o));
        }
        // Catches a count that is too low: with 1 in the header and two objects in the file, the
        // second one's name is left over here. It is asked only while no other fault is kept.
        if (in.Ok() && !in.OnlyBlanksLeft()) in.Fail("text after the last object");
    }
    r.ok = in.Ok();
    if (!r.ok) {
        r.error = in.Error();
        // Objects read before the fault are dropped, so a caller never gets part of a model.
        r.file = {};
    }
    return r;
}

bool WriteModel(const Model& model, Dialect dialect, std::vector<uint8_t>& bytes, std::string& error) {
    // Two objects in kEvo1 give the lines "C3DModel", "4", "2" and "0,50.0".
    const std::string header =
        "C3DModel\n4\n" + FormatUInt(model.objects.size()) + "\n0," + (dialect == kEvo2 ? "50" : "50.0") + "\n";
    if (model.objects.size() > std::numeric_limits<uint32_t>::max()) {
        error = "the scene has more objects than the file counts";
        return false;
    }
    // Room for the usual lines, taken once: a vertex line of eight numbers
    // of a few digits, a face line of three numbers.  The lines go straight
    // into the file's bytes.
    size_t room = header.size();
    // An estimate and no limit: 100 vertices and 50 faces reserve 256 + 8000 + 1200 bytes, and
    // longer lines only make the vector grow.
    for (const Object& o : model.objects) room += 256 + o.vertices.size() * 80 + o.faces.size() * 24;
    bytes.clear();
    bytes.reserve(room);
    Append(bytes, header);
    for (const Object& o : model.objects)
        if (!WriteObject(o, dialect, bytes, error)) {
            // Drops the header and the objects already written, so that half a model cannot be
            // saved.
            bytes.clear();
            return false;
        }
    return true;
}

}  // namespace smf
