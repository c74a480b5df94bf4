/*
 * Turns VRML text into a graph of nodes that the scene owns. LoadFromBuffer walks the bytes with
 * one cursor, Position, and hands each top-level token to ParseNode, which makes Shapes and
 * Transforms through CreateNode. CreateNode calls the ReadBody of the new node, and that body
 * pulls its own tokens from the same cursor, making the nodes inside it on the way. So the order
 * of the reads is the grammar: whatever a body consumes is gone for its caller, and a body that
 * stops early leaves its caller in the middle of the text. AtEnd describes the latest token alone
 * and has to be looked at before the next one is read.
 */
#include "assets/VRML.h"

#include "platform/Files.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <limits>

namespace {

const char* const NoticeCaption = "Mirvolan";

// Zero is not a blank. ReadChar gives zero past the end of the data, and that is what stops the
// blank-skipping loop in ReadToken.
bool IsBlank(uint8_t c) {
    return c == 32 || c == 8 || c == 9 || c == 13 || c == 10;
}

// The file's name without its folders and extension.
std::string BaseName(const std::string& fileName) {
    size_t slash = fileName.find_last_of("\\/");
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Only the last extension goes: "models/ship.v2.wrl" becomes "ship.v2", which the constructor
    // stores as "SHIP.V2".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

} // namespace

// ---------------------------------------------------------------- scene

TVRMLScene::TVRMLScene(const std::string& FileName) {
    // Set before loading, so a scene whose file is missing still has its name.
    Name = platform::UpperCase(BaseName(FileName));
    LoadFromFile(FileName);
}

void TVRMLScene::LoadFromFile(const std::string& FileName) {
    // A model that is not there is a model without components, not an error.
    if (!platform::ResolvePath(FileName)) return;
    std::vector<uint8_t> data;
    if (!platform::ReadWholeFile(FileName, data))
        throw platform::EInOutError("Cannot read the file " + platform::ShownPath(FileName));
    LoadFromBuffer(std::move(data));
}

// Adds to TopLevel and AllNodes without emptying them first, so nodes from an earlier load stay
// and keep their claim on their DEF names.
void TVRMLScene::LoadFromBuffer(std::vector<uint8_t> data) {
    // Position runs a little past Size at the end of the data; keep both far from the Integer limit.
    if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2))
        throw platform::EInOutError("Model file too large");
    Buffer = std::move(data);
    Size = static_cast<int32_t>(Buffer.size());
    Position = 0;
    AtEnd = false;
    while (Position < Size) {
        std::string token = NextToken();
        // Blanks or a comment after the last node still pass the loop condition, but the token
        // read then is the end mark. A zero byte where a token should begin stops the load here
        // too.
        if (AtEnd) break;
        // Tokens that begin no known node are dropped one at a time. For "Group { children [ Shape
        // { } ] }" the first four give none, then the Shape is parsed and becomes a top-level node
        // itself.
        if (TVRMLBaseNode* node = ParseNode(token)) TopLevel.push_back(node);
    }
    // The nodes hold copies of their text and numbers, so the bytes can go as soon as parsing is
    // over.
    Buffer.clear();
    Buffer.shrink_to_fit();
    Size = 0;
    Position = 0;
}

// CreateNode files a node before reading its body, so a name can be found while its node is still
// being filled. The empty name finds the first node made without a DEF.
TVRMLBaseNode* TVRMLScene::FindDEF(const std::string& name) const {
    auto found = firstByName_.find(name);
    return found == firstByName_.end() ? nullptr : found->second;
}

void TVRMLScene::Unsupported(const std::string& text) const {
    platform::Notifier().Notice(NoticeCaption, text);
}

// ---------------------------------------------------------------- tokens

uint8_t TVRMLScene::ReadChar() {
    uint8_t c = (Position >= 0 && Position < Size) ? Buffer[static_cast<size_t>(Position)] : 0;
    // Moves on even past the end, so that one UnreadChar always undoes one ReadChar: with Size 5,
    // a read at 5 gives zero and leaves Position at 6.
    ++Position;
    return c;
}

void TVRMLScene::UnreadChar() {
    if (Position > 0) --Position;
}

std::string TVRMLScene::ReadToken() {
    // Cleared for each token; only a zero met where a token should begin sets it again. A word or
    // string cut off by the end of the data is still returned as a token.
    AtEnd = false;
    uint8_t c = ReadChar();
    while (IsBlank(c)) c = ReadChar();
    std::string token;
    if (c == '#') {
        // Comments and strings run to the real end of the data at most; a zero
        // byte inside them is only a character.
        token += '#';
        while (Position < Size) {
            c = ReadChar();
            if (c == 13 || c == 10) break;
            token += static_cast<char>(c);
        }
    } else if (c == '"') {
        // The quotes are not kept, and a line end closes a string that lacks its second quote.
        // There are no escapes: a backslash is an ordinary character.
        while (Position < Size) {
            c = ReadChar();
            if (c == '"' || c == 13 || c == 10) break;
            token += static_cast<char>(c);
        }
    } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',') {
        token += static_cast<char>(c);
    } else if (c == 0) {
        AtEnd = true;
    } else {
        token += static_cast<char>(c);
        for (;;) {
            c = ReadChar();
            // Only a blank, a comma or a zero ends a word. Brackets and braces stand alone only at
            // the start of a token, so "point [" is two tokens while "point[" is one word that
            // matches no field.
            if (IsBlank(c) || c == 0) break;
            if (c == ',') {
                // The comma is a token of its own and has to be read again: "1,2" gives "1", ","
                // and "2". The blank that ends a word is simply used up.
                UnreadChar();
                break;
            }
            token += static_cast<char>(c);
        }
    }
    return token;
}

std::string TVRMLScene::NextToken() {
    for (;;) {
        std::string token = ReadToken();
        if (AtEnd || token.empty() || token[0] != '#') return token;
    }
}

// Splits what follows a field name: "DEF M Material" gives M and Material, "USE M" gives M and the
// type "USE", and a plain "Material" gives an empty name. Callers that do not test for "USE" treat
// it as a type they don't know.
void TVRMLScene::ReadNodeHeader(std::string& name, std::string& type) {
    std::string token = NextToken();
    if (token == "DEF") {
        name = NextToken();
        type = NextToken();
    } else if (token == "USE") {
        name = NextToken();
        type = "USE";
    } else {
        name.clear();
        type = token;
    }
}

// The first token comes from the caller, which had to read it to see whether its list or the data
// was over. Nodes made here get no parent.
TVRMLBaseNode* TVRMLScene::ParseNode(const std::string& first) {
    std::string name, type = first;
    if (first == "DEF") {
        name = NextToken();
        type = NextToken();
    }
    if (type == "Shape") return CreateNode<TVRMLShapeNode>(nullptr, name);
    // With MaxNesting Transforms already open, the next one gives none and its words are then read
    // as entries of the Transform around it. Shapes need no such count, since their bodies never
    // come back to ParseNode.
    if (type == "Transform" && Nesting < MaxNesting) {
        // Raised before CreateNode because that call reads the whole body, inner Transforms
        // included.
        ++Nesting;
        TVRMLBaseNode* node = CreateNode<TVRMLTransformNode>(nullptr, name);
        --Nesting;
        return node;
    }
    return nullptr;
}

// ---------------------------------------------------------------- values

bool TVRMLScene::ReadBool(uint8_t& value) {
    // The token is used up even when it is neither word; nothing puts it back. The match is
    // case-sensitive.
    std::string token = NextToken();
    if (token == "TRUE") {
        value = 1;
        return true;
    }
    if (token == "FALSE") {
        value = 0;
        return true;
    }
    return false;
}

bool TVRMLScene::ReadDouble(double& value) {
    return platform::TryStrToFloat(NextToken(), value);
}

namespace {

// A bracketed list: the first token must be "[" (consumed even when it is
// not); then elements until "]", each begun by one token that readOne takes
// (reading more if the element needs them), a "," after an element skipped.
template <class T, class ReadOne> bool ReadList(TVRMLScene& scene, std::vector<T>& value, ReadOne readOne) {
    if (scene.NextToken() != "[") return false;
    // Filled apart from the caller's list, which is replaced only once "]" is reached. A missing
    // "[" or a word that is no number leaves the old contents alone.
    std::vector<T> values;
    std::string token = scene.NextToken();
    while (token != "]") {
        // An unfinished list meets the empty token, which is no number.
        values.push_back(readOne(token));
        token = scene.NextToken();
        // Commas are optional between elements and may stand before "]". For triples, "[ 1 0 0, 0
        // 1 0 ]" gives two elements: readOne gets "1" and reads "0 0" itself, the comma is
        // skipped, and "0" starts the second. A comma inside a triple would be taken for a number.
        if (token == ",") token = scene.NextToken();
    }
    value = std::move(values);
    return true;
}

// N numbers, the first from a token already read.
template <size_t N> std::array<double, N> ReadNumbers(TVRMLScene& scene, const std::string& first) {
    std::array<double, N> v{};
    v[0] = platform::StrToFloat(first);
    for (size_t i = 1; i < N; ++i) v[i] = platform::StrToFloat(scene.NextToken());
    return v;
}

} // namespace

bool TVRMLScene::ReadIntArray(TIntArray& value) {
    return ReadList(*this, value, [](const std::string& token) { return platform::StrToInt(token); });
}

bool TVRMLScene::ReadVec3Array(TCoordArray& value) {
    return ReadList(*this, value, [this](const std::string& token) { return ReadNumbers<3>(*this, token); });
}

bool TVRMLScene::ReadVec2Array(TPointArray& value) {
    return ReadList(*this, value, [this](const std::string& token) { return ReadNumbers<2>(*this, token); });
}

bool TVRMLScene::ReadString(std::string& value) {
    // Any token will do, quoted or not, which is why this reader never reports false.
    value = NextToken();
    return true;
}

// ---------------------------------------------------------------- node bodies
//
// Each body begins with "{" or is not read at all. A field a node does not know
// ends its body early: the rest is read by the level above as fields or nodes
// of its own, which is how unknown wrappers such as Group are seen through.

namespace {

// Reads the next field name; false at "}" or the end of the data.
bool NextField(TVRMLScene& scene, std::string& field) {
    field = scene.NextToken();
    return field != "}" && !scene.AtEnd;
}

void ReadColour(TVRMLScene& scene, std::array<double, 3>& colour) {
    // Three bare numbers without brackets, written straight into the node's field.
    for (double& c : colour) c = platform::StrToFloat(scene.NextToken());
}

// The body of a node that holds one list under one field name. A list that
// does not begin with "[" leaves the field empty; the node goes on.
template <class List>
void ReadListNodeBody(TVRMLScene& scene, const char* name, List& list, bool (TVRMLScene::*read)(List&)) {
    if (scene.NextToken() != "{") return;
    std::string field;
    while (NextField(scene, field)) {
        // The word just read is not put back, so the level above goes on with the token after it.
        if (field != name) return;
        // A failed read leaves the list untouched, so a list from an earlier field of the same
        // name has to be cleared here.
        if (!(scene.*read)(list)) list.clear();
    }
}

} // namespace

void TVRMLTransformNode::ReadBody() {
    if (Scene->NextToken() != "{") return;
    std::string field;
    while (NextField(*Scene, field)) {
        // Unlike the other bodies, this one goes on after an unknown word. "translation 0 1 0"
        // simply takes four rounds of the loop, one for each token.
        if (field != "children") continue; // its own transformation is not applied
        Scene->NextToken();                // the "[", whatever it is
        // A second "children" starts a new list; the nodes of the first remain in AllNodes.
        Children.emplace();
        std::string token = Scene->NextToken();
        // The end of the data gives an empty token, which never equals "]"; without the AtEnd test
        // the loop would go on pushing empty entries.
        while (token != "]" && !Scene->AtEnd) {
            TVRMLBaseNode* node = Scene->ParseNode(token);
            // None is pushed as well, so users of Children must expect null entries. A Group
            // around a Shape leaves four of them, for "Group", "{", "children" and "[", before the
            // Shape.
            Children->push_back(node);
            token = Scene->NextToken();
            if (token == ",") token = Scene->NextToken();
        }
    }
}

void TVRMLShapeNode::ReadBody() {
    if (Scene->NextToken() != "{") return;
    std::string field, name, type;
    while (NextField(*Scene, field)) {
        if (field == "appearance") {
            Scene->ReadNodeHeader(name, type);
            if (type != "Appearance") return;
            // If the Appearance stopped early at a word it does not know, the loop here carries on
            // inside its remains. The next word is then seldom a Shape field, so the Shape ends
            // too and a geometry written after that point is not attached to it.
            Appearance = Scene->CreateNode<TVRMLAppearanceNode>(this, name);
        } else if (field == "geometry") {
            Scene->ReadNodeHeader(name, type);
            if (type == "IndexedFaceSet") {
                Geometry = Scene->CreateNode<TVRMLIndexedFaceSetNode>(this, name);
            } else {
                static const char* const primitives[] = {"Box",           "Cone",      "Cylinder",
                                                         "ElevationGrid", "Extrusion", "IndexedLineSet",
                                                         "PointSet",      "Sphere",    "Text"};
                for (const char* p : primitives)
                    if (type == p) Scene->Unsupported("texture unsuppored");
                return;
            }
        } else {
            return;
        }
    }
}

void TVRMLAppearanceNode::ReadBody() {
    if (Scene->NextToken() != "{") return;
    std::string field, name, type;
    while (NextField(*Scene, field)) {
        if (field == "material") {
            Scene->ReadNodeHeader(name, type);
            if (type == "USE") {
                // A material used again brings the texture of the appearance it
                // was defined in. A name of any other kind of node is taken as
                // a missing one.
                auto* material = dynamic_cast<TVRMLMaterialNode*>(Scene->FindDEF(name));
                if (!material) return;
                Material = material;
                auto* owner = dynamic_cast<TVRMLAppearanceNode*>(material->Parent);
                // Overwrites a texture read earlier in this appearance, with none if the owner has
                // none; a "texture" field after the material still wins. Both appearances then
                // point at the same nodes, which AllNodes owns.
                Texture = owner ? owner->Texture : nullptr;
            } else if (type == "Material") {
                Material = Scene->CreateNode<TVRMLMaterialNode>(this, name);
            } else {
                return;
            }
        } else if (field == "texture") {
            Scene->ReadNodeHeader(name, type);
            if (type == "ImageTexture") {
                Texture = Scene->CreateNode<TVRMLImageTextureNode>(this, name);
            } else {
                if (type == "MovieTexture") Scene->Unsupported("MovieTexture unsuppored");
                if (type == "PixelTexture") Scene->Unsupported("PixelTexture unsuppored");
                return;
            }
        } else {
            if (field == "textureTransform") Scene->Unsupported("textureTransform unsuppored");
            return;
        }
    }
}

void TVRMLMaterialNode::ReadBody() {
    if (Scene->NextToken() != "{") return;
    std::string field;
    while (NextField(*Scene, field)) {
        // Numbers here go through StrToFloat, so a bad one raises and ends the load, where
        // ReadDouble would report false.
        if (field == "ambientIntensity")
            AmbientIntensity = platform::StrToFloat(Scene->NextToken());
        else if (field == "shininess")
            Shininess = platform::StrToFloat(Scene->NextToken());
        else if (field == "transparency")
            Transparency = platform::StrToFloat(Scene->NextToken());
        else if (field == "diffuseColor")
            ReadColour(*Scene, DiffuseColor);
        else if (field == "emissiveColor")
            ReadColour(*Scene, EmissiveColor);
        else if (field == "specularColor")
            ReadColour(*Scene, SpecularColor);
        else
            return;
    }
}

void TVRMLImageTextureNode::ReadBody() {
    if (Scene->NextToken() != "{") return;
    std::string field;
    while (NextField(*Scene, field)) {
        if (field == "url") {
            // Takes a single token, so the address is expected as one quoted string without a list
            // around it: "maps/hull.bmp" is stored as maps\hull.bmp.
            Scene->ReadString(Url);
            for (char& c : Url)
                if (c == '/') c = '\\';
        } else if (field == "repeatS") {
            if (!Scene->ReadBool(RepeatS)) return;
        } else if (field == "repeatT") {
            if (!Scene->ReadBool(RepeatT)) return;
        } else {
            return;
        }
    }
}

void TVRMLIndexedFaceSetNode::ReadBody() {
    if (Scene->NextToken() != "{") return;
    std::string field, name, type;
    while (NextField(*Scene, field)) {
        // Stays true for the fields that hold nodes; those leave by their own return when the type
        // is not the expected one.
        bool ok = true;
        if (field == "color") {
            Scene->ReadNodeHeader(name, type);
            if (type != "Color") return;
            ColorNode = Scene->CreateNode<TVRMLColorNode>(this, name);
        } else if (field == "coord") {
            Scene->ReadNodeHeader(name, type);
            if (type != "Coordinate") return;
            CoordNode = Scene->CreateNode<TVRMLCoordinateNode>(this, name);
        } else if (field == "normal") {
            Scene->ReadNodeHeader(name, type);
            if (type != "Normal") return;
            NormalNode = Scene->CreateNode<TVRMLNormalNode>(this, name);
        } else if (field == "texCoord") {
            Scene->ReadNodeHeader(name, type);
            if (type != "TextureCoordinate") return;
            TexCoordNode = Scene->CreateNode<TVRMLTextureCoordinateNode>(this, name);
        } else if (field == "ccw") {
            ok = Scene->ReadBool(Ccw);
        } else if (field == "colorPerVertex") {
            ok = Scene->ReadBool(ColorPerVertex);
        } else if (field == "convex") {
            ok = Scene->ReadBool(Convex);
        } else if (field == "normalPerVertex") {
            ok = Scene->ReadBool(NormalPerVertex);
        } else if (field == "solid") {
            ok = Scene->ReadBool(Solid);
        } else if (field == "creaseAngle") {
            ok = Scene->ReadDouble(CreaseAngle);
        } else if (field == "colorIndex") {
            ok = Scene->ReadIntArray(ColorIndex);
        } else if (field == "coordIndex") {
            // Indices are kept as read, separators such as -1 included, and are not compared with
            // the number of points: "coord" may come later in the file, or not at all.
            ok = Scene->ReadIntArray(CoordIndex);
        } else if (field == "normalIndex") {
            ok = Scene->ReadIntArray(NormalIndex);
        } else if (field == "texCoordIndex") {
            ok = Scene->ReadIntArray(TexCoordIndex);
        } else {
            return;
        }
        // A value that is not there ends the body, but everything read before it stays in the
        // node. The list nodes below differ: they clear the list and go on.
        if (!ok) return;
    }
}

void TVRMLCoordinateNode::ReadBody() {
    ReadListNodeBody(*Scene, "point", Point, &TVRMLScene::ReadVec3Array);
}

void TVRMLNormalNode::ReadBody() {
    ReadListNodeBody(*Scene, "vector", Vector, &TVRMLScene::ReadVec3Array);
}

void TVRMLColorNode::ReadBody() {
    ReadListNodeBody(*Scene, "color", Color, &TVRMLScene::ReadVec3Array);
}

void TVRMLTextureCoordinateNode::ReadBody() {
    // Pairs instead of triples: "point [ 0 0, 1 0 ]" gives two entries.
    ReadListNodeBody(*Scene, "point", Point, &TVRMLScene::ReadVec2Array);
}
