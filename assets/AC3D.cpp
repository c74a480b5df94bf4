// Reading AC3D text files into the model tree. Only the subset the game draws
// is read: materials, the object tree, vertices and polygons. "loc" and "rot"
// are not applied and texture coordinates are dropped, so an AC3D model is
// drawn untextured with face normals, its vertices as they stand.
#include "assets/ACUtility.h"
#include "frame/Logger.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <cfloat>
#include <cmath>
#include <string_view>

namespace {

// Corner fields and material positions are 16-bit.
constexpr int32_t MaxIndex = 32767;
// Kid blocks are read recursively; a file nested deeper than any modeller
// writes is refused before it can exhaust the stack.
constexpr int32_t MaxDepth = 100;

float ToSingle(double v) {
    if (v > FLT_MAX) return HUGE_VALF;
    if (v < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(v);
}

// The file as lines. Files written on Windows end their lines with CR LF;
// reading text drops the CR there, so it is dropped here too.
class TLines {
public:
    explicit TLines(const std::vector<uint8_t>& data)
        : text_(reinterpret_cast<const char*>(data.data()), data.size()) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The next line, or an empty one at the end of the file.
    std::string_view Next() {
        if (AtEnd()) return {};
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
    int32_t Number() const { return number_; }
    // How many lines are left at most: no list in the file can be longer.
    size_t Remaining() const { return AtEnd() ? 0 : text_.size() - pos_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int32_t number_ = 0;
};

// Splits on spaces only: a tab belongs to the word it is in.
std::string_view Word(std::string_view line, size_t& position) {
    while (position < line.size() && line[position] == ' ') ++position;
    size_t start = position;
    while (position < line.size() && line[position] != ' ') ++position;
    std::string_view word = line.substr(start, position - start);
    if (position < line.size()) ++position;
    return word;
}

double Number(std::string_view word) { return platform::StrToFloat(std::string(word)); }

// Decimal, or hexadecimal after a '$'.
int32_t Integer(std::string_view word) {
    if (!word.empty() && word[0] == '$') {
        uint32_t v = 0;
        if (word.size() < 2 || word.size() > 9) throw platform::EConvertError("'" + std::string(word) + "' is not a valid integer value");
        for (char c : word.substr(1)) {
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) throw platform::EConvertError("'" + std::string(word) + "' is not a valid integer value");
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(v);
    }
    return platform::StrToInt(std::string(word));
}

// A count that heads a list of lines: it can be no longer than the rest of the file.
int32_t Count(std::string_view word, const TLines& lines) {
    int32_t n = Integer(word);
    if (n < 0 || static_cast<size_t>(n) > lines.Remaining())
        throw platform::EConvertError("AC3D list of " + std::string(word) + " entries does not fit the file");
    return n;
}

// "0x" and the hexadecimal digits of the surface type and flags.
uint32_t SurfaceWord(std::string_view word) {
    std::string_view digits = word.size() > 2 ? word.substr(2) : std::string_view{};
    if (digits.empty() || digits.size() > 8) throw platform::EConvertError("'" + std::string(word) + "' is not a valid surface type");
    uint32_t v = 0;
    for (char c : digits) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) throw platform::EConvertError("'" + std::string(word) + "' is not a valid surface type");
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

void ReadMaterial(std::string_view line, size_t position, TACMaterial& m) {
    m.Name = std::string(Word(line, position));
    auto colour = [&](std::array<float, 4>& c) {
        for (int i = 0; i < 3; ++i) c[i] = ToSingle(Number(Word(line, position)));
        c[3] = 1.0f;
    };
    for (std::string_view key = Word(line, position); !key.empty(); key = Word(line, position)) {
        if (key == "rgb")
            colour(m.RgbColour);
        else if (key == "amb")
            colour(m.DrawColour); // the ambient colour is the one that is drawn
        else if (key == "emis")
            colour(m.Emissive);
        else if (key == "spec")
            colour(m.Specular);
        else if (key == "shi")
            m.Shininess = ToSingle(Number(Word(line, position)));
        else if (key == "trans")
            m.Alpha = ToSingle(1.0 - Number(Word(line, position)));
    }
}

class TAC3DReader {
public:
    TAC3DReader(TMesh& mesh, TLines& lines, size_t fileSize)
        : mesh_(mesh), lines_(lines), polygonBudget_(fileSize) {}

    // One object block, from the line after its "OBJECT" line (a kid's block
    // starts with its own "OBJECT" line, which is passed over) through its kids.
    std::unique_ptr<TACObject> ReadObject(int32_t depth) {
        if (depth > MaxDepth) throw platform::EConvertError("AC3D objects nested too deep");
        auto object = std::make_unique<TACObject>(&mesh_);
        object->Slot = -1;
        int32_t declared = 0; // polygons that "numsurf" made room for
        int32_t current = -1; // the polygon the last "SURF" made current; -1 none
        bool currentDropped = false;
        int32_t dropped = 0;
        int32_t kids = 0;
        while (!lines_.AtEnd()) {
            std::string_view line = lines_.Next();
            size_t position = 0;
            std::string_view key = Word(line, position);
            if (key == "name") {
                object->Name = std::string(Word(line, position));
            } else if (key == "numvert") {
                int32_t n = Count(Word(line, position), lines_);
                object->Vertices = std::make_shared<std::vector<TVertex3>>();
                object->Vertices->reserve(static_cast<size_t>(n));
                for (int32_t i = 0; i < n; ++i) {
                    std::string_view v = lines_.Next();
                    size_t p = 0;
                    TVertex3 vertex;
                    for (int a = 0; a < 3; ++a) vertex[a] = ToSingle(Number(Word(v, p)));
                    mesh_.WidenBox(vertex[0], vertex[1], vertex[2]);
                    object->Vertices->push_back(vertex);
                }
            } else if (key == "numsurf") {
                declared = Count(Word(line, position), lines_);
                // Declared polygons take memory even when the file never
                // writes them, so all the counts together can be no more than
                // the file's size: a small file of many objects must not make
                // the reader hold gigabytes of empty polygons.
                if (static_cast<size_t>(declared) > polygonBudget_)
                    throw platform::EConvertError("AC3D polygon counts of " + mesh_.Name +
                                                  " do not fit the file");
                polygonBudget_ -= static_cast<size_t>(declared);
                object->Surfaces.assign(static_cast<size_t>(declared), TACSurface{});
                current = -1;
            } else if (key == "SURF") {
                uint32_t v = SurfaceWord(Word(line, position));
                ++current;
                // A polygon beyond what "numsurf" declared has no place: it and
                // its lines are dropped.
                currentDropped = current >= declared;
                if (currentDropped) {
                    ++dropped;
                } else {
                    TACSurface& s = object->Surfaces[static_cast<size_t>(current)];
                    s.Kind = static_cast<uint8_t>(v & 15);
                    s.Flags = static_cast<uint8_t>((v >> 4) & 15);
                }
            } else if (key == "mat") {
                int32_t m = Integer(Word(line, position));
                if (current < 0) {
                    ++dropped; // no polygon to give it to
                } else if (!currentDropped) {
                    int64_t material = int64_t(m) + 1;
                    object->Surfaces[static_cast<size_t>(current)].Material =
                        (material >= 0 && material <= MaxIndex) ? static_cast<int16_t>(material) : 0;
                }
            } else if (key == "refs") {
                int32_t n = Count(Word(line, position), lines_);
                std::vector<TACRef> refs;
                refs.reserve(static_cast<size_t>(n));
                for (int32_t i = 0; i < n; ++i) {
                    std::string_view r = lines_.Next();
                    size_t p = 0;
                    int32_t vertex = Integer(Word(r, p));
                    Number(Word(r, p)); // u and v: read, and dropped
                    Number(Word(r, p));
                    TACRef ref;
                    ref.Vertex = static_cast<int16_t>(vertex >= 0 && vertex <= MaxIndex ? vertex : -1);
                    refs.push_back(ref);
                }
                if (current < 0) {
                    ++dropped;
                } else if (!currentDropped) {
                    object->Surfaces[static_cast<size_t>(current)].Refs = std::move(refs);
                }
            } else if (key == "kids") {
                kids = Integer(Word(line, position));
                break;
            }
            // "OBJECT", "data", "texture", "texrep", "rot", "loc", "url", "crease"
            // and anything else: nothing the game draws.
        }
        dropped += DropBadCorners(*object);
        if (dropped > 0)
            LoggerWin().Log(platform::Format("AC3D object %s of %s: %d surfaces that did not fit were dropped.",
                                             object->Name.empty() ? "(unnamed)" : object->Name.c_str(),
                                             mesh_.Name.c_str(), dropped),
                            1);
        for (int32_t i = 0; i < kids && !lines_.AtEnd(); ++i) object->AddKid(ReadObject(depth + 1));
        return object;
    }

private:
    // Polygons naming a vertex the object does not have (or more corners than
    // a polygon may hold) would be read outside the vertex list when drawn.
    static int32_t DropBadCorners(TACObject& object) {
        int32_t vertices = object.VertexCount();
        size_t before = object.Surfaces.size();
        std::erase_if(object.Surfaces, [vertices](const TACSurface& s) {
            if (s.Refs.size() > static_cast<size_t>(MaxIndex)) return true;
            for (const TACRef& r : s.Refs)
                if (r.Vertex < 0 || r.Vertex >= vertices) return true;
            return false;
        });
        return static_cast<int32_t>(before - object.Surfaces.size());
    }

    TMesh& mesh_;
    TLines& lines_;
    size_t polygonBudget_; // polygons the "numsurf" lines still to come may declare
};

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

} // namespace

void TMesh::LoadAC3D(const std::string& FileName) {
    std::vector<uint8_t> data;
    if (!platform::ReadWholeFile(FileName, data))
        throw platform::EInOutError("Cannot read the model file " + platform::ShownPath(FileName));
    ReadAC3D(data, FileName);
}

void TMesh::ReadAC3D(const std::vector<uint8_t>& data, const std::string& FileName) {
    // The name is known before the objects, so that their warnings can say
    // which model they belong to.
    Name = platform::UpperCase(BaseName(FileName));
    TLines lines(data);
    lines.Next(); // the header line is not examined
    TAC3DReader reader(*this, lines, data.size());
    int32_t strayLines = 0, firstStray = 0;
    while (!lines.AtEnd()) {
        std::string_view line = lines.Next();
        size_t position = 0;
        std::string_view key = Word(line, position);
        if (key == "MATERIAL") {
            auto m = std::make_unique<TACMaterial>();
            ReadMaterial(line, position, *m);
            if (Materials.size() >= static_cast<size_t>(MaxIndex))
                throw platform::EConvertError("AC3D model " + Name + " has more than 32767 materials");
            Materials.push_back(std::move(m));
        } else if (key == "OBJECT") {
            // A later top-level object replaces the one read before.
            Root = reader.ReadObject(0);
        } else {
            if (strayLines++ == 0) firstStray = lines.Number();
        }
    }
    // Blank lines at the end of a file are common: one line in the log says
    // what was passed over, instead of stopping the loading on a box for each.
    if (strayLines > 0)
        LoggerWin().Log(platform::Format("ACMesh file format error in \"%s\": %d lines that are no MATERIAL or "
                                         "OBJECT were passed over, the first at line %d.",
                                         platform::ShownPath(FileName).c_str(), strayLines, firstStray),
                        1);
    // The root's kids are the components scripts pose, entries 1 to n, as a
    // VRML model's top-level transforms are; every other object has no entry.
    if (Root) {
        int32_t k = 1;
        for (auto& kid : Root->Kids) kid->Slot = k++;
        // A material index past the file's materials names none.
        int16_t count = static_cast<int16_t>(Materials.size());
        Root->ForEachSurface([count](TACObject&, TACSurface& s) {
            if (s.Material > count) s.Material = 0;
        });
    }
}
