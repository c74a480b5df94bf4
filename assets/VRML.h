#pragma once
// The reader of the VRML 2.0 subset our models are written in: top-level
// Transforms whose children are Shapes with an Appearance (Material,
// ImageTexture) and an IndexedFaceSet with its Coordinate, Normal, Color and
// TextureCoordinate nodes. Everything else is passed over. The scene lives only
// while a model is built from it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using TIntArray = std::vector<int32_t>;
using TCoordArray = std::vector<std::array<double, 3>>;
using TPointArray = std::vector<std::array<double, 2>>;

class TVRMLScene;

class TVRMLBaseNode {
public:
    TVRMLBaseNode(TVRMLScene* scene, TVRMLBaseNode* parent, std::string name)
        : Parent(parent), Scene(scene), Name(std::move(name)) {}
    virtual ~TVRMLBaseNode() = default;

    TVRMLBaseNode* Parent; // the node whose field holds this one; none for Shapes and Transforms
    TVRMLScene* Scene;
    std::string Name; // the DEF name, empty when none
};

class TVRMLTransformNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    // Entries in file order, each a node or none; absent until "children" is read.
    std::optional<std::vector<TVRMLBaseNode*>> Children;
};

class TVRMLMaterialNode;
class TVRMLImageTextureNode;
class TVRMLIndexedFaceSetNode;

class TVRMLAppearanceNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    TVRMLMaterialNode* Material = nullptr;
    TVRMLImageTextureNode* Texture = nullptr;
};

class TVRMLShapeNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    TVRMLAppearanceNode* Appearance = nullptr;
    TVRMLIndexedFaceSetNode* Geometry = nullptr;
};

// Fields stay 0 until read: our models write every value they mean.
class TVRMLMaterialNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    double AmbientIntensity = 0;
    std::array<double, 3> DiffuseColor{};
    std::array<double, 3> EmissiveColor{};
    double Shininess = 0;
    std::array<double, 3> SpecularColor{};
    double Transparency = 0;
};

class TVRMLTextureNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
};

class TVRMLImageTextureNode : public TVRMLTextureNode {
public:
    using TVRMLTextureNode::TVRMLTextureNode;
    void ReadBody();
    std::string Url; // with '\' for '/'
    uint8_t RepeatS = 0, RepeatT = 0;
};

class TVRMLCoordinateNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    TCoordArray Point;
};

class TVRMLNormalNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    TCoordArray Vector;
};

class TVRMLColorNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    TCoordArray Color;
};

class TVRMLTextureCoordinateNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    TPointArray Point;
};

class TVRMLIndexedFaceSetNode : public TVRMLBaseNode {
public:
    using TVRMLBaseNode::TVRMLBaseNode;
    void ReadBody();
    TVRMLColorNode* ColorNode = nullptr;
    TVRMLCoordinateNode* CoordNode = nullptr;
    TVRMLNormalNode* NormalNode = nullptr;
    TVRMLTextureCoordinateNode* TexCoordNode = nullptr;
    uint8_t Ccw = 1;
    TIntArray ColorIndex;
    uint8_t ColorPerVertex = 1;
    uint8_t Convex = 1;
    TIntArray CoordIndex;
    double CreaseAngle = 0;
    TIntArray NormalIndex;
    uint8_t NormalPerVertex = 1;
    uint8_t Solid = 1;
    TIntArray TexCoordIndex;
};

class TVRMLScene {
public:
    // An empty scene, for bytes that do not come from a file (LoadFromBuffer).
    TVRMLScene() = default;
    // Reads the file. A missing file gives a scene without nodes; one that
    // cannot be read raises platform::EInOutError. A word that is no number
    // inside a list or a material raises platform::EConvertError.
    explicit TVRMLScene(const std::string& FileName);

    void LoadFromFile(const std::string& FileName);
    // Parses the bytes of a whole file.
    void LoadFromBuffer(std::vector<uint8_t> data);
    // The first node created with that DEF name, or none. Constant time: a file
    // may use a name again tens of thousands of times.
    TVRMLBaseNode* FindDEF(const std::string& name) const;

    // The tokenizer. A token that stands for the end of the data (the data ran
    // out, or a zero byte) is empty and sets AtEnd; an empty quoted string is
    // empty too but is a token like any other.
    uint8_t ReadChar();
    void UnreadChar();
    std::string ReadToken();
    std::string NextToken(); // drops comments
    void ReadNodeHeader(std::string& name, std::string& type);
    // Shape and Transform nodes, or none for any other type (nothing more is read then).
    TVRMLBaseNode* ParseNode(const std::string& first);

    // Value readers; false when the value is not there (the field is left as it was).
    bool ReadBool(uint8_t& value);
    bool ReadDouble(double& value);
    bool ReadIntArray(TIntArray& value);
    bool ReadVec3Array(TCoordArray& value);
    bool ReadVec2Array(TPointArray& value);
    bool ReadString(std::string& value);

    // Makes a node, files it in AllNodes and under its name, then lets it read
    // its body. Filed before the body, a node comes before the nodes inside it,
    // as in AllNodes.
    template <class T> T* CreateNode(TVRMLBaseNode* parent, const std::string& name) {
        auto node = std::make_unique<T>(this, parent, name);
        T* result = node.get();
        AllNodes.push_back(std::move(node));
        firstByName_.try_emplace(name, result);
        result->ReadBody();
        return result;
    }
    // A notice about a feature our models never use; loading goes on after it.
    void Unsupported(const std::string& text) const;

    std::string Name; // the file's name without folder and extension, in upper case
    std::vector<TVRMLBaseNode*> TopLevel;
    std::vector<uint8_t> Buffer;
    int32_t Size = 0;
    int32_t Position = 0;
    // Every node made, in the order made; owns them. Only CreateNode adds to it
    // and nothing takes a node out before the scene goes, so the names filed
    // beside it never point at a node that is gone.
    std::vector<std::unique_ptr<TVRMLBaseNode>> AllNodes;
    bool AtEnd = false;
    // Transforms nested this deep are passed over like any unknown node, so a
    // hostile file cannot run the reader out of stack. Only top-level
    // Transforms become model components, so no real model goes near this.
    static constexpr int32_t MaxNesting = 100;
    int32_t Nesting = 0;

private:
    // The first node of each name in AllNodes (the empty name too); a later
    // DEF of a name leaves it as it is.
    std::unordered_map<std::string, TVRMLBaseNode*> firstByName_;
};
